#pragma once

#include <cstdint>

#include "foundation/ref_ptr.h"
#include "player/core/object_pool.h"

namespace reelpane {

/// Owns one reference to an object of the player, or is null.
template <typename T>
using CountedPtr = RefPtr<T>;

/// The base of everything that the player counts references to. An object is born with a count of 0,
/// and the Release that brings it back there deletes it. Counts are not guarded against other threads.
class RefCounted {
 public:
  RefCounted() = default;
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;
  virtual ~RefCounted();

  /// Both answer the new count.
  int32_t AddRef() { return ++count_; }
  int32_t Release() { return --count_ > 0 ? count_ : Destroy(); }
  int32_t GetRefCount() const { return count_; }
  /// What the weak pointers to this object read, or null; good only for prefetching.
  const void* GetWeakTarget() const { return anchor_.Get(); }

 private:
  template <typename T>
  friend class WeakPtr;

  /// What the weak pointers to one object share. It outlives the object while any of them does.
  struct Anchor {
    static ObjectPool& Pool();
    static void* operator new(size_t size) { return Pool().Allocate(size); }
    static void operator delete(void* anchor, size_t size) { Pool().Free(anchor, size); }

    void AddRef() { ++count; }
    void Release() {
      if (--count == 0) Free();
    }
    /// Frees the anchor when its last holder lets go: out of line, as most do not.
    [[gnu::noinline]] void Free();

    RefCounted* object;
    int32_t count = 0;
  };

  Anchor* GetAnchor();
  int32_t Destroy();

  RefPtr<Anchor> anchor_;
  int32_t count_ = 0;
};

/// Names a counted object without keeping it alive, and reads null from the moment that it dies.
template <typename T>
class WeakPtr {
 public:
  WeakPtr() = default;
  WeakPtr(T* object) : anchor_(object ? object->RefCounted::GetAnchor() : nullptr) {}

  T* Get() const { return anchor_ ? static_cast<T*>(anchor_->object) : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return anchor_ && anchor_->object; }

 private:
  RefPtr<RefCounted::Anchor> anchor_;
};

/// A new object with its first reference.
template <typename T, typename... Arguments>
CountedPtr<T> MakeCounted(Arguments&&... arguments) {
  return CountedPtr<T>(new T(std::forward<Arguments>(arguments)...));
}

}  // namespace reelpane
