/*
 * Carries a host stream's announcements to an element as messages and gathers the stream's bytes
 * in a buffer. Start gives each stream a sink of its own, and the sink's address is the sender by
 * which IsSentBy tells whose message has come.
 */
#include "component/download.h"

namespace reelpane {

void StreamSink::Detach() {
  owner_ = nullptr;
  stream_.Release();
}

void StreamSink::OnData(uint32_t count) { Send(kDataMessage, count); }

void StreamSink::OnEnd(Result status) {
  // The end message may lead the owner to let go of this sink, so a reference is held until Detach
  // has run.
  const RefPtr<StreamSink> self = this;
  Send(kEndMessage, static_cast<uint32_t>(status));
  Detach();
}

void StreamSink::Send(FourCC code, uintptr_t argument) {
  const RefPtr<ElementInterface> owner = owner_;
  if (owner) owner->Dispatch(static_cast<IUnknown*>(this), code, argument, 0);
}

bool Download::Start(HostObjectInterface* host, ElementInterface& owner) {
  pending = false;
  RefPtr<StreamInterface> stream;
  if (url.IsEmpty() || !host || Failed(host->Create(stream)) || !stream) return false;

  Detach();
  bytes.RemoveAll();
  intact_ = true;
  const RefPtr<StreamSink> sink = MakeComObject<StreamSink>(owner, stream);
  if (!sink) return false;
  sink_ = sink;
  stream->SetSink(sink.Get());
  // The URL is copied because a stream that delivers at once may lead the host to set another.
  if (Succeeded(stream->Open(String(url).Text()))) return true;
  // Opening may already have led to another Start, whose sink must survive the failure of this
  // one.
  if (sink_ == sink) Detach();
  return false;
}

void Download::Stop() {
  if (const RefPtr<StreamInterface> stream = sink_ ? sink_->GetStream() : nullptr) stream->Stop();
}

void Download::Detach() {
  if (const RefPtr<StreamSink> sink = std::move(sink_)) sink->Detach();
}

bool Download::IsSentBy(const IUnknown* sender) const { return sender && sender == sink_.Get(); }

bool Download::Read(uint32_t count) {
  if (!intact_) return false;
  const int32_t oldCount = bytes.Count();
  uint8_t* space = bytes.AppendSpace(count);
  if (!space) return intact_ = false;
  if (Succeeded(sink_->GetStream()->Read(space, count))) return true;
  // Takes the unfilled space off again, so that a repeated announcement appends at the right
  // place.
  bytes.SetSize(oldCount);
  return false;
}

}  // namespace reelpane
