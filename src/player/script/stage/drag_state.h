#pragma once

#include <optional>

#include "foundation/int_rect.h"
#include "player/core/ref_counted.h"
#include "player/display/clip_property.h"

namespace reelpane {

class DisplayInstance;
class Doc;
class RenderDriver;

double NumericProperty(DisplayInstance& clip, ClipProperty property);

/// The clip that follows the pointer, if any.
class DragState {
 public:
  /// Replaces any other drag. `bounds`, in the pixels of the parent clip, may have its sides the wrong way
  /// round.
  void Start(DisplayInstance* clip, bool lockCenter, std::optional<IntRect> bounds);
  /// Brings the clip to the pointer. False when nothing is dragged.
  bool Update();
  /// Notes the clip under `pointer` as the dragged one's "_droptarget". Without a driver to find that out
  /// with, the drag goes on and the answer is false.
  bool End(Doc* doc, RenderDriver* driver, IntPoint pointer);

  /// Null also once the clip has been removed.
  DisplayInstance* GetClip() const;

 private:
  WeakPtr<DisplayInstance> clip_;
  std::optional<IntRect> bounds_;
  bool offsetPending_ = false;  ///< The next update works out where the clip was grabbed.
  double offsetX_ = 0;
  double offsetY_ = 0;
};

}  // namespace reelpane
