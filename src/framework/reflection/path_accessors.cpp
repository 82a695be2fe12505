#include "framework/reflection/path_accessors.h"

#include <string>

#include "foundation/numeric.h"
#include "framework/values/field_accessor.h"

namespace reelpane {
namespace {

/// A field whose name would be longer has none.
constexpr size_t kMaxFieldNameLength = 63;

class ElementAccessor : public PropertyMemberInterface {
 public:
  explicit ElementAccessor(ElementRef element) : element_(std::move(element)) {}

  IUnknown* FindInterface(const Guid& id) { return FindFace<PropertyMemberInterface>(this, id); }

  const char* GetName() override { return ""; }
  uint32_t GetId() override { return 0; }
  TypeDescriptor* GetType() override { return element_.member->GetType()->ElementType(); }
  uint32_t GetFlags() override { return 0; }
  bool SetValue(ObjectInfo*, const void* source) override { return element_.SetValue({source, GetType()}); }
  bool GetValue(ObjectInfo*, void* destination) override {
    PointerType pointer(GetType());
    return element_.GetValue({destination, &pointer});
  }

 private:
  ElementRef element_;
};

/// A member that is computed from another property.
class DerivedAccessor : public PropertyMemberInterface {
 public:
  DerivedAccessor(PropertyRef parent, std::string name)
      : parent_(std::move(parent)), name_(std::move(name)) {}

  IUnknown* FindInterface(const Guid&) { return nullptr; }

  const char* GetName() override { return name_.c_str(); }
  uint32_t GetId() override { return 0; }
  uint32_t GetFlags() override { return 0; }

 protected:
  const PropertyRef& Parent() const { return parent_; }

 private:
  PropertyRef parent_;
  std::string name_;
};

class CountAccessor : public DerivedAccessor {
 public:
  using DerivedAccessor::DerivedAccessor;

  TypeDescriptor* GetType() override { return TypeOf<float>(); }
  bool SetValue(ObjectInfo*, const void* source) override {
    const double count = LoadValue<float>(source);
    return count >= 0 && count <= UINT32_MAX && Parent().SetCount(TruncTo<uint32_t>(count));
  }
  bool GetValue(ObjectInfo*, void* destination) override {
    if (!Query<RelationMemberInterface>(Parent().member.Get())) return false;
    StoreValue(static_cast<float>(Parent().Count()), destination);
    return true;
  }
};

class FieldPathAccessor : public DerivedAccessor {
 public:
  FieldPathAccessor(PropertyRef parent, std::string name, FieldAccessor* fields, FieldId field)
      : DerivedAccessor(std::move(parent), std::move(name)), fields_(fields), field_(field) {}

  TypeDescriptor* GetType() override { return fields_->FieldType(field_); }
  bool SetValue(ObjectInfo*, const void* source) override {
    Variant whole;
    return ReadParent(whole) && fields_->SetField(source, whole.Value(), whole.Type(), field_) &&
           Parent().SetValue(whole.Ref());
  }
  bool GetValue(ObjectInfo*, void* destination) override {
    Variant whole;
    return ReadParent(whole) && fields_->GetField(whole.Value(), whole.Type(), destination, field_);
  }

 private:
  bool ReadParent(Variant& whole) const {
    PointerType pointer(Parent().Type());
    return whole.Construct(pointer.ElementType()) && Parent().GetValue({whole.Value(), &pointer});
  }

  FieldAccessor* fields_;
  FieldId field_;
};

FieldAccessor* FieldAccessorOf(TypeDescriptor* type) {
  FieldAccessor* own = type ? type->GetFieldAccessor() : nullptr;
  return own ? own : FieldAccessor::Instance();
}

}  // namespace

RefPtr<PropertyMemberInterface> CreateElementAccessor(const PropertyRef& relation, uint32_t index) {
  ElementRef element = relation.At(index);
  if (!element.member) return nullptr;
  return MakeComObject<ElementAccessor>(std::move(element));
}

RefPtr<PropertyMemberInterface> CreateFieldPathAccessor(const PropertyRef& parent,
                                                        std::string_view parentName, std::string_view field) {
  if (!parent) return nullptr;
  std::string name = std::string(parentName).append(".").append(field);
  if (name.size() > kMaxFieldNameLength) name.clear();

  FieldAccessor* fields = FieldAccessorOf(parent.Type());
  auto bind = [&](std::string_view step) -> RefPtr<PropertyMemberInterface> {
    const FieldId id = fields->FieldIdFromName(std::string(step).c_str());
    if (id == FieldId::kNone) return nullptr;
    return MakeComObject<FieldPathAccessor>(parent, name, fields, id);
  };

  if (RefPtr<PropertyMemberInterface> whole = bind(field)) return whole;
  if (field == "count") return MakeComObject<CountAccessor>(parent, name);
  const size_t dot = field.find('.');
  if (dot == field.npos) return nullptr;
  return CreateFieldPathAccessor({bind(field.substr(0, dot))}, parentName, field.substr(dot + 1));
}

}  // namespace reelpane
