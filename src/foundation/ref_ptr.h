#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

namespace reelpane {

/// Owns one reference to an object that has AddRef and Release, or is null.
template <typename T>
class RefPtr {
 public:
  constexpr RefPtr() = default;
  constexpr RefPtr(std::nullptr_t) {}
  /// Takes a reference of its own; see Adopt for a pointer that already carries one.
  RefPtr(T* object) : object_(object) {
    if (object_) object_->AddRef();
  }
  RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
  RefPtr(RefPtr&& other) noexcept : object_(other.Detach()) {}
  template <typename U>
  requires std::convertible_to<U*, T*> RefPtr(RefPtr<U> other) : object_(other.Detach()) {}
  ~RefPtr() { Release(); }

  /// The new reference is stored before the old one is dropped, so the old object may own the new one.
  RefPtr& operator=(RefPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  /// Takes over the reference that `object` carries.
  static RefPtr Adopt(T* object) {
    RefPtr owner;
    owner.object_ = object;
    return owner;
  }

  /// Holds `object`, with a new reference or with the one that it carries.
  void Assign(T* object, bool addRef = true) { *this = addRef ? RefPtr(object) : Adopt(object); }

  /// Drops the reference. The cell is already null when the object's destructor runs.
  void Release() {
    if (T* object = Detach()) object->Release();
  }

  /// Hands the reference to the caller.
  [[nodiscard]] T* Detach() { return std::exchange(object_, nullptr); }

  /// Empties the cell and offers it to a call that stores an owned pointer.
  T** Receive() {
    Release();
    return &object_;
  }

  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.object_ == b.object_; }
  friend bool operator==(const RefPtr& a, const T* b) { return a.object_ == b; }

 private:
  T* object_ = nullptr;
};

}  // namespace reelpane
