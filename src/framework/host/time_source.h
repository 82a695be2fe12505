#pragma once

#include <cstdint>

#include "framework/com/object_interface.h"
#include "framework/host/host_object.h"

// An element's clock: a controller that keeps its time, and a source that says how that time moves.
// Every call is made on the host's thread, and times are seconds.

namespace reelpane {

class TimeSourceInterface : public ObjectInterface {
 public:
  static constexpr Guid kId = MakeGuid("95A0D9A4-DADC-4564-9B77-C1549CEEC3C2");

  bool Dispatch(void*, FourCC, uintptr_t, uint32_t) override { return false; }
  /// Where a reset puts the time when playing forward, and when playing in reverse.
  virtual float StartTime() = 0;
  virtual float EndTime() = 0;
  /// The time that follows `time` when the host's clock has moved by `delta`.
  virtual float MapTime(float time, float delta) = 0;
  virtual void ResetRate() = 0;
  virtual bool IsFinished() { return false; }
};

/// Offered by a source whose speed can be changed.
class RateControlInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("045C4F27-C791-4B3B-94C5-88515AD26E9E");

  virtual void SetRate(float rate) = 0;
  virtual float GetRate() = 0;
};

class AnimationLoopListener : public IUnknown {
 public:
  virtual void OnAnimationLoop(uint32_t loopCount) = 0;
};

class AnimationEndListener : public IUnknown {
 public:
  virtual void OnAnimationEnd() = 0;
};

/// Offered by a host's source that can loop.
class LoopNotifierInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("E3B04E8B-5E98-4BD7-A121-E921574E43DA");

  virtual void SetLoop(int32_t loop) = 0;
  virtual int32_t GetLoop() = 0;
  /// The listener holds the source, so the source must not hold the listener.
  virtual void SetLoopListener(AnimationLoopListener* listener) = 0;
};

/// Offered by a host's source that comes to an end.
class EndNotifierInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("99E33131-F011-4ED4-8192-9CF9F37292E4");

  /// The listener holds the source, so the source must not hold the listener.
  virtual void SetEndListener(AnimationEndListener* listener) = 0;
};

/// Turns the host's clock into the time of one element.
class TimeControllerInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("3CAB3BC1-9D44-4818-BBAC-F624D0D919EB");

  virtual void SetPaused(bool paused) = 0;
  virtual bool IsPaused() = 0;
  /// The next Update keeps this time, whatever the host's clock did meanwhile.
  virtual void SetTime(float time) = 0;
  virtual float GetTime() = 0;
  virtual void SetReverse(bool reverse) = 0;
  virtual bool IsReverse() = 0;
  /// Takes a reference of its own.
  virtual void SetSource(TimeSourceInterface* source) = 0;
  /// Adds no reference.
  virtual TimeSourceInterface* GetSource() = 0;
  /// Sets the time to the source's start, or in reverse to its end.
  virtual void Reset() = 0;
  /// False once the source has finished.
  virtual bool Update(float hostTime) = 0;
};

inline RefPtr<RateControlInterface> QueryRateControl(IUnknown* source) {
  return Query<RateControlInterface>(source);
}
inline RefPtr<LoopNotifierInterface> QueryLoopNotifier(IUnknown* source) {
  return Query<LoopNotifierInterface>(source);
}
inline RefPtr<EndNotifierInterface> QueryEndNotifier(IUnknown* source) {
  return Query<EndNotifierInterface>(source);
}

}  // namespace reelpane
