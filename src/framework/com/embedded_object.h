#pragma once

#include "framework/com/com_object.h"

namespace reelpane {

/// Gives `Interface` its QueryInterface and count for an object that is static or part of another:
/// references to it move the module lock, but never free it.
template <typename Interface>
class EmbeddedObject : public Interface {
 public:
  Result QueryInterface(const Guid& id, void** out) override {
    return QueryInThreeSteps(this, id, out, [this](const Guid& wanted) { return FindInterface(wanted); });
  }
  uint32_t AddRef() override { return count_.Increment(); }
  uint32_t Release() override { return count_.Decrement(); }

 protected:
  /// The object's own id table; adds no reference.
  virtual IUnknown* FindInterface(const Guid&) { return nullptr; }

 private:
  ModuleRefCount count_;
};

}  // namespace reelpane
