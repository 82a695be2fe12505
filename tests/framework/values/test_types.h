#pragma once

#include "framework/com/object_interface.h"
#include "framework/values/variant.h"

namespace reelpane {

/// Types that only another module would describe.
inline constinit ValueType foreignVariantType("vari"_cc, sizeof(Variant));
inline constinit ValueType foreignReferenceType("varp"_cc, sizeof(TypedRef));
inline constinit ValueType foreignVoidType("void"_cc, 0);
inline constinit ValueType oversizedType("huge"_cc, Variant::kCapacity + 1);

/// An object with one interface and no reflection.
struct PlainObject : ObjectInterface {
  IUnknown* FindInterface(const Guid& id) { return FindFace<ObjectInterface>(this, id); }
  bool Dispatch(void*, FourCC, uintptr_t, uint32_t) override { return false; }
};

inline uint32_t ReferencesTo(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

}  // namespace reelpane
