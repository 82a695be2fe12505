/*
 * Unpacks a gzip member, leaving only the compressed stream to zlib and reading the header and
 * trailer itself. The input is a view that shrinks from the front as parts are consumed. Skipping
 * past its end gives an empty view instead of an error, so a cut-off header shows up later, when
 * inflating fails.
 */
#include "svg/loader/gzip.h"

#include <zlib.h>

#include <algorithm>
#include <array>

#include "foundation/flags.h"
#include "foundation/limit_report.h"
#include "svg/limits.h"

namespace reelpane {
namespace {

using Bytes = std::span<const uint8_t>;

constexpr std::array<uint8_t, 3> kSignature = {0x1F, 0x8B, Z_DEFLATED};
constexpr size_t kFixedHeaderSize = 10;
constexpr size_t kTrailerSize = 8;
constexpr size_t kOutputStep = 16384;

enum class HeaderFlag : uint8_t {
  kCrc = 0x02,
  kExtra = 0x04,
  kName = 0x08,
  kComment = 0x10,
  kReserved = 0xE0
};

Bytes Skip(Bytes bytes, size_t count) { return bytes.subspan(std::min(count, bytes.size())); }
// The extra one steps over the terminating zero. Without a terminator the count exceeds the size,
// and Skip cuts it back to give an empty view.
Bytes SkipText(Bytes bytes) { return Skip(bytes, std::ranges::find(bytes, 0) - bytes.begin() + 1); }

uint32_t ReadLittleEndian(Bytes bytes, size_t width) {
  uint32_t value = 0;
  // Short input yields the value of the bytes that are there. The width must not exceed 4, or the
  // shift would leave the 32 bits.
  for (size_t i = 0; i < std::min(width, bytes.size()); ++i) value |= uint32_t{bytes[i]} << 8 * i;
  return value;
}

/// What follows the member's header; empty when that is not a header.
Bytes SkipHeader(Bytes bytes) {
  if (bytes.size() < kFixedHeaderSize || !std::ranges::equal(bytes.first<3>(), kSignature)) return {};
  const auto flags = Flags<HeaderFlag>::FromBits(bytes[kSignature.size()]);
  if (flags.Has(HeaderFlag::kReserved)) return {};
  bytes = Skip(bytes, kFixedHeaderSize);
  // These fields follow in a fixed order that differs from the order of their flag bits. The
  // length does not count its own two bytes, so a length of 5 skips 7.
  if (flags.Has(HeaderFlag::kExtra)) bytes = Skip(bytes, 2 + ReadLittleEndian(bytes, 2));
  if (flags.Has(HeaderFlag::kName)) bytes = SkipText(bytes);
  if (flags.Has(HeaderFlag::kComment)) bytes = SkipText(bytes);
  if (flags.Has(HeaderFlag::kCrc)) bytes = Skip(bytes, 2);
  return bytes;
}

/// Inflates a raw stream into `output` and leaves in `input` what follows it.
bool Inflate(Bytes& input, std::vector<uint8_t>& output) {
  z_stream stream{};
  // Negative window bits make zlib expect a raw stream, with no header or checksum of its own.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  stream.next_in = const_cast<uint8_t*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());
  int status = Z_OK;
  // Going on at exactly the limit lets a drawing of that size reach its end marker. Input that
  // stops early ends the loop as well, since inflate reports an error once it can make no
  // progress.
  while (status == Z_OK && stream.total_out <= kMaxSvgBytes) {
    output.resize(stream.total_out + kOutputStep);
    // Worked out anew each round, because the resize may have moved the buffer.
    stream.next_out = output.data() + stream.total_out;
    stream.avail_out = kOutputStep;
    status = inflate(&stream, Z_SYNC_FLUSH);
  }
  output.resize(stream.total_out);
  input = Skip(input, stream.total_in);
  inflateEnd(&stream);
  if (output.size() <= kMaxSvgBytes) return status == Z_STREAM_END;
  ReportLimit("drawing size");
  return false;
}

}  // namespace

std::optional<std::vector<uint8_t>> Gunzip(Bytes packed) {
  Bytes input = SkipHeader(packed);
  std::vector<uint8_t> output;
  if (!Inflate(input, output) || input.size() < kTrailerSize) return std::nullopt;
  if (ReadLittleEndian(input, 4) != crc32_z(0, output.data(), output.size())) return std::nullopt;
  // The format stores the length modulo 2^32, which makes no difference below kMaxSvgBytes.
  if (ReadLittleEndian(input.subspan(4), 4) != output.size()) return std::nullopt;
  return output;
}

}  // namespace reelpane
