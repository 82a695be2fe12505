#pragma once

#include <cstdint>

#include "foundation/matrix34.h"

namespace reelpane {

class DisplayInstance;

/// The events of a clip, with the bits that a movie file gives them.
enum class ClipEvent : uint32_t {
  kLoad = 0x1,
  kEnterFrame = 0x2,
  kUnload = 0x4,
  kMouseMove = 0x8,
  kMouseDown = 0x10,
  kMouseUp = 0x20,
  kKeyDown = 0x40,
  kKeyUp = 0x80,
  kData = 0x100,
};

/// What the latest update did to an instance's presence on the stage.
enum class VisibilityState : uint8_t { kAbsent, kEnters, kPresent, kLeaves, kReplaced };

constexpr bool IsStageChange(VisibilityState state) {
  return state != VisibilityState::kAbsent && state != VisibilityState::kPresent;
}

enum class UpdateMode : uint8_t { kContinue, kRestart };
enum class TickMode : uint8_t { kWithEvents, kWithoutEvents };

/// Something with a timeline: a display instance, or a document, which stands for its root item.
/// A frame is Update, then Tick, then DisplayInstance::UpdateDirtyRect. Times are seconds.
class TimelineNode {
 public:
  /// True for the placement of a document and for the top of a tree: the things that scripts can name.
  virtual bool IsClip() const = 0;
  /// The instance that this node is or stands for; never null.
  virtual DisplayInstance* GetInstance() = 0;
  /// Sets the item in whose coordinates this one lies. Refuses a cycle and a tree beyond kMaxTreeDepth.
  virtual bool SetOwner(DisplayInstance* owner) = 0;
  /// Takes the whole tree below apart.
  virtual void RemoveAllChildren() = 0;

  /// Applies the keyframe tracks, here and below.
  virtual void Update(double time, UpdateMode mode) = 0;
  /// Runs the frame actions and the load, enter-frame and unload events that the update made due.
  /// This and the next two answer whether any action ran.
  virtual bool Tick(double time, TickMode mode) = 0;
  /// Runs the actions of the frame at `time`, unless that frame was the last to run.
  virtual bool SetFrameTime(double time) = 0;
  /// Load, enter frame and unload are each delivered once between two updates.
  virtual bool DispatchEvent(ClipEvent event, bool recursive) = 0;
  virtual VisibilityState GetVisibilityState(double time) = 0;

  /// The local matrix: the one that a script gave, or else the placed one.
  virtual const Matrix34& GetMatrix() const = 0;
  virtual void SetLocalMatrix(const Matrix34& matrix) = 0;
  /// Hands the world matrix on to every timeline that is placed here or below.
  virtual void PushMatrix() = 0;
  /// Deep: forgets the bounds, and the world matrices and screen rectangles here and below.
  /// Shallow: forgets the bounds and screen rectangles of the owners.
  virtual void Invalidate(bool deep) = 0;
  /// The extent in local twips as scripts see it, worked out afresh. False when there is none.
  virtual bool GetBoundsWithChildren(Box& bounds) = 0;

 protected:
  ~TimelineNode() = default;
};

}  // namespace reelpane
