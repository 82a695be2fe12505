#pragma once

#include <cstdint>
#include <span>

#include "foundation/dyn_array.h"
#include "foundation/ref_ptr.h"
#include "framework/host/stream.h"
#include "player/core/work_budget.h"

namespace reelpane {

class HostObjectInterface;

/// Collects the bytes of a download from the host. Complete a subclass with ComObject.
class StreamReceiver : public StreamSinkInterface {
 public:
  IUnknown* FindInterface(const Guid& id) { return id == StreamSinkInterface::kId ? this : nullptr; }

  void OnData(uint32_t count) override;
  void OnEnd(Result /*status*/) override {}

  /// Has `host` make a stream and attaches it. Without one, GetSource stays null.
  void Connect(HostObjectInterface* host);
  /// Holds `source` and becomes its sink.
  void Attach(StreamInterface* source);
  StreamInterface* GetSource() const { return source_.Get(); }
  /// Lets go of the stream and of the bytes.
  void Reset();

 protected:
  ~StreamReceiver() = default;

  /// Brackets a call from the stream, which draws on the reserve of the content that asked for it.
  WorkBudget::Scope BeginCall() const { return WorkBudget::Scope(reserve_); }
  /// Appends `count` bytes from the stream. When that fails or exceeds a limit, the bytes
  /// are as before and nothing more is taken, since it would follow a gap.
  bool ReadBytes(uint32_t count);
  /// False once a piece was lost.
  bool IsIntact() const { return intact_; }
  std::span<const uint8_t> Bytes() const { return {buffer_.begin(), buffer_.end()}; }
  void DiscardBytes() { buffer_ = DynArray<uint8_t>(); }

 private:
  RefPtr<StreamInterface> source_;
  std::shared_ptr<WorkReserve> reserve_ = WorkBudget::Reserve();
  DynArray<uint8_t> buffer_;
  bool intact_ = true;
};

}  // namespace reelpane
