#pragma once

#include <cstdint>
#include <span>

#include "foundation/dyn_array.h"
#include "foundation/ref_ptr.h"
#include "framework/host/stream.h"

namespace reelpane {

class IHostObject;

/// Collects the bytes of a download from the host. Complete a subclass with ComObject.
class StreamReceiver : public IStreamSink {
 public:
  IUnknown* FindInterface(const Guid& id) { return id == IStreamSink::kId ? this : nullptr; }

  void OnData(uint32_t count) override { ReadBytes(count); }
  void OnEnd(Result /*status*/) override {}

  /// Has `host` make a stream and attaches it. Without one, GetSource stays null.
  void Connect(IHostObject* host);
  /// Holds `source` and becomes its sink.
  void Attach(IStream* source);
  IStream* GetSource() const { return source_.Get(); }
  /// Lets go of the stream and of the bytes.
  void Reset();

 protected:
  ~StreamReceiver() = default;

  /// Appends `count` bytes from the stream. When that fails or exceeds kMaxDownloadBytes, the bytes
  /// are as before and nothing more is taken, since it would follow a gap.
  bool ReadBytes(uint32_t count);
  /// False once a piece was lost.
  bool IsIntact() const { return intact_; }
  std::span<const uint8_t> Bytes() const { return {buffer_.begin(), buffer_.end()}; }
  void DiscardBytes() { buffer_ = DynArray<uint8_t>(); }

 private:
  RefPtr<IStream> source_;
  DynArray<uint8_t> buffer_;
  bool intact_ = true;
};

}  // namespace reelpane
