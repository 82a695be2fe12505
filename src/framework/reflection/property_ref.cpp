#include "framework/reflection/property_ref.h"

#include <array>

#include "framework/reflection/class_registry.h"
#include "framework/values/converted_value.h"

namespace reelpane {
namespace {

/// Gives `write` the value as a `type`.
bool WriteAs(TypeDescriptor* type, TypedRef value, auto write) {
  ConvertedValue temporary;
  const void* converted = temporary.Convert(value, type);
  return converted && write(converted);
}

/// Has `read` fill a value of `type`, and brings that to the output.
bool ReadAs(TypeDescriptor* type, OutputRef output, auto read) {
  if (!output.destination) return false;
  TypeDescriptor* wanted = output.pointerType;
  const Conversion conversion = ClassifyConversion(type, &wanted);
  if (conversion == Conversion::kDirect) return read(output.destination);
  Variant temporary;
  return conversion == Conversion::kConverted && temporary.Construct(type) && read(temporary.Value()) &&
         ConvertByConverters(temporary.Value(), type, output.destination, wanted);
}

RelationMemberInterface* AsRelation(const PropertyRef& property) {
  return QueryInterfaceNoRef<RelationMemberInterface>(property.member.Get());
}

TypeDescriptor* ElementTypeOf(RelationMemberInterface& relation) { return relation.GetType()->ElementType(); }

/// The temporaries of one argument of a call.
class MethodArgument {
 public:
  /// Null when `value` cannot be passed as a `type`.
  void* Prepare(TypedRef value, TypeDescriptor* type) {
    if (IsCString(type) && !IsTypeAssignable(value.type, type)) {
      value = {text_.Convert(value, TypeOf<String>()), TypeOf<String>()};
    }
    return const_cast<void*>(value_.Convert(value, type));
  }

 private:
  ConvertedValue text_;  ///< Any value that has a text form can be passed as a C string.
  ConvertedValue value_;
};

/// The arguments, the result, and the null that ends a variadic block.
using ArgumentBlock = std::array<void*, MethodRef::kMaxArguments + 2>;

bool InvokeFixed(const MethodRef& method, std::span<const TypedRef> arguments, void* result) {
  MethodSignature* signature = method.member->GetSignature();
  const uint32_t count = signature->ParamCount();
  if (arguments.size() < count) return false;

  std::array<MethodArgument, MethodRef::kMaxArguments> temporaries;
  ArgumentBlock block{};
  for (uint32_t i = 0; i < count; ++i) {
    block[i] = temporaries[i].Prepare(arguments[i], signature->ParamType(i));
    if (!block[i]) return false;
  }
  block[count] = result;
  return method.member->Invoke(method.owner, block.data());
}

bool InvokeVariadic(const MethodRef& method, std::span<const TypedRef> arguments, void* result) {
  ArgumentBlock block{};
  for (size_t i = 0; i < arguments.size(); ++i) block[i] = const_cast<TypedRef*>(&arguments[i]);
  TypedRef resultRef(result, nullptr);
  block[arguments.size()] = &resultRef;
  return method.member->Invoke(method.owner, block.data());
}

template <typename Ref, typename Key>
Ref Lookup(ObjectInfo* object, bool (MemberQuery::*find)(MemberSink&, Key), Key key) {
  StackMemberSink<Ref> sink;
  if (MemberQuery* query = object ? object->GetMemberQuery() : nullptr) (query->*find)(sink, key);
  return sink.Take();
}

bool ChangeDynamicProperties(ObjectInfo* object, auto change) {
  return object && object->GetClassLock().Write([&] { return change(object->GetDynamicProperties()); });
}

}  // namespace

bool PropertyRef::SetValue(TypedRef value) const {
  return WriteAs(Type(), value, [this](const void* source) { return member->SetValue(owner, source); });
}

bool PropertyRef::GetValue(OutputRef output) const {
  return ReadAs(Type(), output, [this](void* destination) { return member->GetValue(owner, destination); });
}

uint32_t PropertyRef::Count() const {
  RelationMemberInterface* relation = AsRelation(*this);
  return relation ? relation->Count(owner) : 0;
}

bool PropertyRef::SetCount(uint32_t count) const {
  RelationMemberInterface* relation = AsRelation(*this);
  return relation && relation->SetCount(owner, count);
}

ElementRef PropertyRef::At(uint32_t index) const { return {index, AsRelation(*this), owner}; }

bool PropertyRef::InsertAt(TypedRef value, uint32_t index) const {
  RelationMemberInterface* relation = AsRelation(*this);
  return relation && index <= relation->Count(owner) &&
         WriteAs(ElementTypeOf(*relation), value,
                 [&](const void* source) { return relation->InsertAt(owner, source, index); });
}

bool ElementRef::SetValue(TypedRef value) const {
  if (!member) return false;
  if (index >= member->Count(owner)) return PropertyRef{member, owner}.InsertAt(value, index);
  return WriteAs(ElementTypeOf(*member), value,
                 [this](const void* source) { return member->SetAt(owner, source, index); });
}

bool ElementRef::GetValue(OutputRef output) const {
  return member && index < member->Count(owner) &&
         ReadAs(ElementTypeOf(*member), output,
                [this](void* destination) { return member->GetAt(owner, destination, index); });
}

Variant MethodRef::Invoke(std::span<const TypedRef> arguments) const {
  Variant result;
  if (!member || arguments.size() > kMaxArguments) return result;
  MethodSignature* signature = member->GetSignature();
  const auto invoke = signature->ParamCount() == MethodSignature::kVariadic ? InvokeVariadic : InvokeFixed;
  if (result.Construct(signature->ResultType()) && !invoke(*this, arguments, result.Value())) {
    result.Destroy();
  }
  return result;
}

MethodRef FindMethodRef(ObjectInfo* object, const char* name) {
  return Lookup<MethodRef>(object, &MemberQuery::FindMethod, name);
}

PropertyRef FindPropertyRef(ObjectInfo* object, const char* name) {
  return Lookup<PropertyRef>(object, &MemberQuery::FindProperty, name);
}

PropertyRef FindPropertyRefById(ObjectInfo* object, uint32_t id) {
  return Lookup<PropertyRef>(object, &MemberQuery::FindPropertyById, id);
}

PropertyRef PropertyRefAt(ObjectInfo* object, uint32_t index) {
  return Lookup<PropertyRef>(object, &MemberQuery::PropertyAt, index);
}

uint32_t PropertyCountOf(ObjectInfo* object) {
  MemberQuery* query = object ? object->GetMemberQuery() : nullptr;
  return query ? query->PropertyCount() : 0;
}

bool AddDynamicProperty(ObjectInfo* object, PropertyMemberInterface* member) {
  return ChangeDynamicProperties(object, [member](DynamicPropertyList& list) { return list.Add(member); });
}

bool RemoveDynamicProperty(ObjectInfo* object, const char* name) {
  return ChangeDynamicProperties(object, [name](DynamicPropertyList& list) { return list.Remove(name); });
}

bool ClearDynamicProperties(ObjectInfo* object) {
  return ChangeDynamicProperties(object, [](DynamicPropertyList& list) {
    for (uint32_t count = list.Count(); count > 0; --count) list.RemoveAt(count - 1);
    return true;
  });
}

}  // namespace reelpane
