#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <utility>

#include "player/script/values/script_value.h"

namespace reelpane {

/// The elements of an object: a vector of values in two words, as its count and capacity fit 32 bits each.
/// It does not grow by itself: the owner gives it room with Reserve before anything that adds elements.
class ValueArray {
 public:
  ValueArray() = default;
  ValueArray(const ValueArray&) = delete;
  ~ValueArray() {
    Clear();
    ::operator delete(data_);
  }

  std::span<ScriptValue> Span() { return {data_, count_}; }
  ScriptValue* begin() { return data_; }
  ScriptValue* end() { return data_ + count_; }
  size_t size() const { return count_; }
  size_t capacity() const { return capacity_; }

  /// Room for `capacity` values in all, at least as many as there are.
  void Reserve(size_t capacity) {
    assert(capacity >= count_ && capacity <= UINT32_MAX);
    auto* const moved = static_cast<ScriptValue*>(::operator new(capacity * sizeof(ScriptValue)));
    std::uninitialized_move_n(data_, count_, moved);
    std::destroy_n(data_, count_);
    ::operator delete(std::exchange(data_, moved));
    capacity_ = static_cast<uint32_t>(capacity);
  }
  /// Cuts values off, or adds copies of `filler` within the room.
  void Resize(size_t count, const ScriptValue& filler) {
    assert(count <= capacity_);
    if (count < count_) std::destroy(data_ + count, end());
    if (count > count_) std::uninitialized_fill(end(), data_ + count, filler);
    count_ = static_cast<uint32_t>(count);
  }
  /// Copies of `values`, which are not in this array, before `position`, within the room.
  void Insert(size_t position, std::span<const ScriptValue> values) {
    assert(position <= count_ && count_ + values.size() <= capacity_);
    const size_t added = values.size();
    // With nothing to add, each value would be moved onto itself and then destroyed.
    if (added == 0) return;
    // The values after `position` move up from the last, each to memory that holds none.
    for (size_t index = count_; index-- > position;) {
      std::construct_at(data_ + index + added, std::move(data_[index]));
      std::destroy_at(data_ + index);
    }
    std::uninitialized_copy(values.begin(), values.end(), data_ + position);
    count_ += static_cast<uint32_t>(added);
  }
  void Append(ScriptValue value) {
    assert(count_ < capacity_);
    std::construct_at(end(), std::move(value));
    ++count_;
  }
  void Erase(size_t position, size_t count) {
    assert(position + count <= count_);
    std::move(data_ + position + count, end(), data_ + position);
    std::destroy(end() - count, end());
    count_ -= static_cast<uint32_t>(count);
  }
  /// Keeps the room.
  void Clear() { std::destroy_n(data_, std::exchange(count_, 0)); }

 private:
  ScriptValue* data_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
};

}  // namespace reelpane
