#include "framework/values/builtin_types.h"

#include <new>

#include "framework/values/variant.h"

namespace reelpane {
namespace {

class StringType final : public ValueType {
 public:
  constexpr explicit StringType(FourCC code) : ValueType(code, sizeof(String)) {}

  void* Construct(void* storage) override { return new (storage) String; }
  void Destroy(void* value) override { static_cast<String*>(value)->Free(); }
  bool Copy(const void* source, void* destination) override {
    return static_cast<String*>(destination)->SetAtFrom(*static_cast<const String*>(source));
  }
};

template <typename T>
constexpr ValueType PlainType(FourCC code = kTypeCodeOf<T>) {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= Variant::kCapacity);
  return {code, sizeof(T)};
}

constinit ValueType plainTypes[] = {
    PlainType<bool>(),     PlainType<bool>("boo_"_cc), PlainType<char>(),    PlainType<int32_t>(),
    PlainType<uint32_t>(), PlainType<float>(),         PlainType<double>(),  PlainType<Point2>(),
    PlainType<Point3>(),   PlainType<Quaternion>(),    PlainType<IntRect>(), PlainType<FloatRect>(),
    PlainType<Matrix34>(), PlainType<PixelBuffer>(),
};
constinit StringType textType("str_"_cc);
constinit StringType pathType("path"_cc);

}  // namespace

TypeDescriptor* BuiltinType(FourCC code) {
  if (IsTextCode(code)) return code == "str_"_cc ? &textType : &pathType;
  for (ValueType& type : plainTypes) {
    if (type.TypeCode() == code) return &type;
  }
  return nullptr;
}

TypeDescriptor* TypeFromCode(FourCC code) {
  if (code == "unkn"_cc) return TypeOf<IUnknown*>();
  return code == "boo_"_cc || code == "char"_cc ? nullptr : BuiltinType(code);
}

}  // namespace reelpane
