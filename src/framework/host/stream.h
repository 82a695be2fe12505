#pragma once

#include <cstdint>

#include "foundation/unknown.h"

namespace reelpane {

/// Receives one download. The component implements it and the host's stream calls it, on the
/// host's thread: between frames, or from within StreamInterface::Open.
class StreamSinkInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("8E7C5E11-7DBF-11D3-A5C2-00105AE20BF6");

  /// `count` more bytes are ready. The sink fetches them with StreamInterface::Read before it returns.
  virtual void OnData(uint32_t count) = 0;
  /// The download is over: complete when `status` is kOk, else failed. No call follows.
  virtual void OnEnd(Result status) = 0;

 protected:
  ~StreamSinkInterface() = default;
};

/// One download, made by HostObjectInterface::Create.
///
/// A sink may drop its reference to the stream during any call, so the stream keeps both itself and
/// the sink alive while it calls.
class StreamInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("8E7C5E14-7DBF-11D3-A5C2-00105AE20BF6");
  static constexpr Guid kClassId = kId;

  /// Copies the next `count` announced bytes. Only during StreamSinkInterface::OnData.
  virtual Result Read(void* destination, uint32_t count) = 0;
  /// Before Open. The stream holds a reference to `sink` until it has ended, stopped or failed to open.
  virtual void SetSink(StreamSinkInterface* sink) = 0;
  /// Abandons the download. The sink hears nothing more.
  virtual void Stop() = 0;
  /// Starts the download; `url` is borrowed for the call.
  virtual Result Open(const char* url) = 0;

 protected:
  ~StreamInterface() = default;
};

}  // namespace reelpane
