#pragma once

#include <zlib.h>

#include <cstdint>
#include <span>

namespace reelpane {

/// Inflates one zlib stream, which may arrive in pieces.
class Inflater {
 public:
  /// The input is borrowed until it has been read or replaced.
  explicit Inflater(std::span<const uint8_t> input = {});
  Inflater(const Inflater&) = delete;
  ~Inflater() { inflateEnd(&stream_); }

  void SetInput(std::span<const uint8_t> input);

  /// Fills `output` as far as the input goes, and answers how far that is.
  size_t Read(std::span<uint8_t> output);

  /// Treats the stream as having ended here.
  void Finish() { status_ = Z_STREAM_END; }
  bool HasEnded() const { return status_ == Z_STREAM_END; }
  bool HasFailed() const { return status_ != Z_OK && !HasEnded(); }

 private:
  z_stream stream_{};
  int status_;
};

}  // namespace reelpane
