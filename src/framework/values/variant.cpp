#include "framework/values/variant.h"

namespace reelpane {

bool Variant::Construct(TypeDescriptor* type) {
  Destroy();
  if (!type || type->Size() > kCapacity) return false;
  type->Construct(value_);
  type_ = type;
  return true;
}

bool Variant::Assign(const void* value, TypeDescriptor* type) {
  // Copied aside first, because `value` may be the one that is held.
  Variant copy;
  const bool copied = !type || (copy.Construct(type) && type->Copy(value, copy.value_));
  Move(copy);
  return copied;
}

void Variant::Move(Variant& source) {
  if (&source == this) return;
  Destroy();
  type_ = std::exchange(source.type_, nullptr);
  if (type_) std::memcpy(value_, source.value_, type_->Size());
}

bool Variant::MoveTo(OutputRef output) {
  if (!output.destination) return false;
  TypeDescriptor* wanted = output.pointerType;
  switch (ClassifyConversion(type_, &wanted)) {
    case Conversion::kDirect:
      wanted->Destroy(output.destination);
      std::memcpy(output.destination, value_, type_->Size());
      type_ = nullptr;
      return true;
    case Conversion::kConverted:
      return ConvertByConverters(value_, type_, output.destination, wanted);
    case Conversion::kImpossible:
      break;
  }
  return false;
}

void Variant::Destroy() {
  if (TypeDescriptor* type = std::exchange(type_, nullptr)) type->Destroy(value_);
}

}  // namespace reelpane
