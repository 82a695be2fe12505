// How a top-level document turns the host's time into frames.

#include "foundation/clock.h"
#include "platform/time.h"
#include "player/core/tree_visit.h"
#include "player/doc/deferred_doc.h"
#include "player/script/script_context.h"

namespace reelpane {
namespace {

/// A clock that is further ahead than this many seconds skips the lost time.
constexpr double kMaxLag = 10;
/// Catching up begins at this many due frames, and gives up after this many seconds.
constexpr int32_t kMinFramesToCatchUp = 3;
constexpr double kMaxCatchUpTime = 5;

}  // namespace

Doc::ClockState& Doc::GetClock() { return GetTopLevel().clock; }

void Doc::SetClock(double seconds) {
  // Times are kept relative to `base`, which StepClock moves. An infinite or NaN time leaves the
  // clock as it was.
  if (std::isfinite(seconds)) GetClock().now = seconds - GetClock().base;
}

void Doc::AdvanceClock(double seconds) {
  SetClock(seconds);
  Tick(false);
}

void Doc::Rewind() {
  // GetClock makes the top-level part if needed, which the next line relies on.
  GetClock().base = 0;
  topLevel_->clock.lastFrameTime.reset();
  SetClock(0);
}

void Doc::SetStartTime(double seconds) {
  if (!std::isfinite(seconds)) return;
  const int32_t frame = CurrentFrame();
  ClockState& clock = GetClock();
  clock.base = timeOffset_ = 0;
  clock.now = docTime_ = seconds;
  // One frame back, so that the frame at `seconds` itself counts as due.
  clock.lastFrameTime = seconds - GetFrameDuration();
  if (CurrentFrame() != frame) QueueJump();
}

void Doc::Reset() {
  const TreeVisit visit;
  if (!visit) return;
  docTime_ = externalTime_ = timeOffset_ = 0;
  stopped_ = false;
  if (topLevel_) {
    topLevel_->clock.base = 0;
    topLevel_->clock.lastFrameTime.reset();
    // Unlike Rewind, this leaves no time at all, so Tick steps nothing until SetClock gives one.
    topLevel_->clock.now.reset();
  }
  loopCount_ = 0;
  ResetChildren();
}

void Doc::ResetChildren() {
  for (DisplayInstance* child : root_->GetChildren()) {
    if (!child->IsType(kSvgRootClass)) child->ResetPlaybackState();
  }
  ForEachChildDoc([](Doc& child) { child.Reset(); },
                  [](CharObject& child) { static_cast<DeferredDoc&>(child).Reset(); });
}

void Doc::SetChildMode(PlayMode mode) {
  const TreeVisit visit;
  // A document that has the mode already ends the descent there, without asking its children.
  if (!visit || mode == GetPlayMode() || mode < PlayMode::kCatchUp || mode > PlayMode::kContinuousUnforced)
    return;
  playMode_ = static_cast<int8_t>(mode);
  ForEachChildDoc([&](Doc& child) { child.SetChildMode(mode); },
                  [&](CharObject& child) { static_cast<DeferredDoc&>(child).SetChildMode(mode); });
}

void Doc::FrameLoaded(int32_t frame) {
  const double time = frame * GetFrameDuration();
  if (!topLevel_ || !topLevel_->clock.lastFrameTime || time > *topLevel_->clock.lastFrameTime) return;
  // A backlog of -1 is neither 0 nor as large as any number of due frames, so StepDueFrames may
  // catch up in the very next tick. If frame 10 arrives when the last time was 0.24, that goes
  // back to 0.108, and frame 10 at 0.12 is due again.
  topLevel_->clock.frameBacklog = -1;
  topLevel_->clock.lastFrameTime = time - GetFrameDuration();
}

void Doc::Tick(bool readTimer) {
  // A script run by a step may have the host tick again; that inner tick is dropped.
  if (topLevel_ && topLevel_->clock.inTick) return;
  const WorkBudget::Scope budget;
  const CountedPtr<Doc> held(this);
  if (readTimer) SetClock(Time::Milliseconds() * 0.001);
  if (!topLevel_) return;
  topLevel_->clock.inTick = true;
  if (topLevel_->clock.now) StepClock();
  topLevel_->clock.inTick = false;
}

// Any step may run a script that has the host rewind this document, and so unset its clock.
void Doc::StepClock() {
  ClockState& clock = topLevel_->clock;
  if (!clock.lastFrameTime) {
    // The first tick sets the zero point. At a host time of 50, `base` becomes 50 and the time 0,
    // and with the last frame at -0.012 frame 0 is due. The negative time also makes StepTo
    // restart.
    clock.base = std::exchange(*clock.now, 0);
    clock.lastFrameTime = -GetFrameDuration();
  }
  const auto refresh = [&](double time) {
    Update(time, UpdateMode::kContinue);
    UpdateDirty();
  };
  if (duration_ <= 0 && !IsContinuous()) return refresh(0);

  const bool advanced = !IsContinuous() && StepDueFrames();
  // Used up even when frames were stepped, as those have updated the document already.
  const bool force = std::exchange(clock.forceUpdate, false) || IsContinuous();
  if (advanced) return;
  // Both times are still set here: no frame was stepped, so no script has run since they were
  // checked.
  const double now = *clock.now;
  if (HasWholeFrames()) {
    if (force) refresh(*clock.lastFrameTime);
  } else if (*clock.lastFrameTime < now || IsContinuous()) {
    // Between frames nothing is due unless forced, so the last frame time stays and the next whole
    // frame still comes on time. Continuous modes force each tick.
    const bool due = StepTo(now, *clock.lastFrameTime, GetPlayMode() != PlayMode::kContinuousUnforced, force);
    if (due && clock.lastFrameTime) clock.lastFrameTime = now;
  }
}

bool Doc::StepDueFrames() {
  ClockState& clock = topLevel_->clock;
  if (const double lag = *clock.now - *clock.lastFrameTime; lag > kMaxLag) {
    // Moves the zero point instead of the playhead. With the last frame at 3 and the clock at 18,
    // `base` grows by 15 and the clock reads 3, so this tick steps nothing and later ones go on
    // from there.
    clock.base += lag;
    clock.now = clock.lastFrameTime;
  }
  const auto isDue = [&] {
    return clock.now && clock.lastFrameTime && *clock.lastFrameTime + GetFrameDuration() <= *clock.now;
  };
  if (!isDue()) {
    clock.frameBacklog = 0;
    return false;
  }

  // At least 1, as rounding may give 0 for a frame that isDue has just accepted.
  const int32_t due = std::max(FloorToInt((*clock.now - *clock.lastFrameTime) * frameRate_), 1);
  // Only a growing backlog is caught up. If 5 frames are due after a backlog of 0, one is stepped
  // and 4 remain; if the next tick finds 5 due, 5 > 4 and it steps on until none is due or a limit
  // ends it.
  const bool catchesUp = GetPlayMode() != PlayMode::kSingleFrames && clock.frameBacklog != 0 &&
                         due > clock.frameBacklog && due >= kMinFramesToCatchUp;
  const double deadline = Clock::NowSeconds() + kMaxCatchUpTime;
  clock.frameBacklog = due;
  do {
    StepFrame();
    --clock.frameBacklog;
  } while (catchesUp && isDue() && !WorkBudget::IsHalfSpent() && Clock::NowSeconds() <= deadline);
  return true;
}

void Doc::StepFrame() {
  ClockState& clock = topLevel_->clock;
  // Rounding to a whole frame keeps small errors from adding up over many steps.
  const double time = QuantizeTime(*clock.lastFrameTime + GetFrameDuration());
  StepTo(time, *clock.lastFrameTime, false, true);
  // If a script has rewound the document, the time must stay unset for the next tick to start
  // afresh.
  if (clock.lastFrameTime) clock.lastFrameTime = time;
}

/// Answers whether a frame was due.
bool Doc::StepTo(double time, double previousTime, bool forceUpdate, bool forceFrame) {
  Update(time, previousTime < 0 ? UpdateMode::kRestart : UpdateMode::kContinue);
  const bool due = forceFrame || previousTime + GetFrameDuration() <= time;
  // Actions come first, as they may queue the jumps, loads and removals carried out next.
  // UpdateDirty follows them all, so that it takes in what they changed.
  if (due && root_->HasActions()) {
    Tick(time, TickMode::kWithEvents);
    ProcessJumps();
    ProcessPending();
  }
  if (due || forceUpdate) UpdateDirty();
  return due;
}

}  // namespace reelpane
