/*
 * Replaces real downloads: a fake host hands out streams, and the test pushes bytes and a final
 * status into the sink each stream was given. Deliver announces a piece, and the sink calls back
 * into Read to copy it out. A stream without a sink counts as stopped and drops whatever is
 * delivered to it.
 */
#pragma once

#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/com/com_object.h"
#include "framework/host/host_object.h"
#include "framework/host/stream.h"

namespace reelpane {

/// A download that the test delivers by hand.
class FakeStream : public StreamInterface {
 public:
  IUnknown* FindInterface(const Guid& id) { return FindFace<StreamInterface>(this, id); }

  Result Read(void* destination, uint32_t count) override {
    if (failsToRead) return kErrDataTooShort;
    // Copies from the front of the piece each time, so `count` must not exceed its size.
    std::memcpy(destination, piece_.data(), count);
    return kOk;
  }
  void SetSink(StreamSinkInterface* sink) override { sink_ = sink; }
  void Stop() override {
    if (!ignoresStop) sink_.Release();
  }
  Result Open(const char* opened) override {
    url = opened;
    return kOk;
  }

  FakeStream& Deliver(std::span<const uint8_t> piece) {
    piece_ = piece;
    // The local reference keeps the sink alive if it calls Stop from inside OnData.
    if (const auto sink = sink_) sink->OnData(static_cast<uint32_t>(piece.size()));
    return *this;
  }
  FakeStream& Deliver(const std::string& text) {
    // The copy lasts only for this call, so the sink has to read it within OnData.
    return Deliver(std::vector<uint8_t>(text.begin(), text.end()));
  }
  void End(Result status = kOk) {
    // Cleared before OnEnd, so a second End does nothing.
    if (const auto sink = std::exchange(sink_, nullptr)) sink->OnEnd(status);
  }
  bool IsStopped() const { return !sink_; }

  std::string url;
  bool failsToRead = false;
  bool ignoresStop = false;

 private:
  RefPtr<StreamSinkInterface> sink_;
  std::span<const uint8_t> piece_;
};

/// A host that answers every download with a new FakeStream, and keeps them in order.
class FakeStreamHost : public HostObjectInterface {
 public:
  IUnknown* FindInterface(const Guid&) { return nullptr; }
  Result CreateObjectByPath(const char*, const Guid&, void**) override { return kErrNoInterface; }
  Result CreateObject(const Guid&, const Guid& id, void** out) override {
    return streams.emplace_back(MakeComObject<FakeStream>())->QueryInterface(id, out);
  }

  std::vector<RefPtr<FakeStream>> streams;
};

}  // namespace reelpane
