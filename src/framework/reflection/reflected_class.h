#pragma once

#include "framework/reflection/bound_calls.h"
#include "framework/reflection/class_definition.h"

// How to declare a reflected class. The root of a family derives from Reflected and connects it:
//
//     class Fixture : public ObjectInterface, public Reflected {
//      public:
//       bool Dispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) override {
//         return ClassDispatch(out, selector, argument, flags);
//       }
//       IUnknown* OwnerFace() override { return this; }
//       ClassBinding Reflect() override;
//     };
//
// A derived class needs only its own public `ClassBinding Reflect() override`, or nothing at all when it
// adds no members. The table is read once, on the first request to any object of the class:
//
//     ClassBinding Lamp::Reflect() {
//       using namespace reflect;
//       static const ClassInfoHolder kClass(this, "Lamp",
//           Base<Fixture>(),
//           Part("Dimmer", &Lamp::dimmer_),
//           Field("Lit", &Lamp::lit_),
//           Accessor("Watts", &Lamp::watts_, &Lamp::SetWatts),
//           Property("Colour", &Lamp::GetColour, &Lamp::SetColour),
//           Property("Serial", [](Lamp& lamp) { return lamp.plate_.serial; }),
//           Relation("Bulbs", &Lamp::bulbs_),
//           Method("Blink", &Lamp::Blink));
//       return kClass.Bind(this);
//     }
//
// Types are taken from the fields and functions; TypeOf lists those that are possible. A lambda that takes
// the object first will do wherever a pointer to a member does. Virtual functions reach their overrides.
// Names must outlive the module's objects, as literals do.

namespace reelpane {

/// The static that keeps the ClassInfo of one class.
class ClassInfoHolder {
 public:
  /// `first` is the object whose request caused the registration.
  template <typename Owner, typename... Rows>
  ClassInfoHolder([[maybe_unused]] Owner* first, const char* name, const Rows&... rows) {
    ClassDefinition definition{name, [](void* owner) -> Reflected& { return bound_calls::As<Owner>(owner); }};
    (rows(*first, definition), ...);
    RegisterClass(std::move(definition));
  }
  ClassInfoHolder(const ClassInfoHolder&) = delete;
  ~ClassInfoHolder();

  /// `object` is the `this` of the class that the holder was made for.
  ClassBinding Bind(void* object) const { return {classInfo_, object}; }

 private:
  void RegisterClass(ClassDefinition definition);

  ClassInfo* classInfo_ = nullptr;
};

/// The rows of a class's table.
namespace reflect {

/// Makes the members of the base class `Class` reachable, after the class's own.
template <typename Class>
auto Base() {
  return []<typename Owner>(Owner& first, ClassDefinition& definition) {
    definition.bases.push_back({first.Class::Reflect().classInfo, [](void* owner) {
                                  return bound_calls::As<Owner>(owner).Class::Reflect().object;
                                }});
  };
}

/// A member object, itself Reflected, whose members count as the owner's.
template <typename Member>
auto Part(const char* name, Member part) {
  return [=]<typename Owner>(Owner&, ClassDefinition& definition) {
    definition.parts.push_back({.name = name, .embedded = [part](void* owner) -> Reflected& {
                                  return std::invoke(part, bound_calls::As<Owner>(owner));
                                }});
  };
}

/// The same for whatever object a RefPtr field holds at the time, if it has an ObjectInterface.
template <typename Member>
auto ReferencedPart(const char* name, Member pointer) {
  return [=]<typename Owner>(Owner&, ClassDefinition& definition) {
    definition.parts.push_back({.name = name, .referenced = [pointer](void* owner) -> IUnknown* {
                                  return std::invoke(pointer, bound_calls::As<Owner>(owner)).Get();
                                }});
  };
}

/// Is offered the requests that reflection does not answer itself:
/// `bool (void* out, FourCC selector, uintptr_t argument, uint32_t flags)`.
template <typename Function>
auto Handler(Function handler) {
  return [=]<typename Owner>(Owner&, ClassDefinition& definition) {
    definition.handlers.push_back([handler](void* owner, auto... request) -> bool {
      return std::invoke(handler, bound_calls::As<Owner>(owner), request...);
    });
  };
}

/// A data field that is read and written directly.
template <typename Class, typename Value>
auto Field(const char* name, Value Class::*field, uint32_t id = kNewMemberId) {
  return [=]<typename Owner>(Owner&, ClassDefinition& definition) {
    auto locate = [field](void* owner) { return &(bound_calls::As<Owner>(owner).*field); };
    definition.properties.push_back(CreateFieldMember(name, TypeOf<Value>(), locate, id));
  };
}

/// A data field that is read directly and written through `setter`.
template <typename Class, typename Value, typename Setter>
auto Accessor(const char* name, Value Class::*field, Setter setter) {
  return [=]<typename Owner>(Owner&, ClassDefinition& definition) {
    auto locate = [field](void* owner) { return &(bound_calls::As<Owner>(owner).*field); };
    definition.properties.push_back(
        CreateAccessorMember(name, TypeOf<Value>(), locate, bound_calls::BindSetter<Owner, Value>(setter)));
  };
}

/// A value of type T behind two functions; read-only without a setter. The getter is `T ()`, `bool (T&)` or
/// `bool (T*)`, the setter `bool (T)`, `bool (const T&)` or `bool (const T*)`; void may stand for bool.
template <typename Getter, typename Setter = std::nullptr_t>
auto Property(const char* name, Getter getter, Setter setter = nullptr, uint32_t id = kNewMemberId) {
  return [=]<typename Owner>(Owner&, ClassDefinition& definition) {
    using Value = bound_calls::GetterValue<Getter>;
    definition.properties.push_back(CreatePropertyMember(name, TypeOf<Value>(),
                                                         bound_calls::BindGetter<Owner, Value>(getter),
                                                         bound_calls::BindSetter<Owner, Value>(setter), id));
  };
}

/// A list: a member object that derives from CollectionOf.
template <typename Member>
auto Relation(const char* name, Member collection) {
  return [=]<typename Owner>(Owner&, ClassDefinition& definition) {
    using Item = typename std::remove_reference_t<std::invoke_result_t<Member, Owner&>>::Item;
    auto locate = [collection](void* owner) -> RelationCollection& {
      return std::invoke(collection, bound_calls::As<Owner>(owner));
    };
    definition.properties.push_back(CreateRelationMember(name, TypeOf<Item>(), locate));
  };
}

/// A function with a result and up to four parameters. An interface parameter is a borrowed pointer.
template <typename Function>
auto Method(const char* name, Function function) {
  return [=]<typename Owner>(Owner&, ClassDefinition& definition) {
    constexpr auto kParameters = std::make_index_sequence<bound_calls::ShapeOf<Function>::kCount>();
    definition.methods.push_back(bound_calls::BindMethod<Owner>(name, function, kParameters));
  };
}

}  // namespace reflect
}  // namespace reelpane
