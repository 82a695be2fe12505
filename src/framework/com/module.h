#pragma once

#include <cstdint>

#include "foundation/unknown.h"

namespace reelpane {

/// Counts the references into this module, so that the host knows when it may unload it.
class ModuleLock {
 public:
  static void Lock();
  static void Unlock();
  static int32_t Count();

  /// With `now`, true whenever nothing is locked. Otherwise true from the fifth poll in a row that finds
  /// nothing locked, with no Lock or Unlock in between.
  static bool CanUnload(bool now);
};

/// What the operating system knows a loaded module by.
using ModuleHandle = void*;

enum class ModuleState : uint32_t { kInitialised = 1, kAttached, kDetached, kExiting };

/// The loaded module itself.
class Module {
 public:
  static void OnProcessAttach(ModuleHandle handle);
  static ModuleHandle GetHandle();

  /// The state is kept for whoever debugs a start-up or an exit; nothing depends on it.
  static void SetState(ModuleState state);

  /// The module's file name without its folder, or "_Unknown_".
  static const char* GetName();
};

/// One for each module: two objects belong to the same module when they lead to the same identity.
/// A reference to it is a lock on its module.
class ModuleIdentity : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("1D3BF660-298B-4700-A0D8-93D61C64C302");

  virtual ModuleIdentity* Self() = 0;
};

/// What every object answers for this id: the way from an object to its module.
class ModuleObject : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("ADAAF93C-285F-4411-9473-C46BA1EBA600");

  /// This module's object, without a reference.
  static ModuleObject& Own();

  /// Adds no reference.
  virtual ModuleIdentity* GetIdentity() = 0;
};

// References between objects that live as long as their module must not keep it loaded. Use these in pairs
// on the same object; all accept null.

/// Leaves this module's lock count as it was; an object of another module is held as usual.
void AddRefWithinModule(IUnknown* object);
void ReleaseWithinModule(IUnknown* object);

/// Leaves the lock count of the object's module as it was, whichever module that is.
void AddRefUnpinned(IUnknown* object);
void ReleaseUnpinned(IUnknown* object);

}  // namespace reelpane
