#pragma once

#include <array>
#include <optional>

#include "component/zoom/view_geometry.h"
#include "foundation/dyn_array.h"
#include "foundation/locks.h"
#include "foundation/string.h"
#include "framework/com/object_interface.h"
#include "framework/host/element.h"
#include "framework/host/host_object.h"
#include "framework/host/scene_service.h"
#include "framework/reflection/reflected.h"

namespace reelpane {

/// The zoom and pan of a view, which the host steers through thirty properties.
///
/// Most writes wait in a queue until ApplyQueue. On each frame the view gives the content's rectangle and
/// the viewport, calls Step, and draws at ContentScreenRect. Whenever zooming or panning in some direction
/// becomes possible or impossible, an event such as "PanLeftOFF" tells the host's buttons.
/// A result that is not finite, as empty content gives, leaves the value before it in place.
class ZoomAnimProperties : public ObjectInterface, public Reflected {
 public:
  static constexpr uint32_t kPropertyCount = 30;
  /// The type and the size of a property that is not among the thirty.
  static constexpr uint32_t kUnknown = 0xFFFFFFFF;

  ClassBinding Reflect() override;
  IUnknown* OwnerFace() override { return this; }

  // zoom_properties.cpp
  static FourCC PropertyIdAt(uint32_t index);
  static FourCC PropertyType(FourCC id);
  static uint32_t PropertySize(FourCC id);
  static bool HasProperty(FourCC id) { return PropertyType(id) != kUnknown; }
  bool GetProperty(FourCC id, void* buffer, uint32_t size) const;
  bool SetProperty(FourCC id, const void* buffer, uint32_t size);
  /// Applies the waiting writes in their order; false when there were none.
  bool ApplyQueue();

  // zoom_motion.cpp
  void SetContentRect(const IntRect& content);
  void SetViewport(const IntRect& viewport);
  /// Applies the deltas, moves an animation on to `time`, and keeps the result within the limits.
  void Step(float time);
  /// Where the whole content lies on the host's surface.
  IntRect ContentScreenRect() const;

  float GetZoom() const { return pose_.zoom; }
  const IntRect& GetViewport() const { return viewport_; }
  /// Whether anything visible has changed since the view last cleared this.
  bool IsChanged() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }
  /// The version of the scene description.
  void SetVersion(int32_t version) { version_ = version; }

  // zoom_host.cpp
  void SetHost(HostObjectInterface* host, SceneServiceInterface* scene);
  void ReleaseHost();
  /// The name that follows the colon in button events.
  void SetElementName(TextView name) { elementName_.Assign(name); }
  /// True when the mode of the host's "KVQBaseComponent" differs from the last poll's.
  bool PollServiceMode();
  /// Makes the next change of the viewport follow that mode, in place of fitting the content again.
  void MarkServiceModeChanged() { serviceModeChanged_ = true; }

 private:
  enum class FitMode : uint8_t { kNone = 0, kInside = 1 };  // Any other value fills the viewport.
  enum class Button { kIn, kOut, kPanLeft, kPanRight, kPanTop, kPanBottom };
  enum class Events : bool { kSilent, kPosted };

  struct Change {
    FourCC id;
    float value;
  };
  static constexpr ViewPose kNoPose{0, 0, 0};
  struct PanStates {
    bool left, right, top, bottom;
  };

  /// Stores `value` unless it is infinite or not a number.
  static void SetIfFinite(float& field, float value);

  std::optional<float> ReadReal(FourCC id) const;
  float ContentToViewX() const;
  float ContentToViewY() const;
  float ViewToContentX() const;
  float ViewToContentY() const;
  bool SetImmediately(FourCC id, const void* buffer);
  bool Enqueue(FourCC id, float value);
  void Apply(FourCC id, float value);
  void JumpTo(float ViewPose::*part, float value);
  void AimAt(float ViewPose::*part, float value);
  void AimAtZoomFactor(float value);
  void SetDelta(float ViewPose::*part, float value);
  void SetLimit(float& limit, float value);
  /// An animation of an old scene cannot be redirected.
  bool AcceptsTargets() const;

  void ApplyDeltas();
  void Animate(float time);
  void Clamp(ViewPose& pose, Events events);
  void CacheFitZoom();
  bool IsBelowFit(float zoom) const;
  PanStates ClampPosition(ViewPose& pose) const;
  void Fit();
  FloatRect FitArea() const;
  void FitKeepingZoom();
  void FitAfresh();
  float FitZoom(FitMode mode, const IntRect& viewport) const;
  void FollowServiceMode(const IntRect& viewport);
  void PanBy(Point2 pixels);
  /// The position that lies under a coordinate of the viewport; nothing while that has no extent.
  std::optional<float> ScreenXToU(float x, ViewPose pose) const;
  std::optional<float> ScreenYToV(float y, ViewPose pose) const;
  Point2 ScreenToContent(Point2 point, ViewPose pose) const;

  bool IsPossible(Button button) const { return buttons_[static_cast<size_t>(button)]; }
  void SetButton(Button button, bool possible);
  void PostButtonEvent(Button button, bool possible);

  ViewPose pose_;
  ViewPose previous_{0, 0, 1};  ///< At the end of the last step.
  ViewPose start_;
  ViewPose target_{-1, -1, -1};
  ViewPose delta_ = kNoPose;
  float startTime_ = 0;  ///< 0 until the animation's first step.
  float duration_ = 0;   ///< 0 when there is no animation.

  IntRect viewport_;
  IntRect content_;
  /// Each limit holds only while it is above 0.
  float minZoom_ = 0;
  float maxZoom_ = 1;
  FitMode fitMode_ = FitMode::kInside;
  float fitZoomCache_ = 0;
  /// Zooming out beyond the fit drifts towards this point, in fractions of the viewport and of the content.
  Point2 focusFraction_{0.5f, 0.5f};
  Point2 zoomOutFocus_{0.5f, 0.5f};
  /// A part of the viewport to fit the content into; empty for all of it.
  FloatRect focusRect_;
  /// The inputs of the two coordinate converters; the content's point is measured from its top left corner.
  Point2 contentPoint_;
  Point2 viewPoint_;

  bool oneShotDeltas_ = true;
  bool snap_ = true;
  bool init_ = false;
  bool normalized_ = false;
  bool changed_ = true;
  bool refit_ = true;
  std::array<bool, 6> buttons_{true, true, true, true, true, true};
  int32_t version_ = 0;

  CriticalSection queueLock_;
  DynArray<Change> queue_;

  RefPtr<HostObjectInterface> host_;
  RefPtr<SceneServiceInterface> scene_;
  String elementName_;
  RefPtr<ElementInterface> serviceElement_;
  IntRect serviceRect_;
  uint32_t serviceMode_ = 0;
  bool serviceModeChanged_ = false;
};

}  // namespace reelpane
