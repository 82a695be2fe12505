#pragma once

#include "foundation/dyn_array.h"
#include "foundation/string.h"
#include "framework/com/com_object.h"
#include "framework/host/element.h"
#include "framework/host/host_object.h"
#include "framework/host/stream.h"

namespace reelpane {

/// Passes what a host's stream announces on to an element, as messages that it sends.
class StreamSink : public StreamSinkInterface {
 public:
  /// The message codes. Their arguments are the count and the status.
  static constexpr FourCC kDataMessage = 0;
  static constexpr FourCC kEndMessage = 1;

  /// `owner` is not counted; it must call Detach before it goes.
  StreamSink(ElementInterface& owner, RefPtr<StreamInterface> stream)
      : owner_(&owner), stream_(std::move(stream)) {}

  /// Forgets the owner and the stream. Whatever the stream still announces is ignored.
  void Detach();
  StreamInterface* GetStream() const { return stream_.Get(); }

  IUnknown* FindInterface(const Guid& id) { return FindFace<StreamSinkInterface>(this, id); }
  void OnData(uint32_t count) override;
  void OnEnd(Result status) override;

 private:
  void Send(FourCC code, uintptr_t argument);

  ElementInterface* owner_;
  RefPtr<StreamInterface> stream_;
};

/// One of the two files that a view fetches: its URL, its stream, and the bytes not yet dealt with.
class Download {
 public:
  ~Download() { Detach(); }

  /// Opens `url` afresh, without the bytes of any earlier download. The stream's messages go to `owner`,
  /// and may begin before this returns.
  bool Start(HostObjectInterface* host, ElementInterface& owner);
  /// Tells the stream to stop.
  void Stop();
  /// Lets go of the stream; the bytes stay.
  void Detach();

  /// Whether a message from `sender` is about this download.
  bool IsSentBy(const IUnknown* sender) const;
  /// Appends the `count` bytes that the stream has announced, or nothing. A stream whose read fails may
  /// announce the bytes again; but once there was no room for them, the bytes that follow would not fit
  /// on to those before, so every later read fails too.
  bool Read(uint32_t count);
  /// Whether no piece was lost for want of room.
  bool IsIntact() const { return intact_; }

  String url;
  DynArray<uint8_t> bytes;
  bool pending = false;  ///< To be started when the view is activated or told to preload.

 private:
  RefPtr<StreamSink> sink_;
  bool intact_ = true;
};

}  // namespace reelpane
