#include "player/net/stream_receiver.h"

#include "foundation/limit_report.h"
#include "framework/host/host_object.h"
#include "player/core/limits.h"

namespace reelpane {

void StreamReceiver::OnData(uint32_t count) {
  const WorkBudget::Scope call = BeginCall();
  ReadBytes(count);
}

void StreamReceiver::Connect(HostObjectInterface* host) {
  RefPtr<StreamInterface> stream;
  if (host && host->Create(stream) == kOk) Attach(stream.Get());
}

void StreamReceiver::Attach(StreamInterface* source) {
  source_ = source;
  if (source) source->SetSink(this);
}

void StreamReceiver::Reset() {
  source_.Release();
  DiscardBytes();
  intact_ = true;
}

bool StreamReceiver::ReadBytes(uint32_t count) {
  if (!source_ || !intact_) return false;
  const size_t before = buffer_.Count();
  if (before + count > kMaxDownloadBytes) {
    ReportLimit("download size");
    return intact_ = false;
  }
  if (!WorkBudget::SpendLoading(kWorkPerTag + count / kBytesReadPerLoadingUnit)) {
    ReportLimit("loading work");
    return intact_ = false;
  }
  const RefPtr<StreamInterface> source = source_;
  intact_ = buffer_.SetSize(before + count) && Succeeded(source->Read(buffer_.begin() + before, count));
  if (!intact_) buffer_.SetSize(before);
  return intact_;
}

}  // namespace reelpane
