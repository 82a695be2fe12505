#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/flags.h"
#include "foundation/four_cc.h"
#include "foundation/int_rect.h"
#include "graphics/render_device.h"
#include "player/core/char_object.h"
#include "player/render/color_transform.h"

namespace reelpane {

class ClipLayer;
class DisplayInstance;
class String;

enum class DriverFlag : uint32_t {
  kOutlines = 0x1,
  kQuarterOpacity = 0x2,  ///< Of fills only.
};

/// Where drawing goes at the moment.
enum class DriverState : int32_t {
  kDirect = 0,
  kMask = 1,  ///< Shapes are to be drawn flat, as coverage.
  kMaskedContent = 2,
  kHitTest = 3,
  kLuminanceMask = 4,  ///< Shapes keep their colours.
};

/// The steps of a luminance mask: draw the mask, draw the content, then combine them.
enum class MaskPhase : int32_t { kEnd = 0, kMask = 1, kContent = 2 };

/// The context that a document is drawn in. It carries colour, opacity and morph ratio from parents to
/// children, switches the device between the target and the surfaces of clip layers, and collects hits.
class RenderDriver : public RefCounted {
 public:
  static constexpr FourCC kKind = "cvct"_cc;
  /// The clip depth of an item that is no mask.
  static constexpr int32_t kNoDepth = -1;

  RenderDriver();
  ~RenderDriver() override;

  /// Borrows the device until it is replaced, or null.
  void SetSurface(RenderDevice* device);
  /// The device, aimed at the surface of the current state. Null without one, and once after its target
  /// has moved; the caller then skips its drawing.
  RenderDevice* GetDevice();
  DriverState GetState() const;

  Flags<DriverFlag> GetFlags() const { return flags_; }
  void SetFlags(Flags<DriverFlag> flags) { flags_ = flags; }
  float GetRatio() const { return ratio_; }
  void SetRatio(float ratio) { ratio_ = ratio; }

  // Colour. The effective values have passed through the colour transform, and alpha through the opacity.

  void SetColor(uint32_t color) { color_ = color; }
  void SetSecondColor(uint32_t color) { secondColor_ = color; }
  void SetAlpha(uint32_t alpha) { alpha_ = alpha; }
  uint32_t GetEffectiveColor() const { return Transformed(color_); }
  uint32_t GetEffectiveSecondColor() const { return Transformed(secondColor_); }
  uint32_t GetEffectiveAlpha() const {
    return opacity_ * (colorTransform_ ? colorTransform_->ApplyAlpha(alpha_) : alpha_) >> 8;
  }
  void SetOpacity(uint32_t opacity) { opacity_ = opacity; }
  uint32_t GetOpacity() const { return opacity_; }
  /// Borrowed, or null; whoever sets one puts the previous one back.
  void SetColorTransform(const ColorTransform* transform) { colorTransform_ = transform; }
  const ColorTransform* GetColorTransform() const { return colorTransform_; }

  // Clip layers. An owner is the parent of a mask and its content; it is only compared, never followed.

  /// Announces an item about to be drawn at `depth` within `screenRect`. With a `clipDepth` of 1 or more
  /// it is a mask for its siblings up to that depth.
  void BeginClip(int32_t clipDepth, int32_t depth, const IntRect& screenRect, const DisplayInstance* owner);
  /// Finishes the layer that a child of `owner` opened, if there is one.
  void EndClip(const DisplayInstance* owner);
  /// Finishes whatever layers are open, at the end of a frame.
  void EndAllClips();
  int32_t GetClipDepth() const { return clipStack_.empty() ? kNoDepth : clipStack_.back().clipDepth; }
  /// Luminance masks nest, in each other and with clip layers. Null stands for the whole target.
  void SetMaskPhase(MaskPhase phase, const IntRect* rect = nullptr);

  // Hit testing. Shapes draw into a probe, moved by the offset, and report when they cover its centre.
  // A result reads null once its object has died.

  /// Turning it on forgets the earlier results.
  void SetHitTest(bool on, int32_t offsetX = 0, int32_t offsetY = 0);
  bool IsHitTesting() const { return hitTesting_; }
  int32_t GetHitOffsetX() const { return hitOffset_.x; }
  int32_t GetHitOffsetY() const { return hitOffset_.y; }

  /// A display instance also joins the hit list.
  void ReportHit(CharObject* object);
  void SetHitShape(CharObject* shape) { hitShape_ = shape; }
  /// Identifies a style of the hit shape.
  void SetHitStyle(const void* style) { hitStyle_ = style; }

  CharObject* GetHitObject() const { return hitObject_.Get(); }
  CharObject* GetHitShape() const { return hitShape_.Get(); }
  const void* GetHitStyle() const { return hitShape_ ? hitStyle_ : nullptr; }
  DisplayInstance* GetFirstHitInstance() const;
  /// In the order of drawing, so the topmost comes last.
  std::span<const WeakPtr<DisplayInstance>> GetHitList() const { return hitList_; }
  /// Whether `instance` is in the hit list, or among the owners of one that is.
  bool IsHit(const DisplayInstance* instance) const;

  // The items being drawn, outermost first. Each is borrowed until it is popped.

  void PushPath(const CharObject* item) { pathStack_.push_back(item); }
  void PopPath();
  void ClearPath() { pathStack_.clear(); }
  /// Their names joined by dots, without the player's own.
  void GetPathString(String& out) const;

 private:
  /// An open clip layer, and which items belong to it.
  struct ClipRecord {
    bool luminance = false;  ///< Opened by SetMaskPhase; the other fields do not apply.
    const DisplayInstance* owner = nullptr;
    int32_t maskDepth = kNoDepth;
    int32_t clipDepth = kNoDepth;
  };

  bool CanClip() const { return device_ && !hitTesting_; }
  bool IsInnermostOwner(const DisplayInstance* owner) const {
    return !clipStack_.empty() && !clipStack_.back().luminance && clipStack_.back().owner == owner;
  }
  ClipLayer& InnermostLayer() const { return *layers_[clipStack_.size() - 1]; }
  void OpenLayer(const ClipRecord& record, const IntRect& maskRect);
  void AddContent(const IntRect& rect);
  void CloseLayer();

  uint32_t Transformed(uint32_t color) const {
    return colorTransform_ ? colorTransform_->ApplyArgb(color) : color;
  }

  RenderDevice* device_ = nullptr;
  const uint8_t* targetBase_ = nullptr;  ///< Where the device is known to draw; null before it is asked for.
  std::vector<ClipRecord> clipStack_;
  /// One for each record, then the spare ones of earlier frames.
  std::vector<std::unique_ptr<ClipLayer>> layers_;

  const ColorTransform* colorTransform_ = nullptr;
  uint32_t color_ = 0;
  uint32_t secondColor_ = 0;
  uint32_t alpha_ = 255;
  uint32_t opacity_ = kOpaque;
  Flags<DriverFlag> flags_;
  float ratio_ = 0;

  bool hitTesting_ = false;
  IntPoint hitOffset_;
  WeakPtr<CharObject> hitObject_;
  WeakPtr<CharObject> hitShape_;
  const void* hitStyle_ = nullptr;
  std::vector<WeakPtr<DisplayInstance>> hitList_;

  std::vector<const CharObject*> pathStack_;
};

/// The driver that the view makes for itself and for the host.
using ViewRenderDriver = RenderDriver;

}  // namespace reelpane
