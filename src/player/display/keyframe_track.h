#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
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

/// The value `fraction` of the way from one key to the next. Of a matrix only the translation moves, and
/// values of other types than these three step.
float BlendKeys(float from, float to, double fraction);
PlaneMatrix BlendKeys(const PlaneMatrix& from, const PlaneMatrix& to, double fraction);
ColorTransform BlendKeys(const ColorTransform& from, const ColorTransform& to, double fraction);
template <typename T>
T BlendKeys(const T& from, const T&, double) {
  return from;
}

/// The keys of one track, in order. Most tracks only ever have one, which is kept inside; two or more go to
/// a block of their own, whose size says how many it has room for, and the track keeps its search hint in
/// place of the one key.
template <typename Key>
class KeyList {
 public:
  KeyList() : many_{} {}
  KeyList(KeyList&& other) noexcept : many_{} { Take(other); }
  KeyList& operator=(KeyList&& other) noexcept {
    if (this != &other) {
      Clear();
      Take(other);
    }
    return *this;
  }
  ~KeyList() { Clear(); }

  Key* begin() { return IsMany() ? many_.keys : &one_; }
  Key* end() { return begin() + count_; }
  const Key* begin() const { return IsMany() ? many_.keys : &one_; }
  const Key* end() const { return begin() + count_; }
  size_t size() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  /// Where a search keeps the index that it found last; the first form only while there are two keys or more.
  uint32_t& Hint() { return many_.hint; }
  uint32_t Hint() const { return IsMany() ? many_.hint : 0; }

  void Clear() {
    std::destroy_n(begin(), count_);
    if (IsMany()) Mem::Free(many_.keys);
    many_ = {};
    count_ = 0;
  }
  /// False, and nothing changed, when there is no memory for it.
  bool InsertAt(size_t index, Key key) {
    if (count_ == 0) {
      std::construct_at(&one_, std::move(key));
      count_ = 1;
      return true;
    }
    if (!HasRoomForMore() && !MoveToBlock(count_ * 2)) return false;
    Key* const keys = many_.keys;
    if (index == count_) {
      std::construct_at(keys + count_, std::move(key));
    } else {
      std::construct_at(keys + count_, std::move(keys[count_ - 1]));
      std::move_backward(keys + index, keys + count_ - 1, keys + count_);
      keys[index] = std::move(key);
    }
    ++count_;
    return true;
  }
  void ShrinkToFit() {
    if (IsMany() && Capacity() > count_) MoveToBlock(count_);
  }

 private:
  static constexpr uint32_t kMostKeys = uint32_t{1} << 30;

  /// The block of two keys or more, on boundaries of four bytes like the smallest keys.
  struct Many {
    Key* keys [[gnu::packed]];
    uint32_t hint;
  };

  bool IsMany() const { return count_ > 1; }
  size_t Capacity() const { return Mem::Size(many_.keys) / sizeof(Key); }
  bool HasRoomForMore() const { return IsMany() && Capacity() > count_; }

  /// Moves the keys, of which there is at least one, to a new block with room for `capacity` of them.
  bool MoveToBlock(uint32_t capacity) {
    if (capacity > kMostKeys) return false;
    auto* const block = static_cast<Key*>(Mem::Alloc(Mem::ArraySize(capacity, sizeof(Key))));
    if (!block) return false;
    Key* const old = begin();
    const uint32_t hint = IsMany() ? many_.hint : 0;
    std::uninitialized_move_n(old, count_, block);
    std::destroy_n(old, count_);
    if (IsMany()) Mem::Free(old);
    many_ = {block, hint};
    return true;
  }

  void Take(KeyList& other) {
    if (other.IsMany()) {
      many_ = std::exchange(other.many_, {});
    } else if (other.count_ == 1) {
      std::construct_at(&one_, std::move(other.one_));
      std::destroy_at(&other.one_);
      other.many_ = {};
    }
    count_ = std::exchange(other.count_, 0);
  }

  union {
    Key one_;
    Many many_;  ///< While there are two keys or more.
  };
  uint32_t count_ = 0;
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
  bool IsEmpty() const { return keys_.IsEmpty(); }
  /// By time. A caller may change the values.
  std::span<Key> Keys() { return {keys_.begin(), keys_.end()}; }
  const Key* LastKey() const { return IsEmpty() ? nullptr : keys_.end() - 1; }
  /// The keys from the one that was last in force.
  std::span<const Key> ComingKeys() const {
    return std::span<const Key>(keys_.begin(), keys_.end()).subspan(std::min<size_t>(keys_.Hint(), Count()));
  }
  void Clear() { keys_.Clear(); }
  void ShrinkToFit() { keys_.ShrinkToFit(); }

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
    const Key* const next = key ? key + 1 : keys_.begin();
    if (key) span.from = std::max(span.from, key->time - lookAhead);
    if (next != keys_.end()) span.until = std::min(span.until, next->time - lookAhead);
  }

  /// The value at exactly `time`, blended between the keys around it.
  std::optional<T> Interpolate(double time) {
    const Key* key = FindKey(time);
    if (!key) return std::nullopt;
    if (key == LastKey()) return key->value;
    return BlendKeys(key[0].value, key[1].value, (time - key[0].time) / (key[1].time - key[0].time));
  }

 private:
  static double FrameOf(double time, double frameDuration) {
    return frameDuration > 0 ? std::floor(time / frameDuration + 0.5) : time;
  }

  /// The last key before `time`, or the first key when it is at `time`.
  const Key* FindKey(double time) {
    const Key* keys = keys_.begin();
    const size_t count = keys_.end() - keys;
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
