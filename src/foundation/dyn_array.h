#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

#include "foundation/mem.h"

namespace reelpane {

/// A growable array in a Mem block. Whatever cannot grow answers false or null and changes nothing.
/// Elements may be of any movable type, and a source may lie in the array itself.
/// Copying can fail, so it is explicit: see CopyFrom.
template <typename T>
class DynArray {
 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  constexpr DynArray() = default;
  DynArray(DynArray&& other) noexcept { Swap(other); }
  DynArray& operator=(DynArray&& other) noexcept {
    DynArray(std::move(other)).Swap(*this);
    return *this;
  }
  ~DynArray() { RemoveAll(); }

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  bool IsEmpty() const { return count_ == 0; }
  bool IsValidIndex(int64_t index) const { return index >= 0 && index < count_; }

  T* Data() { return data_; }
  const T* Data() const { return data_; }
  std::span<T> Span() { return {data_, size()}; }
  std::span<const T> Span() const { return {data_, size()}; }

  /// The index must be valid.
  T& operator[](ptrdiff_t index) {
    assert(IsValidIndex(index));
    return data_[index];
  }
  const T& operator[](ptrdiff_t index) const {
    assert(IsValidIndex(index));
    return data_[index];
  }
  T* ElementAt(int32_t index) { return data_ + index; }
  const T* ElementAt(int32_t index) const { return data_ + index; }
  T& Last() { return (*this)[count_ - 1]; }
  const T& Last() const { return (*this)[count_ - 1]; }

  /// The standard range interface, through which an array also converts to a span.
  T* begin() { return data_; }
  T* end() { return data_ + count_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + count_; }
  size_t size() const { return static_cast<size_t>(count_); }

  /// With the growth policy, makes room for at least `n` and never shrinks. Without it, the capacity
  /// becomes exactly `n` and elements beyond it are cut off. Attached storage refuses both.
  bool SetCapacity(int64_t n, bool useGrowthPolicy = true);

  /// Cuts elements off, keeping their storage, or adds value-initialised ones.
  bool SetSize(int64_t n);

  /// Empties the array and keeps its storage.
  void Clear() { Truncate(0); }

  /// Empties the array and frees its storage, or lets go of attached storage.
  void RemoveAll();

  /// Starts afresh with `count` new elements. From now on the capacity grows by `growStep`; 0 doubles it.
  bool Reset(int32_t count, int32_t capacity, int32_t growStep);

  /// Turned off, SetSize and AppendSpace leave new plain elements for the caller to fill.
  void SetZeroFill(bool on) { zeroFill_ = on; }

  bool Append(const T& element) { return Emplace(element) != nullptr; }
  bool Append(T&& element) { return Emplace(std::move(element)) != nullptr; }

  /// Constructs an element at the end and answers it.
  template <typename... Args>
  T* Emplace(Args&&... args) {
    if (count_ == capacity_) [[unlikely]] {
      return GrowAndAppend(T(std::forward<Args>(args)...));
    }
    T* element = std::construct_at(end(), std::forward<Args>(args)...);
    ++count_;
    return element;
  }

  bool AppendN(const T* source, int64_t n);
  bool AppendN(std::span<const T> source) { return AppendN(source.data(), std::ssize(source)); }

  /// Adds `n` elements as SetSize does, and answers the first.
  T* AppendSpace(int64_t n) {
    const int32_t first = count_;
    return n >= 0 && n <= INT32_MAX && SetSize(first + n) ? data_ + first : nullptr;
  }

  /// Inserts before `index`, which is clamped to the array. Without a source the elements are new ones.
  bool InsertAt(int32_t index, const T* source, int32_t n);
  bool InsertAt(int32_t index, T element);

  /// Removes the part of [index, index + n) that exists. False only for a negative `n`.
  bool RemoveAt(int32_t index, int32_t n = 1);

  /// Removes the last element, moving it to `out` when given. False when there is none.
  bool Pop(T* out = nullptr) {
    if (IsEmpty()) return false;
    if (out) *out = std::move(Last());
    Truncate(count_ - 1);
    return true;
  }

  /// Replaces the elements with copies of `source`.
  bool CopyFrom(std::span<const T> source);

  /// Shows the caller's storage, which is never grown or freed. For plain elements only.
  bool Attach(T* buffer, int32_t count, int32_t capacity = 0);

  void Swap(DynArray& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(count_, other.count_);
    std::swap(capacity_, other.capacity_);
    std::swap(growStep_, other.growStep_);
    std::swap(external_, other.external_);
    std::swap(zeroFill_, other.zeroFill_);
  }

 private:
  bool MakeRoom(int64_t n) { return n <= capacity_ || SetCapacity(n); }
  bool Holds(const T* element) const {
    return std::less_equal<>()(begin(), element) && std::less<>()(element, end());
  }
  [[gnu::noinline]] T* GrowAndAppend(T element) {
    if (!SetCapacity(int64_t{count_} + 1)) return nullptr;
    return std::construct_at(data_ + count_++, std::move(element));
  }
  void Truncate(int32_t n);
  bool Reallocate(int32_t capacity);

  T* data_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  int32_t growStep_ = 0;
  bool external_ = false;
  bool zeroFill_ = true;
};

template <typename T>
bool DynArray<T>::SetCapacity(int64_t n, bool useGrowthPolicy) {
  if (n < 0 || n > INT32_MAX || external_) return false;
  if (useGrowthPolicy) {
    if (n <= capacity_) return true;
    const int64_t grown = int64_t{capacity_} + (growStep_ ? growStep_ : capacity_);
    n = std::clamp<int64_t>(grown, n, INT32_MAX);
  }
  if (n == capacity_) return true;
  if (n < count_) Truncate(static_cast<int32_t>(n));
  return Reallocate(static_cast<int32_t>(n));
}

template <typename T>
bool DynArray<T>::SetSize(int64_t n) {
  if (n < 0 || !MakeRoom(n)) return false;
  if (n <= count_) {
    Truncate(static_cast<int32_t>(n));
    return true;
  }
  if (zeroFill_) {
    std::uninitialized_value_construct(end(), data_ + n);
  } else if constexpr (!std::is_trivially_copyable_v<T>) {
    std::uninitialized_default_construct(end(), data_ + n);
  }
  count_ = static_cast<int32_t>(n);
  return true;
}

template <typename T>
void DynArray<T>::RemoveAll() {
  if (!data_ && !external_) return;
  Clear();
  if (!external_) Mem::Free(data_);
  data_ = nullptr;
  capacity_ = 0;
  external_ = false;
}

template <typename T>
bool DynArray<T>::Reset(int32_t count, int32_t capacity, int32_t growStep) {
  Clear();
  if (!MakeRoom(capacity)) return false;
  growStep_ = std::max(growStep, 0);
  return SetSize(count);
}

template <typename T>
bool DynArray<T>::AppendN(const T* source, int64_t n) {
  if (n < 0 || n > INT32_MAX) return false;
  if (count_ + n > capacity_) {
    const ptrdiff_t ownIndex = Holds(source) ? source - data_ : -1;
    if (!SetCapacity(count_ + n)) return false;
    if (ownIndex >= 0) source = data_ + ownIndex;
  }
  std::uninitialized_copy_n(source, n, end());
  count_ += static_cast<int32_t>(n);
  return true;
}

template <typename T>
bool DynArray<T>::InsertAt(int32_t index, const T* source, int32_t n) {
  if (n <= 0) return n == 0;
  const int32_t oldCount = count_;
  if (source ? !AppendN(source, n) : !AppendSpace(n)) return false;
  std::rotate(data_ + std::clamp(index, 0, oldCount), data_ + oldCount, end());
  return true;
}

template <typename T>
bool DynArray<T>::InsertAt(int32_t index, T element) {
  if (index >= count_ || IsEmpty()) return Append(std::move(element));
  if (!MakeRoom(int64_t{count_} + 1)) return false;
  T* const place = data_ + std::max(index, 0);
  std::construct_at(end(), std::move(Last()));
  std::move_backward(place, end() - 1, end());
  ++count_;
  *place = std::move(element);
  return true;
}

template <typename T>
bool DynArray<T>::RemoveAt(int32_t index, int32_t n) {
  if (n < 0) return false;
  T* const first = data_ + std::clamp(index, 0, count_);
  T* const last = data_ + std::clamp<int64_t>(int64_t{index} + n, 0, count_);
  if (first == last) return true;
  if constexpr (std::is_trivially_destructible_v<T>) {
    std::move(last, end(), first);
  } else {
    std::rotate(first, last, end());
  }
  Truncate(count_ - static_cast<int32_t>(last - first));
  return true;
}

template <typename T>
bool DynArray<T>::CopyFrom(std::span<const T> source) {
  const int64_t n = std::ssize(source);
  if (Holds(source.data())) {
    const auto first = static_cast<int32_t>(source.data() - data_);
    Truncate(first + static_cast<int32_t>(n));
    return RemoveAt(0, first);
  }
  if (!MakeRoom(n)) return false;
  Clear();
  return AppendN(source);
}

template <typename T>
bool DynArray<T>::Attach(T* buffer, int32_t count, int32_t capacity) {
  static_assert(std::is_trivially_copyable_v<T>);
  RemoveAll();
  if (count < 0) return false;
  data_ = buffer;
  count_ = count;
  capacity_ = std::max(count, capacity);
  external_ = true;
  return true;
}

template <typename T>
void DynArray<T>::Truncate(int32_t n) {
  if constexpr (std::is_trivially_destructible_v<T>) {
    count_ = n;
  } else {
    // An element leaves the array before it dies, since its destructor may look at the array.
    while (count_ > n) std::destroy_at(data_ + --count_);
  }
}

template <typename T>
bool DynArray<T>::Reallocate(int32_t capacity) {
  static_assert(alignof(T) <= alignof(std::max_align_t));
  const size_t bytes = Mem::ArraySize(capacity, sizeof(T));
  const bool inPlace = std::is_trivially_copyable_v<T> && data_ && capacity > 0;
  T* block = nullptr;
  if (capacity > 0) {
    block = static_cast<T*>(inPlace ? Mem::Realloc(data_, bytes) : Mem::Alloc(bytes));
    if (!block) return false;
  }
  if (!inPlace) {
    if (block) std::uninitialized_move(begin(), end(), block);
    std::destroy(begin(), end());
    Mem::Free(data_);
  }
  data_ = block;
  capacity_ = capacity;
  return true;
}

}  // namespace reelpane
