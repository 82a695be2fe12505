#pragma once

#include "framework/com/com_object.h"

namespace reelpane {

/// ComObject for an element: the last Release shuts it down, while it is still whole, before destroying it.
template <typename Base>
class ElementObject final : public Base, public OuterUnknown {
 public:
  template <typename... Arguments>
  explicit ElementObject(Arguments&&... arguments) : Base(std::forward<Arguments>(arguments)...) {}

  Result QueryInterface(const Guid& id, void** out) override {
    return QueryInThreeSteps(static_cast<OuterUnknown*>(this), id, out,
                             [this](const Guid& wanted) { return Base::FindInterface(wanted); });
  }
  uint32_t AddRef() override { return count_.Increment(); }
  uint32_t Release() override {
    if (count_.Get() == 1) Base::Shutdown();
    const uint32_t count = count_.Decrement();
    if (count == 0) delete this;
    return count;
  }
  uint32_t GetRefCount() override { return count_.Get(); }

 private:
  ModuleRefCount count_;
};

/// A new `Base` with its first reference, or null when memory is short.
template <typename Base, typename... Arguments>
RefPtr<ElementObject<Base>> MakeElement(Arguments&&... arguments) {
  return new (std::nothrow) ElementObject<Base>(std::forward<Arguments>(arguments)...);
}

}  // namespace reelpane
