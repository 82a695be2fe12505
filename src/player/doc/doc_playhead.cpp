// A document's own time, and how it follows the time around it.

#include "player/core/tree_visit.h"
#include "player/doc/doc.h"

namespace reelpane {
namespace {

/// How far from a whole number rounding may take a count of frames.
constexpr double kFrameTolerance = 1e-6;

/// std::round, without a call: a number less its whole part is exact.
double RoundHalfAway(double x) {
  const double whole = std::trunc(x);
  return std::abs(x - whole) >= 0.5 ? whole + std::copysign(1.0, x) : whole;
}

}  // namespace

void Doc::SetFrameRate(double framesPerSecond) {
  if (!std::isnormal(framesPerSecond) || framesPerSecond < 0) return;
  // A clock that was started before the movie's header arrived still has frame 0 to come.
  if (topLevel_ && topLevel_->clock.lastFrameTime == -GetFrameDuration()) {
    topLevel_->clock.lastFrameTime = -1 / framesPerSecond;
  }
  frameRate_ = framesPerSecond;
}

void Doc::SetDuration(double seconds) {
  if (IsBadNumber(seconds)) return;
  if (duration_ == 0 && seconds > 0) {
    ResetChildren();
    // A movie that arrives in a running clip starts at its own beginning, not at the clip's time.
    startsAtNextUpdate_ = root_->GetOwner() != nullptr;
    if (startsAtNextUpdate_) timeOffset_ = externalTime_ - docTime_;
  }
  duration_ = seconds;
}

void Doc::Update(double time, UpdateMode mode) {
  const bool starts = startsAtNextUpdate_;
  if (starts) startsAtNextUpdate_ = false;
  if ((starts || mode == UpdateMode::kRestart) && GetPlayMode() == PlayMode::kUnset) {
    const Doc* const top = root_->GetTopOwner()->GetOwningDoc();
    if (top) playMode_ = top == this ? static_cast<int8_t>(PlayMode::kCatchUp) : top->playMode_;
  }
  if (HasWholeFrames()) time = QuantizeTime(time);
  if (mode == UpdateMode::kRestart) {
    timeOffset_ = 0;
  } else if (starts) {
    timeOffset_ += time - externalTime_;
    mode = UpdateMode::kRestart;
  }
  SetTime(time);
  if (mode == UpdateMode::kContinue && rootIdle_.Contains(docTime_)) {
    const TreeVisit visit;  // What the root item's own update would have spent.
    return;
  }
  root_->Update(time, mode);
  rootIdle_ = root_->GetOwningDoc() == this ? root_->IdleSpan() : TimeSpan{};
}

void Doc::SetTime(double time) {
  if (std::exchange(externalTime_, time) == time) return;
  if (stopped_) {
    timeOffset_ = time - docTime_;
    return;
  }
  if (frameLimit_ < 1) return ApplyTime();
  const int32_t frame = CurrentFrame();
  ApplyTime();
  if (CurrentFrame() == frameLimit_ - 1 && CurrentFrame() > frame) ++loopCount_;
}

void Doc::ApplyTime() {
  docTime_ = externalTime_ - timeOffset_;
  if (!loop_) return;
  if (duration_ <= 0) {
    docTime_ = 0;
    return;
  }
  // Counting in frames keeps a time that was rounded to just short of the end from missing frame 0.
  const double frameCount = duration_ * frameRate_;
  const double frames = RoundHalfAway(frameCount);
  const bool inFrames = HasWholeFrames() && frames >= 1 && std::abs(frameCount - frames) < kFrameTolerance;
  double passes = 0;
  if (inFrames) {
    // In frames; with one frame to the timeline the frame is itself the count of passes.
    const double frame = std::floor(docTime_ * frameRate_ + 0.5);
    passes = frames == 1 ? frame : std::floor(frame / frames);
  } else {
    passes = std::floor(docTime_ / duration_);
  }
  docTime_ -= std::max(passes, -1.0) * duration_;
  if (!(docTime_ > 0)) docTime_ = 0;
}

void Doc::Seek(double time) {
  if (IsBadNumber(time)) return;
  const int32_t frame = CurrentFrame();
  timeOffset_ = QuantizeTime(externalTime_ - (time < 0 ? time + duration_ : time));
  ApplyTime();
  if (CurrentFrame() != frame) QueueJump();
}

void Doc::Play() {
  stopped_ = false;
  timeOffset_ = QuantizeTime(timeOffset_);
}

void Doc::Stop() {
  stopped_ = true;
  timeOffset_ = QuantizeTime(timeOffset_);
}

// The frame just past the last is kept, since it is a place of its own when the document does not loop.
void Doc::GotoFrame(int32_t frame) {
  const int64_t count = FrameCount();
  int64_t wrapped = 0;
  if (count > 0) wrapped = frame > 0 ? (frame - 1) % count + 1 : (frame % count + count) % count;
  Seek(static_cast<double>(wrapped) * GetFrameDuration());
}

void Doc::NextFrame(int32_t from) { GotoFrame(WrapAdd(from == -1 ? CurrentFrame() : from, 1)); }

void Doc::PrevFrame(int32_t from) {
  GotoFrame(WrapSub(std::min(from == -1 ? CurrentFrame() : from, FrameCount()), 1));
}

}  // namespace reelpane
