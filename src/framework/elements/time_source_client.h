#pragma once

#include "framework/host/time_source.h"

namespace reelpane {

/// The default time source: the host's clock times a rate, with neither start nor end.
class ScaledTime : public TimeSourceInterface, public RateControlInterface {
 public:
  IUnknown* FindInterface(const Guid& id) {
    if (id == ObjectInterface::kId) return static_cast<TimeSourceInterface*>(this);
    return FindFace<TimeSourceInterface, RateControlInterface>(this, id);
  }

  float StartTime() override { return 0; }
  float EndTime() override { return 0; }
  float MapTime(float time, float delta) override { return time + delta * rate_; }
  void ResetRate() override { rate_ = 1; }
  void SetRate(float rate) override { rate_ = rate; }
  float GetRate() override { return rate_; }

 private:
  float rate_ = 1;
};

/// The clock of one element. Without a source its time stands still.
class TimeSourceClient : public TimeControllerInterface, public ServicesConnection {
 public:
  IUnknown* FindInterface(const Guid& id) {
    return FindFace<TimeControllerInterface, ServicesConnection>(this, id);
  }

  /// Starts afresh with a ScaledTime as the source.
  Result ConnectServices(HostObjectInterface* host) override;

  void SetPaused(bool paused) override { paused_ = paused; }
  bool IsPaused() override { return paused_; }
  void SetTime(float time) override;
  float GetTime() override { return time_; }
  void SetReverse(bool reverse) override { reverse_ = reverse; }
  bool IsReverse() override { return reverse_; }
  void SetSource(TimeSourceInterface* source) override { source_ = source; }
  TimeSourceInterface* GetSource() override { return source_.Get(); }
  void Reset() override;
  bool Update(float hostTime) override;

 private:
  RefPtr<TimeSourceInterface> source_;
  float time_ = 0;
  float lastHostTime_ = 0;
  bool paused_ = false;
  bool timeSet_ = false;
  bool reverse_ = false;
};

}  // namespace reelpane
