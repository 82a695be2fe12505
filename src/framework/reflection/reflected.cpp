#include "framework/reflection/reflected.h"

#include "framework/reflection/class_part.h"

namespace reelpane {

Reflected::Reflected() = default;
Reflected::~Reflected() = default;

bool Reflected::ClassDispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) {
  return MostDerivedPart().Dispatch(out, selector, argument, flags);
}

ObjectInfo& Reflected::OwnObjectInfo() { return MostDerivedPart(); }

ObjectInfo* Reflected::ObjectInfoAs(const ClassInfo& level) { return MostDerivedPart().Find(level); }

ClassPart& Reflected::MostDerivedPart() {
  if (!classPart_) classPart_ = std::make_unique<ClassPart>(*this, Reflect(), nullptr);
  return *classPart_;
}

}  // namespace reelpane
