#pragma once

#include "framework/com/com_object.h"

namespace reelpane {

/// Gives `Interface` its QueryInterface and count for an object that is static or part of another:
/// references to it move the module lock, but never free it. It answers `kIds` with its one face.
template <typename Interface, const Guid&... kIds>
class EmbeddedObject : public Interface {
 public:
  Result QueryInterface(const Guid& id, void** out) override {
    return QueryInThreeSteps(this, id, out, [this]([[maybe_unused]] const Guid& wanted) {
      return ((wanted == kIds) || ...) ? this : nullptr;
    });
  }
  uint32_t AddRef() override { return count_.Increment(); }
  uint32_t Release() override { return count_.Decrement(); }

 private:
  ModuleRefCount count_;
};

}  // namespace reelpane
