#pragma once

#include <cstdint>
#include <span>

#include "foundation/unknown.h"

namespace reelpane {

/// A class that the module can create.
struct ClassRow {
  const char* classPath;
  Guid classId;
  CreatorFunction creator;
};

/// A module of the host that a class needs.
struct ModuleRow {
  const char* classPath;
  const char* moduleName;
  uint32_t version;  ///< Four numbers of one byte each, the most significant first.
  bool flag;
};

/// Everything that a module tells the host about its classes.
struct ClassTable {
  std::span<const ClassRow> classes;
  std::span<const ModuleRow> modules;

  /// The table of this module; the module that exports the classes defines it.
  static const ClassTable& Get();

  /// Null for an id that no row has.
  CreatorFunction FindCreator(const Guid& classId) const;

  /// Hands the rows to whichever of the two registries `host` offers, and stops at the first refusal.
  /// Answers kErrNoRegistry when it offers neither.
  Result Register(IUnknown* host) const;

  /// Withdraws the class rows; the module registry is not told.
  Result Unregister(IUnknown* host) const;
};

}  // namespace reelpane
