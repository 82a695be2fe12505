/*
 * Keeps the view of the data, its end and the reading place in step while bytes are appended,
 * attached, limited or inflated, and holds the longer reads. Whatever changes buffer_ must end in
 * ShowBuffer, since the bytes may have moved and end_ depends on their number.
 */
#include "player/swf/swf_stream.h"

#include <algorithm>
#include <bit>

#include "foundation/limit_report.h"
#include "player/core/work_budget.h"
#include "player/swf/inflater.h"

namespace reelpane {

bool SwfStream::AppendData(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return true;
  const size_t room = kMaxMovieBytes - buffer_.size();
  if (bytes.size() > room) ReportLimit("movie size");
  if (room == 0 || !buffer_.AppendN(bytes.first(std::min(bytes.size(), room)))) return false;
  WorkBudget::SpendLoading(std::ssize(bytes) / kBytesReadPerLoadingUnit);
  ShowBuffer();
  return true;
}

bool SwfStream::Attach(std::span<const uint8_t> bytes) {
  if (!buffer_.IsEmpty() || bytes.empty()) return false;
  data_ = bytes;
  SetLimit(limit_);
  return true;
}

void SwfStream::ShowBuffer() {
  data_ = buffer_.Span();
  SetLimit(limit_);
}

void SwfStream::SetLimit(uint32_t limit) {
  // Bytes taken from before the new limit must not outlast it.
  position_ -= HeldBytes();
  // With 21 bits left, two bytes are handed back: the bits shift down by 16 and 5 remain.
  // bitsLeft_ changes last because HeldBytes is computed from it.
  bits_ >>= 8 * HeldBytes();
  bitsLeft_ &= 7;
  limit_ = limit;
  end_ = static_cast<uint32_t>(std::min<size_t>(limit, data_.size()));
}

bool SwfStream::BitRun::TakeBytesNearEnd(int count) {
  for (; bitsLeft_ < count; bitsLeft_ += 8) {
    if (position_ >= stream_.end_) {
      // The bits of the incomplete field are dropped, so later fields fail as well instead of
      // reading leftovers.
      bitsLeft_ = 0;
      return false;
    }
    bits_ = bits_ << 8 | stream_.data_[position_++];
  }
  return true;
}

double SwfStream::ReadDouble() {
  Align();
  // Checked for all eight bytes at once, so that a truncated number gives 0 and not half a value.
  if (Available() < sizeof(double)) return 0;
  const uint64_t high = ReadU32();
  return std::bit_cast<double>(high << 32 | ReadU32());
}

std::span<const uint8_t> SwfStream::ReadBytes(uint32_t count) {
  Align();
  count = std::min(count, Available());
  if (count == 0) return {};
  position_ += count;
  return data_.subspan(position_ - count, count);
}

std::string_view SwfStream::ReadString() {
  const std::span<const uint8_t> rest = ReadRest();
  const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
  const size_t length = text.find('\0');
  if (length == std::string_view::npos) return text;
  // Steps back to just after the NUL: of 10 bytes with the NUL at index 3, 6 are returned.
  position_ -= text.size() - length - 1;
  return text.substr(0, length);
}

IntRect SwfStream::ReadRect() {
  Align();
  BitRun fields(*this);
  const int bits = fields.ReadUBits(5);
  IntRect rect;
  for (int32_t* side : {&rect.left, &rect.right, &rect.top, &rect.bottom}) *side = fields.ReadSBits(bits);
  return rect;
}

InflateStream::InflateStream() = default;
// Defined here, where Inflater is a complete type, as the unique_ptr needs to delete it.
InflateStream::~InflateStream() = default;

bool InflateStream::InflateAvailable() {
  if (!inflater_) {
    inflater_ = std::make_unique<Inflater>();
    inflatePoint_ = Position();
  }
  // A copy, because the output is appended to the buffer where the input lay.
  DynArray<uint8_t> compressed;
  bool ok = compressed.CopyFrom(buffer_.Span().subspan(inflatePoint_));
  buffer_.SetSize(inflatePoint_);
  inflater_->SetInput(compressed);

  uint8_t piece[16 * 1024];
  // A full piece means that more may follow; a shorter one ends the loop.
  for (size_t produced = sizeof piece; ok && produced == sizeof piece;) {
    produced = inflater_->Read(piece);
    ok = !inflater_->HasFailed();
    if (!AppendData({piece, produced})) {
      inflater_->Finish();
      break;
    }
  }
  // On success the output is kept and the next input starts after it; on failure the buffer is cut
  // back to the old point.
  if (ok) inflatePoint_ = buffer_.Count();
  buffer_.SetSize(inflatePoint_);
  ShowBuffer();
  return ok;
}

}  // namespace reelpane
