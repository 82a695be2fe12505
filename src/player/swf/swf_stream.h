#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

#include "foundation/dyn_array.h"
#include "foundation/int_rect.h"

namespace reelpane {

/// Reads the numbers, bit fields and strings of a movie. A read that would pass the end gives 0.
/// Integers are little-endian; bit fields run from the top bit down, and any other read starts a new byte.
class SwfStream {
 public:
  static constexpr uint32_t kNoLimit = UINT32_MAX;
  static constexpr int kMaxFieldBits = 32;

  /// Copies `bytes` to the end of the data. False when they do not fit.
  bool AppendData(std::span<const uint8_t> bytes);
  /// Reads the caller's bytes instead. Refused when there are none, or once any were appended.
  bool Attach(std::span<const uint8_t> bytes);

  /// All the data. It moves when more is appended, and so do the views that the reads answer.
  std::span<const uint8_t> Bytes() const { return data_; }

  /// The byte after the last one that a read used: bit fields count only the bytes that their bits came from.
  uint32_t Position() const { return position_ - HeldBytes(); }
  void Seek(uint32_t position) {
    position_ = position;
    bitsLeft_ = 0;
  }

  /// For an offset that the data gives, which may lead anywhere.
  void SeekFrom(uint32_t base, uint32_t offset) {
    Seek(offset > UINT32_MAX - base ? UINT32_MAX : base + offset);
  }

  /// Makes reads end at `limit`, as if the data did.
  void SetLimit(uint32_t limit);
  uint32_t Limit() const { return limit_; }
  uint32_t Available() const { return Position() < end_ ? end_ - Position() : 0; }

  /// Drops the bits left of the byte that the last bit field read from.
  void Align() {
    position_ -= HeldBytes();
    bitsLeft_ = 0;
  }
  /// Up to kMaxFieldBits. For several fields in a row, a BitRun reads faster.
  uint32_t ReadUBits(int count) {
    if (bitsLeft_ < count) return BitRun(*this).ReadUBits(count);
    bitsLeft_ -= count;  // The bits are here: as BitRun::ReadUBits, less handing back an unmoved place.
    return NextField(bits_, bitsLeft_, count);
  }
  int32_t ReadSBits(int count) { return count == 0 ? 0 : Signed(ReadUBits(count), count); }
  bool ReadFlag() { return ReadUBits(1) != 0; }

  /// Reads bit fields as the stream does, with a copy of its place that can stay in registers, and hands
  /// the place back when it ends. Nothing else may read from the stream while it lives.
  class BitRun {
   public:
    explicit BitRun(SwfStream& stream)
        : stream_(stream), position_(stream.position_), bits_(stream.bits_), bitsLeft_(stream.bitsLeft_) {}
    BitRun(const BitRun&) = delete;
    ~BitRun() {
      stream_.position_ = position_;
      stream_.bits_ = bits_;
      stream_.bitsLeft_ = bitsLeft_;
    }

    uint32_t ReadUBits(int count) {
      if (bitsLeft_ < count && !TakeBytesFor(count)) return 0;
      bitsLeft_ -= count;
      return NextField(bits_, bitsLeft_, count);
    }
    int32_t ReadSBits(int count) { return count == 0 ? 0 : Signed(ReadUBits(count), count); }
    bool ReadFlag() { return ReadUBits(1) != 0; }

   private:
    /// Takes bytes for a field of `count` bits, as many as `bits_` has room for; false, with no bits left
    /// and every byte up to the limit taken, when there are not enough. The whole bytes that fields have
    /// yet to read still count as unread: `position_` is ahead of the stream's position by that many.
    bool TakeBytesFor(int count) {
      constexpr uint32_t kWord = sizeof(uint64_t);
      const uint32_t end = stream_.end_;
      if (position_ >= end || stream_.data_.size() - position_ < kWord) return TakeBytesNearEnd(count);
      const uint32_t bytes = std::min<uint32_t>((kMaxHeldBits - bitsLeft_) / 8, end - position_);
      if (bitsLeft_ + 8 * static_cast<int>(bytes) < count) return TakeBytesNearEnd(count);
      uint64_t word;
      std::memcpy(&word, stream_.data_.data() + position_, kWord);
      if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
      bits_ = bits_ << 8 * bytes | word >> (64 - 8 * bytes);
      position_ += bytes;
      bitsLeft_ += 8 * bytes;
      return true;
    }
    bool TakeBytesNearEnd(int count);

    SwfStream& stream_;
    uint32_t position_;
    uint64_t bits_;
    int bitsLeft_;
  };

  uint8_t ReadU8() { return ReadInteger<uint8_t>(); }
  uint16_t ReadU16() { return ReadInteger<uint16_t>(); }
  int16_t ReadS16() { return static_cast<int16_t>(ReadU16()); }
  uint32_t ReadU32() { return ReadInteger<uint32_t>(); }
  /// As actions store it: the high word first.
  double ReadDouble();
  /// Up to the next NUL, which is skipped, or up to the end.
  std::string_view ReadString();
  /// As many of the next `count` bytes as there are.
  std::span<const uint8_t> ReadBytes(uint32_t count);
  std::span<const uint8_t> ReadRest() { return ReadBytes(Available()); }
  /// In twips.
  IntRect ReadRect();

 protected:
  /// To be called whenever `buffer_` has changed.
  void ShowBuffer();

  DynArray<uint8_t> buffer_;

 private:
  template <typename Int>
  Int ReadInteger() {
    Align();
    if (Available() < sizeof(Int)) return 0;
    uint32_t value = 0;
    for (size_t i = 0; i < sizeof(Int); ++i) value |= uint32_t{data_[position_++]} << 8 * i;
    return static_cast<Int>(value);
  }

  /// The whole bytes taken that no field has read yet.
  uint32_t HeldBytes() const { return static_cast<uint32_t>(bitsLeft_) / 8; }
  /// The `count` bits of `bits` that lie above its lowest `below`.
  static uint32_t NextField(uint64_t bits, int below, int count) {
    return static_cast<uint32_t>(bits >> below & ((uint64_t{1} << count) - 1));
  }
  /// A field of 1 to kMaxFieldBits bits, as two's complement.
  static int32_t Signed(uint32_t field, int count) {
    const int spare = kMaxFieldBits - count;
    return static_cast<int32_t>(field << spare) >> spare;
  }

  std::span<const uint8_t> data_;
  uint32_t limit_ = kNoLimit;
  uint32_t end_ = 0;
  uint32_t position_ = 0;
  /// The bits that have been taken and not yet read are the lowest `bitsLeft_` of these; `position_` is
  /// ahead of the position by their whole bytes.
  uint64_t bits_ = 0;
  int bitsLeft_ = 0;
  /// So that a shift by `bitsLeft_` is always defined.
  static constexpr int kMaxHeldBits = 63;
};

class Inflater;

/// A stream whose data is zlib-compressed from some point on, and is inflated in place as it arrives.
class InflateStream : public SwfStream {
 public:
  InflateStream();
  ~InflateStream();

  /// Replaces the bytes appended since the last call with what they inflate to; the first call starts at
  /// the position. Bytes after the end of the zlib data are dropped. On an error the new bytes are dropped
  /// as well, and the answer is false from then on.
  bool InflateAvailable();

 private:
  std::unique_ptr<Inflater> inflater_;
  uint32_t inflatePoint_ = 0;
};

}  // namespace reelpane
