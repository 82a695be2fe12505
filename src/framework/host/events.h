#pragma once

#include <cstdint>

#include "foundation/four_cc.h"
#include "framework/com/query.h"

namespace reelpane {

class ScriptObjectInterface;
class SceneServiceInterface;

/// An event on its way to the host: made by HostObjectInterface, named, then given to
/// SceneServiceInterface::PostEvent.
class EventInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("F7713E7A-095D-11D5-8409-444553540001");
  static constexpr Guid kClassId = kId;
  static constexpr const char* kClassPath = "Classes/Corvanta/KVQEvent";

  /// Copies `name`.
  virtual bool SetName(const char* name) = 0;
  /// Gives the event a property of the value type `type`, for SetProperty to fill.
  virtual bool AddDynamicValue(FourCC id, FourCC type) = 0;
  virtual bool SetProperty(FourCC id, const void* buffer, uint32_t size) = 0;

 protected:
  ~EventInterface() = default;
};

class EventTargetContainerInterface;

/// Takes events. The component has this face for mouse and keys; the page's script engine has it too.
class EventTargetInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("1DD119E1-82C8-11D4-85D1-0010A4B9A2C3");

  /// Handles `scene`'s current event; both objects are borrowed. `arguments` may be null; its "x",
  /// "y" and "MouseEvent" override the event's own. Input reaches a movie once it has been ticked.
  virtual Result HandleEvent(ScriptObjectInterface* arguments, SceneServiceInterface* scene) = 0;
  /// Enters the target in `container` under its element name, unless it has none.
  virtual Result RegisterEventTarget(EventTargetContainerInterface* container) = 0;

 protected:
  ~EventTargetInterface() = default;
};

inline RefPtr<EventTargetInterface> QueryEventTarget(IUnknown* object) {
  return Query<EventTargetInterface>(object);
}

/// The host's list of event targets by name.
class EventTargetContainerInterface : public IUnknown {
 public:
  /// Copies `name`. The container takes a reference to `target` if it needs one.
  virtual Result AddTarget(const char* name, EventTargetInterface* target) = 0;
  /// The index of the target called `name`; negative when there is none.
  virtual int32_t FindTarget(const char* name) = 0;
  /// Borrowed.
  virtual EventTargetInterface* TargetAt(int32_t index) = 0;

 protected:
  ~EventTargetContainerInterface() = default;
};

}  // namespace reelpane
