#pragma once

#include <functional>
#include <vector>

#include "framework/com/embedded_object.h"
#include "framework/values/type_descriptor.h"

namespace reelpane {

/// Calls one method on `object`. Entry i of `arguments` points at the value of parameter i, and the entry
/// after the parameters at a constructed value for the result.
using BoundMethod = std::function<void(void* object, void** arguments)>;

/// The type of a reflected method.
class MethodSignature : public IUnknown {
 public:
  /// The parameter count of a method that takes any arguments. Its block holds a TypedRef pointer for each,
  /// then one to a TypedRef without type that leads to the result, then null.
  static constexpr uint32_t kVariadic = 0xFFFFFFFF;

  virtual uint32_t ParamCount() = 0;
  virtual TypeDescriptor* ParamType(uint32_t index) = 0;
  virtual TypeDescriptor* ResultType() = 0;
  virtual void Invoke(void* object, const BoundMethod* method, void** arguments) = 0;
};

/// A signature with a fixed list of parameters.
class FixedSignature final : public EmbeddedObject<MethodSignature> {
 public:
  FixedSignature(TypeDescriptor* result, std::vector<TypeDescriptor*> parameters)
      : result_(result), parameters_(std::move(parameters)) {}

  uint32_t ParamCount() override { return static_cast<uint32_t>(parameters_.size()); }
  TypeDescriptor* ParamType(uint32_t index) override {
    return index < parameters_.size() ? parameters_[index] : nullptr;
  }
  TypeDescriptor* ResultType() override { return result_; }
  void Invoke(void* object, const BoundMethod* method, void** arguments) override {
    (*method)(object, arguments);
  }

 private:
  TypeDescriptor* result_;
  std::vector<TypeDescriptor*> parameters_;
};

}  // namespace reelpane
