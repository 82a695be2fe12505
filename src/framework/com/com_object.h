#pragma once

#include <atomic>
#include <new>
#include <utility>

#include "framework/com/module.h"
#include "framework/com/query.h"

namespace reelpane {

/// A reference count that moves the module lock with it.
class ModuleRefCount {
 public:
  uint32_t Get() const { return count_; }
  uint32_t Increment() {
    ModuleLock::Lock();
    return ++count_;
  }
  uint32_t Decrement() {
    ModuleLock::Unlock();
    return --count_;
  }

 private:
  std::atomic<uint32_t> count_ = 0;
};

/// The face that an object answers IUnknown with, whichever of its faces is asked.
class OuterUnknown : public IUnknown {};

/// Completes `Base`, a class with any number of interfaces, with the reference count and QueryInterface.
/// `Base` supplies its id table, which adds no reference:
///
///     IUnknown* FindInterface(const Guid& id) { return FindFace<Readable, Seekable>(this, id); }
template <typename Base>
class ComObject final : public Base, public OuterUnknown {
 public:
  template <typename... Arguments>
  explicit ComObject(Arguments&&... arguments) : Base(std::forward<Arguments>(arguments)...) {}

  Result QueryInterface(const Guid& id, void** out) override {
    return QueryInThreeSteps(static_cast<OuterUnknown*>(this), id, out,
                             [this](const Guid& wanted) { return Base::FindInterface(wanted); });
  }
  uint32_t AddRef() override { return count_.Increment(); }
  uint32_t Release() override {
    const uint32_t count = count_.Decrement();
    if (count == 0) delete this;
    return count;
  }

 private:
  ModuleRefCount count_;
};

/// A new `Base` with its first reference, or null when memory is short.
template <typename Base, typename... Arguments>
RefPtr<ComObject<Base>> MakeComObject(Arguments&&... arguments) {
  return new (std::nothrow) ComObject<Base>(std::forward<Arguments>(arguments)...);
}

/// The body of a creator function: makes an `Object` and hands out its `Face` with the first reference.
template <typename Object, typename Face, typename Out>
Result CreateInstance(Out** out) {
  if (!out) return kErrNullOutput;
  auto* object = new (std::nothrow) Object;
  if (!object) return kErrOutOfMemory;
  object->AddRef();
  *out = static_cast<Face*>(object);
  return kOk;
}

}  // namespace reelpane
