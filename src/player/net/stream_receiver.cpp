#include "player/net/stream_receiver.h"

#include "foundation/limit_report.h"
#include "framework/host/host_object.h"
#include "player/core/limits.h"

namespace reelpane {

void StreamReceiver::Connect(IHostObject* host) {
  RefPtr<IStream> stream;
  if (host && host->Create(stream) == kOk) Attach(stream.Get());
}

void StreamReceiver::Attach(IStream* source) {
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
  const RefPtr<IStream> source = source_;
  intact_ = buffer_.SetSize(before + count) && Succeeded(source->Read(buffer_.begin() + before, count));
  if (!intact_) buffer_.SetSize(before);
  return intact_;
}

}  // namespace reelpane
