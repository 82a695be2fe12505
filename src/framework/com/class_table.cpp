#include "framework/com/class_table.h"

#include "framework/com/query.h"

namespace reelpane {
namespace {

template <typename Row, typename Call>
Result UntilRefused(std::span<const Row> rows, Call call) {
  for (const Row& row : rows) {
    if (const Result result = call(row); Failed(result)) return result;
  }
  return kOk;
}

}  // namespace

CreatorFunction ClassTable::FindCreator(const Guid& classId) const {
  for (const ClassRow& row : classes) {
    if (row.classId == classId) return row.creator;
  }
  return nullptr;
}

Result ClassTable::Register(IUnknown* host) const {
  const auto classRegistry = Query<HostClassRegistry>(host);
  if (classRegistry) {
    const Result result = UntilRefused(
        classes, [&](const ClassRow& row) { return classRegistry->Register(row.classId, row.classPath, 0); });
    if (Failed(result)) return result;
  }
  const auto moduleRegistry = Query<ModuleRegistry>(host);
  if (!moduleRegistry) return classRegistry ? kOk : kErrNoRegistry;
  return UntilRefused(modules, [&](const ModuleRow& row) {
    return moduleRegistry->Register(row.moduleName, row.version, row.flag);
  });
}

Result ClassTable::Unregister(IUnknown* host) const {
  const auto registry = Query<HostClassRegistry>(host);
  if (!registry) return kErrNoRegistry;
  return UntilRefused(classes, [&](const ClassRow& row) { return registry->Unregister(row.classId); });
}

}  // namespace reelpane
