#pragma once

#include "player/display/display_instance.h"

namespace reelpane {

/// The transitions that run a button's actions, with the bits that a movie file gives them.
enum class ButtonCondition : uint32_t {
  kIdleToOverUp = 0x01,
  kOverUpToIdle = 0x02,
  kOverUpToOverDown = 0x04,
  kOverDownToOverUp = 0x08,
  kOverDownToOutDown = 0x10,
  kOutDownToOverDown = 0x20,
  kOutDownToIdle = 0x40,
};

/// How much of a button's place on the stage counts.
enum class StageTest : uint8_t {
  kShown,    ///< A person can see it.
  kPresent,  ///< Neither the timeline nor a script has taken it away, though a script may have hidden it.
};

/// A button character. Its children are its records, of which its state shows some.
class ButtonInstance final : public DisplayInstance {
 public:
  static constexpr FourCC kClassId = kButtonClass;

  /// Set the button's owning document first, and its state after the last record. False when the limits leave
  /// no room for the record.
  bool AddRecordInstance(const PlacementRecord& record);

  /// Empty until the first SetState.
  std::optional<ButtonState> GetState() const { return state_; }
  /// Shows the records of `state` and restarts their sprites. False when the state is no news.
  bool SetState(ButtonState state);
  bool RunButtonActions(ButtonCondition condition);
  /// Whether `placement` holds this button on the stage, as `test` asks of it and of every item that holds
  /// it.
  bool IsOnStage(const DisplayInstance* placement, StageTest test = StageTest::kShown) const;
  /// Where it was placed last.
  bool IsOnStage() const { return IsOnStage(GetOwner()); }

  /// Counts the passes in which the look changed, so that every placement of a shared button can tell.
  uint32_t GetRevision() const { return revision_; }

  FourCC GetType() const override { return kButtonClass; }
  /// A hit on any record is a hit on the button.
  void Render(RenderDriver& driver, const Matrix34& parentMatrix) override;
  /// Of the records that show.
  bool GetBoundsWithChildren(Box& bounds) override;
  bool UpdateDirtyRect(double time) override;

 private:
  std::optional<ButtonState> state_;
  uint32_t revision_ = 0;
};

}  // namespace reelpane
