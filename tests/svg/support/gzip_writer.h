#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace reelpane {

/// A gzip member whose header has an extra field, a name, a comment and a CRC.
inline std::vector<uint8_t> Gzip(std::string text) {
  Bytef field[] = "field";
  gz_header header{.extra = field, .extra_len = sizeof field, .name = field, .comment = field, .hcrc = 1};
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, MAX_WBITS + 16, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY);
  deflateSetHeader(&stream, &header);
  std::vector<uint8_t> packed(deflateBound(&stream, text.size()));
  stream.next_in = reinterpret_cast<Bytef*>(text.data());
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = packed.data();
  stream.avail_out = static_cast<uInt>(packed.size());
  deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return packed;
}

}  // namespace reelpane
