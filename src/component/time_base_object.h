#pragma once

#include "framework/host/time_source.h"

namespace reelpane {

class ReelpaneView;

/// The time source of a view, which keeps the player in step when the time base is reset or runs back to 0.
class TimeBaseObject : public TimeSourceInterface, public RateControlInterface {
 public:
  /// `owner` is not counted; it must call Detach before it goes.
  explicit TimeBaseObject(ReelpaneView& owner) : owner_(&owner) {}
  void Detach() { owner_ = nullptr; }

  uint32_t AddRef() override = 0;
  uint32_t Release() override = 0;

  IUnknown* FindInterface(const Guid& id) {
    return FindFace<TimeSourceInterface, ObjectInterface, RateControlInterface>(this, id);
  }

  /// Rewinds the player.
  float StartTime() override;
  /// Playing in reverse begins wherever the player is.
  float EndTime() override;
  float MapTime(float time, float delta) override;
  void ResetRate() override { rate_ = 1; }

  void SetRate(float rate) override { rate_ = rate; }
  float GetRate() override { return rate_; }

 private:
  ReelpaneView* owner_;
  float rate_ = 1;
};

}  // namespace reelpane
