#include "framework/reflection/element_property.h"

#include <string>

#include "framework/host/element.h"

namespace reelpane {
namespace {

/// How many of a member's flags an element property has.
constexpr int kAccessFlagCount = 4;

class ElementPropertyAccessor : public ElementPropertyMember {
 public:
  ElementPropertyAccessor(FourCC id, ElementInterface* element, const char* name)
      : id_(id), element_(element), name_(TextView(name)) {}

  IUnknown* FindInterface(const Guid& id) {
    return FindFace<PropertyMemberInterface, ElementPropertyMember>(this, id);
  }

  const char* GetName() override { return name_.c_str(); }
  uint32_t GetId() override { return id_; }
  TypeDescriptor* GetType() override { return opaqueType_.Resolve(); }
  ElementInterface* GetElement() override { return element_.Get(); }

  uint32_t GetFlags() override {
    uint32_t flags = 0;
    for (int bit = 0; bit < kAccessFlagCount; ++bit) {
      const auto mask = static_cast<uint8_t>(1 << bit);
      if (element_->PropertyFlags(id_, mask)) flags |= mask;
    }
    return flags;
  }

  bool SetValue(ObjectInfo*, const void* source) override {
    TypeDescriptor* type = GetType();
    if (!IsTextCode(type->TypeCode())) return element_->SetProperty(id_, source, type->Size());
    const auto& text = *static_cast<const String*>(source);
    if (text.IsEmpty()) return element_->SetProperty(id_, nullptr, 0);
    return element_->SetProperty(id_, text.Text(), text.Length() + 1);
  }

  bool GetValue(ObjectInfo*, void* destination) override {
    TypeDescriptor* type = GetType();
    if (IsTextCode(type->TypeCode())) return GetText(*static_cast<String*>(destination));
    // The element takes the destination for raw bytes, and would not release an interface in it.
    if (type->TypeCode() == "unkn"_cc) InterfaceType::Hold(nullptr, destination);
    return element_->GetProperty(id_, destination, type->Size());
  }

 private:
  bool GetText(String& destination) {
    String buffer;
    const uint32_t size = element_->PropertySize(id_, 0);
    if (size > 0 && !(buffer.Fill(' ', size, 0) && element_->GetProperty(id_, buffer.Buffer(), size))) {
      return false;
    }
    return destination.Assign(buffer.Text());
  }

  FourCC id_;
  RefPtr<ElementInterface> element_;
  std::string name_;
  OpaqueType opaqueType_{*this, [this] { return element_->PropertyType(id_); }};
};

/// For a type whose values own something: the buffer's bytes must not be taken for an old value.
bool MoveValueInto(void* buffer, const PropertyRef& property, TypeDescriptor* type) {
  PointerType pointer(type);
  Variant value;
  return value.Construct(type) && property.GetValue({value.Value(), &pointer}) &&
         value.MoveTo({type->Construct(buffer), &pointer});
}

}  // namespace

RefPtr<ElementPropertyMember> CreateElementPropertyAccessor(FourCC id, ElementInterface* element,
                                                            const char* name) {
  if (!element) return nullptr;
  return MakeComObject<ElementPropertyAccessor>(id, element, name);
}

PropertyRef BindElementProperty(ObjectInfo* object, FourCC id) {
  if (!object) return {};
  if (PropertyRef reflected = FindPropertyRefById(object, id)) return reflected;
  auto* element =
      QueryInterfaceNoRef<ElementInterface>(object->GetOwnerUnknown(), ElementInterface::kSceneObjectId);
  if (!element || !element->HasProperty(id, 0)) return {};
  return {CreateElementPropertyAccessor(id, element, FourCCName(id).data()), object};
}

bool GetPropertyBytes(const PropertyRef& property, void* buffer, uint32_t size) {
  TypeDescriptor* type = property.Type();
  if (!type || !buffer || size == 0) return false;
  const FourCC code = type->TypeCode();
  if (IsTextCode(code)) {
    String text;
    return property.GetValue(&text) && text.CopyTo(static_cast<char*>(buffer), size);
  }
  if (size != type->Size()) return false;
  if (code == "unkn"_cc) return MoveValueInto(buffer, property, TypeOf<IUnknown*>());
  if (code == "Ary_"_cc) return MoveValueInto(buffer, property, type);
  PointerType pointer(type);
  return property.GetValue({buffer, &pointer});
}

bool SetPropertyBytes(const PropertyRef& property, const void* buffer, uint32_t size) {
  TypeDescriptor* type = property.Type();
  if (!type) return false;
  if (IsTextCode(type->TypeCode())) {
    const char* characters = buffer ? static_cast<const char*>(buffer) : "";
    String text;
    return text.Assign(std::string_view(characters, strnlen(characters, size))) &&
           property.SetValue({&text, type});
  }
  if (!buffer || size != type->Size()) return false;
  if (type->TypeCode() == "unkn"_cc) return property.SetValue(LoadValue<IUnknown*>(buffer));
  return property.SetValue({buffer, type});
}

uint32_t PropertyByteSize(const PropertyRef& property) {
  TypeDescriptor* type = property.Type();
  if (!type) return 0;
  if (!IsTextCode(type->TypeCode())) return type->Size();
  String text;
  return property.GetValue(&text) ? text.Length() + 1 : 0;
}

}  // namespace reelpane
