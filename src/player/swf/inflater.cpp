/*
 * Feeds borrowed input to zlib and keeps its last status: once the stream ends or fails, Read
 * answers 0 from then on.
 */
#include "player/swf/inflater.h"

namespace reelpane {

// inflateInit needs stream_ zeroed, so stream_ has to stay declared before status_.
Inflater::Inflater(std::span<const uint8_t> input) : status_(inflateInit(&stream_)) { SetInput(input); }

void Inflater::SetInput(std::span<const uint8_t> input) {
  stream_.next_in = const_cast<uint8_t*>(input.data());
  stream_.avail_in = static_cast<uInt>(input.size());
}

size_t Inflater::Read(std::span<uint8_t> output) {
  if (status_ != Z_OK || output.empty()) return 0;
  stream_.next_out = output.data();
  stream_.avail_out = static_cast<uInt>(output.size());
  const int status = inflate(&stream_, Z_SYNC_FLUSH);
  if (status != Z_BUF_ERROR) status_ = status;  // That one only asks for more input.
  return output.size() - stream_.avail_out;
}

}  // namespace reelpane
