#pragma once

#include "component/zoom/zoom_anim_properties.h"

namespace reelpane {

/// The zoom and pan as a part of a view, whose identity, count and reflection it shares.
class ZoomController final : public ZoomAnimProperties {
 public:
  explicit ZoomController(ElementInterface& owner) : owner_(owner) {}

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
