#pragma once

#include <functional>
#include <vector>

#include "foundation/ref_ptr.h"
#include "framework/reflection/reflected.h"

namespace reelpane {

// In all of these, `owner` is an object of the class that is being defined.

struct BaseRow {
  ClassInfo* classInfo;
  void* (*toBase)(void* owner);
};

/// A named object whose members count as the owner's. Exactly one of the two functions is set.
struct PartRow {
  const char* name;
  std::function<Reflected&(void* owner)> embedded;
  std::function<IUnknown*(void* owner)> referenced;  ///< May answer null.
};

using DispatchHandler =
    std::function<bool(void* owner, void* out, FourCC selector, uintptr_t argument, uint32_t flags)>;

/// All that a ClassInfo is made from, each kind in the order of the class's table.
struct ClassDefinition {
  const char* name;
  Reflected& (*toReflected)(void* owner);
  std::vector<BaseRow> bases;
  std::vector<PartRow> parts;
  std::vector<DispatchHandler> handlers;
  std::vector<RefPtr<PropertyMemberInterface>> properties;
  std::vector<RefPtr<MethodMemberInterface>> methods;
};

}  // namespace reelpane
