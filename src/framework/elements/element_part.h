#pragma once

#include "framework/host/element.h"

namespace reelpane {

/// Completes `Base`, an ObjectInterface, as a member of an element whose identity, count and reflection it
/// shares. The element reaches the part's own members through a Part row of its table.
template <typename Base>
class ElementPart final : public Base {
 public:
  explicit ElementPart(ElementInterface& owner) : owner_(owner) {}

  Result QueryInterface(const Guid& id, void** out) override { return owner_.QueryInterface(id, out); }
  uint32_t AddRef() override { return owner_.AddRef(); }
  uint32_t Release() override { return owner_.Release(); }
  bool Dispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) override {
    return owner_.Dispatch(out, selector, argument, flags);
  }

 private:
  ElementInterface& owner_;
};

}  // namespace reelpane
