#pragma once

#include <cstdint>
#include <span>

#include "foundation/unknown.h"

namespace reelpane {

/// Makes an object and stores its IUnknown face in `*out`, with one reference that the caller owns.
using CreatorFunction = Result (*)(IUnknown** out);

/// The host's list of the classes that it can create. The texts are only valid during the call.
class HostClassRegistry : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("DFDA1301-69F2-11D4-8EA9-0001031CB0AB");

  virtual Result Register(const Guid& classId, const char* classPath, uint32_t flags) = 0;
  virtual Result Unregister(const Guid& classId) = 0;
};

/// The host's list of its own modules that a plug-in relies on.
class ModuleRegistry : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("EF14F419-4BBA-4F78-8BE0-8A744CBD119A");

  virtual Result Register(const char* moduleName, uint32_t version, bool flag) = 0;
};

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
