#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

#include "foundation/matrix34.h"
#include "foundation/mem.h"
#include "player/render/color_transform.h"

namespace reelpane {

template <typename T>
struct TrackKey {
  double time = 0;
  T value{};
};

/// A key of a value of four bytes or less leaves out the padding after it, so that a track of such keys
/// holds one of them and its count in 16 bytes.
template <typename T>
requires(sizeof(T) <= 4) struct [[gnu::packed, gnu::aligned(4)]] TrackKey<T> {
  double time = 0;
  T value{};
};

/// The times from `from` up to, but without, `until`. Empty unless set.
struct TimeSpan {
  static constexpr TimeSpan Always() { return {-HUGE_VAL, HUGE_VAL}; }
  constexpr bool Contains(double time) const { return time >= from && time < until; }

  constexpr TimeSpan Intersection(TimeSpan other) const {
    return {std::max(from, other.from), std::min(until, other.until)};
  }

  double from = 0;
  double until = 0;
};

/// A TimeSpan kept in half the room. Its ends are rounded inwards, so that it may leave out a time at either
/// end, which costs an update that finds nothing new, but never takes in one that the span does not hold.
class NarrowSpan {
 public:
  NarrowSpan() = default;
  NarrowSpan(TimeSpan span) : from_(Rounded(span.from, 1)), until_(Rounded(span.until, -1)) {}
  TimeSpan Wide() const { return {from_, until_}; }
  bool Contains(double time) const { return time >= from_ && time < until_; }

 private:
  /// The float nearest `value` on the side of `direction`, +1 or -1; infinities stay as they are.
  static float Rounded(double value, int direction) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    if (!(std::abs(value) <= kLargest)) {
      if (std::isnan(value) || std::isinf(value)) return static_cast<float>(value);
      return value * direction > 0 ? direction * kInfinity : static_cast<float>(direction * -kLargest);
    }
    const float nearest = static_cast<float>(value) + 0.0f;  // Never a negative zero.
    if ((nearest - value) * direction >= 0) return nearest;
    if (nearest == 0) return direction * std::numeric_limits<float>::denorm_min();
    const auto bits = std::bit_cast<uint32_t>(nearest);
    return std::bit_cast<float>((nearest > 0) == (direction > 0) ? bits + 1 : bits - 1);
  }

  float from_ = 0;
  float until_ = 0;
};

/// A Matrix34 that leaves z alone, in half the room. A movie can have millions of these keys.
struct PlaneMatrix {
  static constexpr PlaneMatrix Of(const Matrix34& m) { return {m[0], m[1], m[3], m[4], m[9], m[10]}; }
  constexpr Matrix34 Expand() const { return Matrix34::Affine2D(a, b, c, d, tx, ty); }
  friend constexpr bool operator==(const PlaneMatrix&, const PlaneMatrix&) = default;

  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

/// A ColorTransform in half the room, with each term in 16 bits: a file gives none wider than 15. A movie
/// can have millions of these keys.
struct PackedColorTransform {
  static constexpr PackedColorTransform Of(const ColorTransform& t) {
    const auto term = [](int32_t value) { return static_cast<int16_t>(value); };
    return {{term(t.red.multiplier), term(t.red.addend), term(t.green.multiplier), term(t.green.addend),
             term(t.blue.multiplier), term(t.blue.addend), term(t.alpha.multiplier), term(t.alpha.addend)}};
  }
  constexpr ColorTransform Expand() const {
    return {{terms[0], terms[1]}, {terms[2], terms[3]}, {terms[4], terms[5]}, {terms[6], terms[7]}};
  }
  friend constexpr bool operator==(const PackedColorTransform&, const PackedColorTransform&) = default;

  int16_t terms[8] = {255, 0, 255, 0, 255, 0, 255, 0};  ///< Multiplier and addend of red, green, blue, alpha.
};
static_assert(PackedColorTransform().Expand() == ColorTransform());

/// The value `fraction` of the way from one key to the next. Of a matrix only the translation moves, and
/// values of other types than these three step.
float BlendKeys(float from, float to, double fraction);
PlaneMatrix BlendKeys(const PlaneMatrix& from, const PlaneMatrix& to, double fraction);
ColorTransform BlendKeys(const ColorTransform& from, const ColorTransform& to, double fraction);
PackedColorTransform BlendKeys(const PackedColorTransform& from, const PackedColorTransform& to,
                               double fraction);
template <typename T>
T BlendKeys(const T& from, const T&, double) {
  return from;
}

/// Where the keys of tracks with two or more live, as Mem blocks: charged as those are, and Mem::Size tells
/// their size. The sizes that a track takes as it grows to many keys come from pools, whose blocks have
/// large pages once they outgrow one, so that a walk through thousands of moving clips finds each one's keys
/// through few translations of addresses.
struct KeyBlocks {
  /// Null when there is no memory for it.
  static void* Alloc(size_t size);
  /// Ignores null.
  static void Free(void* block);
};

/// The keys of one track, in order. Most tracks only ever have one, which is kept inside; two or more go to
/// a block of their own, whose size says how many it has room for.
///
/// The track has no count of its own: its first eight bytes are either the one key's time or, for no key or
/// a block, a pattern that no time has (a signalling NaN, which arithmetic never gives; a block's has its
/// address in the low bits). With a block, the rest of the room holds the search hint, and where a key has
/// room to spare the count too; otherwise the count heads the block.
template <typename Key>
class KeyList {
 public:
  KeyList() : many_{} { SetWord(kEmpty); }
  KeyList(KeyList&& other) noexcept : many_{} {
    SetWord(kEmpty);
    Take(other);
  }
  KeyList& operator=(KeyList&& other) noexcept {
    if (this != &other) {
      Clear();
      Take(other);
    }
    return *this;
  }
  ~KeyList() { Clear(); }

  /// All the keys, from one reading of the word.
  std::span<Key> All() {
    const uint64_t word = Word();
    if (!IsTagged(word)) return {&one_, 1};
    return word == kEmpty ? std::span<Key>() : std::span<Key>(BlockOf(word), ManyCount(word));
  }
  std::span<const Key> All() const { return const_cast<KeyList*>(this)->All(); }
  Key* begin() { return All().data(); }
  Key* end() { return std::to_address(All().end()); }
  const Key* begin() const { return All().data(); }
  const Key* end() const { return std::to_address(All().end()); }
  size_t size() const { return All().size(); }
  bool IsEmpty() const { return Word() == kEmpty; }
  /// The one key, or null for none or several.
  const Key* Only() const { return IsTagged(Word()) ? nullptr : &one_; }
  bool IsMany() const {
    uint16_t tag;  // The word's high bits alone, which the walk tests in one instruction.
    std::memcpy(&tag, reinterpret_cast<const char*>(this) + 6, sizeof(tag));
    return tag == kManyTag;
  }
  /// Where a search keeps the index that it found last; the first form only while there are two keys or more.
  uint32_t& Hint() { return many_.hint; }
  uint32_t Hint() const { return IsMany() ? many_.hint : 0; }

  void Clear() {
    const uint64_t word = Word();
    if (word == kEmpty) return;
    if (IsTagged(word)) {
      std::destroy_n(Block(), ManyCount());
      KeyBlocks::Free(Allocation());
    } else {
      std::destroy_at(&one_);
    }
    SetWord(kEmpty);
  }
  /// False, and nothing changed, when there is no memory for it.
  bool InsertAt(size_t index, Key key) {
    // A time with the pattern of a block is a NaN all the same.
    if (IsTagged(std::bit_cast<uint64_t>(double{key.time})))
      key.time = std::numeric_limits<double>::quiet_NaN();
    const size_t count = size();
    if (count == 0) {
      std::construct_at(&one_, std::move(key));
      return true;
    }
    if (!HasRoomForMore() && !MoveToBlock(count * 2)) return false;
    Key* const keys = Block();
    if (index == count) {
      std::construct_at(keys + count, std::move(key));
    } else {
      std::construct_at(keys + count, std::move(keys[count - 1]));
      std::move_backward(keys + index, keys + count - 1, keys + count);
      keys[index] = std::move(key);
    }
    SetManyCount(count + 1);
    return true;
  }
  void ShrinkToFit() {
    if (IsMany() && Capacity() > ManyCount()) MoveToBlock(ManyCount());
  }

 private:
  static constexpr uint32_t kMostKeys = uint32_t{1} << 30;
  /// The high 16 bits of a block's word; its low 48 bits are the block's address.
  static constexpr uint64_t kManyTag = 0xfff4;
  static constexpr uint64_t kEmpty = uint64_t{kManyTag + 1} << 48;
  static constexpr uint64_t kAddressMask = (uint64_t{1} << 48) - 1;
  static_assert(std::endian::native == std::endian::little, "IsMany reads the high bits of the word");
  /// Keys of 16 bytes or more leave room for the count beside the hint.
  static constexpr bool kCountInside = sizeof(Key) >= 16;
  static constexpr size_t kHeader = kCountInside ? 0 : 8;

  /// The word is read and written as a whole; it is in two halves so that the smallest keys, which lie on
  /// boundaries of four bytes, have room for it.
  struct Many {
    uint32_t word[2];
    uint32_t hint;
  };
  struct CountedMany {
    uint32_t word[2];
    uint32_t hint;
    uint32_t count;
  };
  using ManyForm = std::conditional_t<kCountInside, CountedMany, Many>;
  static_assert(sizeof(ManyForm) <= sizeof(Key));

  /// True for no key and for a block.
  static bool IsTagged(uint64_t word) { return word >> 49 == kManyTag >> 1; }
  uint64_t Word() const {
    uint64_t word;
    std::memcpy(&word, static_cast<const void*>(this), sizeof(word));
    return word;
  }
  void SetWord(uint64_t word) { std::memcpy(static_cast<void*>(this), &word, sizeof(word)); }
  static void* AllocationOf(uint64_t word) { return reinterpret_cast<void*>(word & kAddressMask); }
  static Key* BlockOf(uint64_t word) {
    return reinterpret_cast<Key*>(static_cast<char*>(AllocationOf(word)) + kHeader);
  }
  void* Allocation() const { return AllocationOf(Word()); }
  Key* Block() const { return BlockOf(Word()); }
  uint32_t ManyCount(uint64_t word) const {
    if constexpr (kCountInside) {
      return many_.count;
    } else {
      return *static_cast<const uint32_t*>(AllocationOf(word));
    }
  }
  uint32_t ManyCount() const { return ManyCount(Word()); }
  void SetManyCount(size_t count) {
    if constexpr (kCountInside) {
      many_.count = static_cast<uint32_t>(count);
    } else {
      *static_cast<uint32_t*>(Allocation()) = static_cast<uint32_t>(count);
    }
  }
  size_t Capacity() const { return (Mem::Size(Allocation()) - kHeader) / sizeof(Key); }
  bool HasRoomForMore() const { return IsMany() && Capacity() > ManyCount(); }

  /// Moves the keys, of which there is at least one, to a new block with room for `capacity` of them.
  bool MoveToBlock(size_t capacity) {
    if (capacity > kMostKeys) return false;
    const size_t bytes = Mem::ArraySize(capacity, sizeof(Key));
    void* const memory = bytes <= SIZE_MAX - kHeader ? KeyBlocks::Alloc(bytes + kHeader) : nullptr;
    if (!memory) return false;
    if (reinterpret_cast<uintptr_t>(memory) & ~kAddressMask) {
      KeyBlocks::Free(memory);
      return false;
    }
    auto* const block = reinterpret_cast<Key*>(static_cast<char*>(memory) + kHeader);
    const bool wasMany = IsMany();
    Key* const old = begin();
    const size_t count = size();
    const uint32_t hint = wasMany ? many_.hint : 0;
    void* const oldMemory = wasMany ? Allocation() : nullptr;
    std::uninitialized_move_n(old, count, block);
    std::destroy_n(old, count);
    KeyBlocks::Free(oldMemory);
    many_ = {};
    SetWord(kManyTag << 48 | reinterpret_cast<uintptr_t>(memory));
    many_.hint = hint;
    SetManyCount(count);
    return true;
  }

  void Take(KeyList& other) {
    const uint64_t word = other.Word();
    if (IsTagged(word)) {
      many_ = other.many_;
    } else {
      std::construct_at(&one_, std::move(other.one_));
      std::destroy_at(&other.one_);
    }
    other.SetWord(kEmpty);
  }

  union {
    Key one_;
    ManyForm many_;  ///< While there is no key, or two keys or more.
  };
};

/// One attribute over time: each key's value holds from its time, in seconds, until the next key's.
///
/// The tracks of one placement share their movie's seconds per frame, which each call that needs it is given
/// as `frameDuration`. With a duration above 0 the track has one key for each frame at most, and a key
/// applies from the start of its frame however the time was rounded.
template <typename T>
class KeyframeTrack {
 public:
  using Key = TrackKey<T>;

  size_t Count() const { return keys_.size(); }
  bool HasSeveralKeys() const { return keys_.IsMany(); }
  bool IsEmpty() const { return keys_.IsEmpty(); }
  /// By time. A caller may change the values.
  std::span<Key> Keys() { return keys_.All(); }
  const Key* LastKey() const { return IsEmpty() ? nullptr : keys_.end() - 1; }
  /// Null unless there is exactly one key.
  const Key* OnlyKey() const { return keys_.Only(); }
  /// The keys from the one that was last in force.
  std::span<const Key> ComingKeys() const {
    const std::span<const Key> all = keys_.All();
    return all.subspan(std::min<size_t>(keys_.Hint(), all.size()));
  }
  /// The first `most` keys, which a track at its last key reads next as its timeline goes back to the start.
  std::span<const Key> FirstKeys(size_t most) const {
    const std::span<const Key> all = keys_.All();
    return all.first(std::min(most, all.size()));
  }
  void Clear() { keys_.Clear(); }
  void ShrinkToFit() { keys_.ShrinkToFit(); }
  /// Leaves this key alone, as Insert leaves the first one.
  void SetOnlyKey(double time, const T& value) {
    keys_.Clear();
    keys_.InsertAt(0, Key{time, value});  // Kept inside, so it needs no memory.
  }

  /// Replaces the key of the same frame, and leaves out one that would repeat the last. False when there
  /// is no memory.
  bool Insert(double time, const T& value, double frameDuration) {
    const double frame = FrameOf(time, frameDuration);
    const Key* last = LastKey();
    if (!last || FrameOf(last->time, frameDuration) < frame) {
      return (last && last->value == value) || keys_.InsertAt(keys_.size(), Key{time, value});
    }
    Key* place = std::partition_point(keys_.begin(), keys_.end() - 1, [&](const Key& key) {
      return FrameOf(key.time, frameDuration) < frame;
    });
    if (FrameOf(place->time, frameDuration) != frame) {
      return keys_.InsertAt(place - keys_.begin(), Key{time, value});
    }
    place->value = value;
    return true;
  }

  /// The value in force, good until the keys change; null before the first key. It looks half a frame
  /// ahead.
  const T* Evaluate(double time, double frameDuration) {
    const Key* key = FindKey(time + frameDuration * 0.5);
    return key ? &key->value : nullptr;
  }

  /// Narrows `span` to the times around `time` at which Evaluate answers the same.
  void NarrowToSteady(double time, double frameDuration, TimeSpan& span) {
    const double lookAhead = frameDuration * 0.5;
    const Key* const key = FindKey(time + lookAhead);
    const std::span<const Key> all = std::as_const(keys_).All();
    const Key* const next = key ? key + 1 : all.data();
    if (key) span.from = std::max(span.from, key->time - lookAhead);
    if (next != std::to_address(all.end())) span.until = std::min(span.until, next->time - lookAhead);
  }

  /// The value at exactly `time`, blended between the keys around it.
  std::optional<T> Interpolate(double time) {
    const Key* key = FindKey(time);
    if (!key) return std::nullopt;
    if (key == LastKey()) return key->value;
    return BlendKeys(key[0].value, key[1].value, (time - key[0].time) / (key[1].time - key[0].time));
  }

  /// The frame that Insert counts `time` in.
  static double FrameOf(double time, double frameDuration) {
    return frameDuration > 0 ? std::floor(time / frameDuration + 0.5) : time;
  }

 private:
  /// The last key before `time`, or the first key when it is at `time`.
  const Key* FindKey(double time) {
    const std::span<const Key> all = std::as_const(keys_).All();
    const Key* keys = all.data();
    const size_t count = all.size();
    if (count <= 1) return count == 1 && keys->time <= time ? keys : nullptr;
    // A running clock finds the same key as before, or the next.
    uint32_t& hint = keys_.Hint();
    for (size_t i = hint; i < count && i <= size_t{hint} + 1 && keys[i].time < time; ++i) {
      if (i + 1 == count || keys[i + 1].time >= time) {
        hint = static_cast<uint32_t>(i);
        return keys + i;
      }
    }
    if (keys->time > time) return nullptr;
    const Key* later =
        std::partition_point(keys + 1, keys + count, [&](const Key& key) { return key.time < time; });
    hint = static_cast<uint32_t>(later - 1 - keys);
    return later - 1;
  }

  KeyList<Key> keys_;
};

}  // namespace reelpane
