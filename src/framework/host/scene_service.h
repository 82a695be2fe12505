#pragma once

#include <cstdint>

#include "foundation/four_cc.h"
#include "foundation/unknown.h"

namespace reelpane {

class ElementInterface;
class CommandTargetInterface;
class EventInterface;
class HostObjectInterface;

/// The scene that an element lives in. It must outlive every element that was connected to it.
/// The objects that it hands out are borrowed, and may be null.
class SceneServiceInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("F7713E26-095D-11D5-8409-444553540001");
  static constexpr const char* kPath = "Services/KVQScene";

  /// An IntRect, read while drawing: when not empty it replaces the render target's bounds.
  static constexpr FourCC kRenderBounds = "rbnr"_cc;
  /// An IntRect, written once for each change: a part of the target that must be rendered again.
  /// It may reach far beyond the target.
  static constexpr FourCC kDirtyRect = "drct"_cc;

  virtual bool GetProperty(FourCC id, void* buffer, uint32_t size) = 0;
  virtual bool SetProperty(FourCC id, const void* buffer, uint32_t size) = 0;

  /// Delivers `event` now or later; the scene takes a reference if it keeps it.
  virtual bool PostEvent(EventInterface* event, float time) = 0;
  /// The input event that EventTargetInterface::HandleEvent is being called for. Its name says what the
  /// mouse did, at 'ucrd' and 'vcrd'. A key has 'char', 'key_' and a reflected text "EventName".
  virtual ElementInterface* CurrentEvent() = 0;

  /// The element from which the paths of animation targets start.
  virtual ElementInterface* SceneRoot() = 0;
  /// Runs the commands of movies and the event handlers of drawings.
  virtual CommandTargetInterface* CommandTarget() = 0;
  /// The scene's own object factory. It answers ConverterServiceInterface too.
  virtual HostObjectInterface* HostSceneObject() = 0;

  /// Tells the scene that it now holds a component of `type`.
  virtual bool NoteComponentType(uint32_t type, uint32_t argument) = 0;

 protected:
  ~SceneServiceInterface() = default;
};

}  // namespace reelpane
