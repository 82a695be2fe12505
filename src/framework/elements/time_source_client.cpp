#include "framework/elements/time_source_client.h"

#include "framework/com/com_object.h"

namespace reelpane {

Result TimeSourceClient::ConnectServices(HostObjectInterface*) {
  source_ = MakeComObject<ScaledTime>();
  return source_ ? kOk : kErrOutOfMemory;
}

void TimeSourceClient::SetTime(float time) {
  time_ = time;
  timeSet_ = true;
}

void TimeSourceClient::Reset() {
  if (source_) SetTime(reverse_ ? source_->EndTime() : source_->StartTime());
}

bool TimeSourceClient::Update(float hostTime) {
  const float delta = hostTime - std::exchange(lastHostTime_, hostTime);
  if (std::exchange(timeSet_, false) || paused_ || !source_) return true;
  const RefPtr<TimeSourceInterface> source = source_;  // Its listeners may replace it.
  time_ = source->MapTime(time_, reverse_ ? -delta : delta);
  return !source->IsFinished();
}

}  // namespace reelpane
