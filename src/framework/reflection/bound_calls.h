#pragma once

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "framework/reflection/member_factories.h"
#include "framework/values/builtin_types.h"

// Wraps typed getters, setters and methods so that members can call them with untyped storage.

namespace reelpane::bound_calls {

template <typename R, typename... P>
struct Shape {
  using Result = std::remove_cvref_t<R>;
  using Parameters = std::tuple<std::remove_cvref_t<P>...>;
  static constexpr size_t kCount = sizeof...(P);
};

template <typename Function>
struct WithoutOwner;
template <typename R, typename Owner, typename... P>
struct WithoutOwner<std::function<R(Owner, P...)>> : Shape<R, P...> {};

/// The result and the parameters of a member function, or of a function that takes the owner first.
template <typename Function>
struct ShapeOf : WithoutOwner<decltype(std::function(std::declval<Function>()))> {};
template <typename R, typename Class, typename... P>
struct ShapeOf<R (Class::*)(P...)> : Shape<R, P...> {};
template <typename R, typename Class, typename... P>
struct ShapeOf<R (Class::*)(P...) const> : Shape<R, P...> {};

/// A getter answers its value, or fills its one parameter.
template <typename Getter>
auto ValueOfGetter() {
  using Call = ShapeOf<Getter>;
  if constexpr (Call::kCount == 0) {
    return std::type_identity<typename Call::Result>();
  } else {
    return std::type_identity<std::remove_pointer_t<std::tuple_element_t<0, typename Call::Parameters>>>();
  }
}
template <typename Getter>
using GetterValue = typename decltype(ValueOfGetter<Getter>())::type;

template <typename Owner>
Owner& As(void* owner) {
  return *static_cast<Owner*>(owner);
}

/// The value in `storage`, fit to be passed as a `T`.
template <typename T>
decltype(auto) Argument(const void* storage) {
  if constexpr (std::is_trivially_copyable_v<T>) {
    return LoadValue<T>(storage);
  } else {
    return *static_cast<const T*>(storage);
  }
}

template <typename T>
bool StoreResult(const T& result, void* storage) {
  return TypeOf<T>()->Copy(&result, storage);
}

/// Calls `function`; one without a result cannot fail.
template <typename Function, typename... Arguments>
bool Succeeds(const Function& function, Arguments&&... arguments) {
  if constexpr (std::is_void_v<std::invoke_result_t<const Function&, Arguments...>>) {
    std::invoke(function, std::forward<Arguments>(arguments)...);
    return true;
  } else {
    return std::invoke(function, std::forward<Arguments>(arguments)...);
  }
}

template <typename Owner, typename Value, typename Getter>
BoundGetter BindGetter(Getter getter) {
  return [getter](void* owner, void* destination) {
    if constexpr (std::is_invocable_v<const Getter&, Owner&>) {
      return StoreResult<Value>(std::invoke(getter, As<Owner>(owner)), destination);
    } else {
      Value value{};
      if constexpr (std::is_invocable_v<const Getter&, Owner&, Value&>) {
        return Succeeds(getter, As<Owner>(owner), value) && StoreResult(value, destination);
      } else {
        return Succeeds(getter, As<Owner>(owner), &value) && StoreResult(value, destination);
      }
    }
  };
}

template <typename Owner, typename Value, typename Setter>
BoundSetter BindSetter([[maybe_unused]] Setter setter) {
  if constexpr (std::is_null_pointer_v<Setter>) {
    return nullptr;
  } else {
    return [setter](void* owner, const void* source) {
      const Value& value = Argument<Value>(source);
      if constexpr (std::is_invocable_v<const Setter&, Owner&, const Value&>) {
        return Succeeds(setter, As<Owner>(owner), value);
      } else {
        return Succeeds(setter, As<Owner>(owner), &value);
      }
    };
  }
}

template <typename Owner, typename Function, size_t... kIndex>
RefPtr<MethodMemberInterface> BindMethod(const char* name, Function function,
                                         std::index_sequence<kIndex...>) {
  using Result = typename ShapeOf<Function>::Result;
  using Parameters = typename ShapeOf<Function>::Parameters;
  static FixedSignature signature(TypeOf<Result>(), {TypeOf<std::tuple_element_t<kIndex, Parameters>>()...});
  auto call = [function](void* owner, void** block) {
    StoreResult<Result>(std::invoke(function, As<Owner>(owner),
                                    Argument<std::tuple_element_t<kIndex, Parameters>>(block[kIndex])...),
                        block[sizeof...(kIndex)]);
  };
  return CreateMethodMember(name, call, &signature);
}

}  // namespace reelpane::bound_calls
