// How a top-level document turns the host's time into frames.

#include "foundation/clock.h"
#include "platform/time.h"
#include "player/core/tree_visit.h"
#include "player/doc/doc.h"
#include "player/script/script_context.h"

namespace reelpane {
namespace {

/// A clock that is further ahead than this many seconds skips the lost time.
constexpr double kMaxLag = 10;
/// Catching up begins at this many due frames, and gives up after this many seconds.
constexpr int32_t kMinFramesToCatchUp = 3;
constexpr double kMaxCatchUpTime = 5;

}  // namespace

void Doc::SetClock(double seconds) {
  if (std::isfinite(seconds)) clockNow_ = seconds - clockBase_;
}

void Doc::AdvanceClock(double seconds) {
  SetClock(seconds);
  Tick(false);
}

void Doc::Rewind() {
  clockBase_ = 0;
  lastFrameTime_.reset();
  SetClock(0);
}

void Doc::SetStartTime(double seconds) {
  if (!std::isfinite(seconds)) return;
  const int32_t frame = CurrentFrame();
  clockBase_ = timeOffset_ = 0;
  clockNow_ = docTime_ = seconds;
  lastFrameTime_ = seconds - frameDuration_;
  if (CurrentFrame() != frame) QueueJump();
}

void Doc::Reset() {
  const TreeVisit visit;
  if (!visit) return;
  docTime_ = externalTime_ = timeOffset_ = clockBase_ = 0;
  stopped_ = false;
  lastFrameTime_.reset();
  clockNow_.reset();
  loopCount_ = 0;
  ResetChildren();
}

void Doc::ResetChildren() {
  for (DisplayInstance* child : root_->GetChildren()) {
    if (!child->IsType(kSvgRootClass)) child->ResetPlaybackState();
  }
  ForEachChildDoc([](Doc& child) { child.Reset(); });
}

void Doc::SetChildMode(PlayMode mode) {
  const TreeVisit visit;
  if (!visit || mode == playMode_ || mode < PlayMode::kCatchUp || mode > PlayMode::kContinuousUnforced)
    return;
  playMode_ = mode;
  ForEachChildDoc([&](Doc& child) { child.SetChildMode(mode); });
}

void Doc::FrameLoaded(int32_t frame) {
  const double time = frame * frameDuration_;
  if (!lastFrameTime_ || time > *lastFrameTime_) return;
  frameBacklog_ = -1;
  lastFrameTime_ = time - frameDuration_;
}

void Doc::Tick(bool readTimer) {
  if (inTick_) return;
  const WorkBudget::Scope budget;
  const CountedPtr<Doc> held(this);
  if (readTimer) SetClock(Time::Milliseconds() * 0.001);
  inTick_ = true;
  if (clockNow_) StepClock();
  inTick_ = false;
}

// Any step may run a script that has the host rewind this document, and so unset its clock.
void Doc::StepClock() {
  if (!lastFrameTime_) {
    clockBase_ = std::exchange(*clockNow_, 0);
    lastFrameTime_ = -frameDuration_;
  }
  const auto refresh = [&](double time) {
    Update(time, UpdateMode::kContinue);
    UpdateDirty();
  };
  if (duration_ <= 0 && !IsContinuous()) return refresh(0);

  const bool advanced = !IsContinuous() && StepDueFrames();
  const bool force = std::exchange(forceUpdate_, false) || IsContinuous();
  if (advanced) return;
  const double now = *clockNow_;
  if (HasWholeFrames()) {
    if (force) refresh(*lastFrameTime_);
  } else if (*lastFrameTime_ < now || IsContinuous()) {
    const bool due = StepTo(now, *lastFrameTime_, playMode_ != PlayMode::kContinuousUnforced, force);
    if (due && lastFrameTime_) lastFrameTime_ = now;
  }
}

bool Doc::StepDueFrames() {
  if (const double lag = *clockNow_ - *lastFrameTime_; lag > kMaxLag) {
    clockBase_ += lag;
    clockNow_ = lastFrameTime_;
  }
  const auto isDue = [&] {
    return clockNow_ && lastFrameTime_ && *lastFrameTime_ + frameDuration_ <= *clockNow_;
  };
  if (!isDue()) {
    frameBacklog_ = 0;
    return false;
  }

  const int32_t due = std::max(FloorToInt((*clockNow_ - *lastFrameTime_) * frameRate_), 1);
  const bool catchesUp = playMode_ != PlayMode::kSingleFrames && frameBacklog_ != 0 && due > frameBacklog_ &&
                         due >= kMinFramesToCatchUp;
  const double deadline = Clock::NowSeconds() + kMaxCatchUpTime;
  frameBacklog_ = due;
  do {
    StepFrame();
    --frameBacklog_;
  } while (catchesUp && isDue() && !WorkBudget::IsHalfSpent() && Clock::NowSeconds() <= deadline);
  return true;
}

void Doc::StepFrame() {
  const double time = QuantizeTime(*lastFrameTime_ + frameDuration_);
  StepTo(time, *lastFrameTime_, false, true);
  if (lastFrameTime_) lastFrameTime_ = time;
}

/// Answers whether a frame was due.
bool Doc::StepTo(double time, double previousTime, bool forceUpdate, bool forceFrame) {
  Update(time, previousTime < 0 ? UpdateMode::kRestart : UpdateMode::kContinue);
  const bool due = forceFrame || previousTime + frameDuration_ <= time;
  if (due && root_->HasActions()) {
    Tick(time, TickMode::kWithEvents);
    ProcessJumps();
    ProcessPending();
  }
  if (due || forceUpdate) UpdateDirty();
  return due;
}

}  // namespace reelpane
