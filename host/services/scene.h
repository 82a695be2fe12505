#pragma once

#include <vector>

#include "foundation/int_rect.h"
#include "framework/com/com_object.h"
#include "framework/elements/element_object.h"
#include "framework/host/element.h"
#include "framework/host/element_finder.h"
#include "framework/host/events.h"
#include "framework/host/scene_service.h"
#include "host/services/input_event.h"
#include "host/services/page.h"

namespace reelpane::host {

/// A bare element for the host to hang values on.
RefPtr<ElementInterface> NewElement(const char* name);

/// Gives `element` the 32-bit property `id`.
void AddInteger(ElementInterface& element, FourCC id, int32_t value);

/// An event that the component posts. Only its name is of interest here.
class PostedEvent : public EventInterface {
 public:
  IUnknown* FindInterface(const Guid& id) { return FindFace<EventInterface>(this, id); }

  bool SetName(const char* name) override;
  bool AddDynamicValue(FourCC, FourCC) override { return false; }
  bool SetProperty(FourCC, const void*, uint32_t) override { return false; }

  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

/// Searches the elements that are linked to the scene's root.
class ElementFinder : public ElementFinderInterface {
 public:
  IUnknown* FindInterface(const Guid& id) { return FindFace<ElementFinderInterface>(this, id); }

  void SetScene(SceneServiceInterface* scene) override { scene_ = scene; }
  void SetName(const char* name) override { name_ = name; }
  ElementInterface* Find() override;

 private:
  SceneServiceInterface* scene_ = nullptr;
  std::string name_;
};

/// The scene service. It gathers what changed, and prints events as they are posted.
class Scene : public SceneServiceInterface {
 public:
  /// `factory` must outlive the scene.
  Scene(Transcript& transcript, HostObjectInterface& factory);
  ~Scene();

  /// The bounds of all that was reported as changed since the last call.
  IntRect TakeDirtyRect() { return std::exchange(dirty_, {}); }
  /// Confines the content to a part of the render target; an empty rectangle means all of it.
  void SetRenderBounds(const IntRect& bounds) { renderBounds_ = bounds; }
  /// Makes `event` the current event for as long as `target` handles it.
  Result Deliver(const InputEvent& event, EventTargetInterface& target,
                 ScriptObjectInterface* arguments = nullptr);
  CommandPrinter& Commands() { return *commands_; }

  IUnknown* FindInterface(const Guid& id) { return FindFace<SceneServiceInterface>(this, id); }

  bool GetProperty(FourCC id, void* buffer, uint32_t size) override;
  bool SetProperty(FourCC id, const void* buffer, uint32_t size) override;
  bool PostEvent(EventInterface* event, float time) override;
  ElementInterface* CurrentEvent() override { return currentEvent_.Get(); }
  ElementInterface* SceneRoot() override;
  CommandTargetInterface* CommandTarget() override { return commands_.Get(); }
  HostObjectInterface* HostSceneObject() override { return &factory_; }
  bool NoteComponentType(uint32_t, uint32_t) override { return true; }

 private:
  class Root;

  Transcript& transcript_;
  HostObjectInterface& factory_;
  RefPtr<ComObject<CommandPrinter>> commands_;
  RefPtr<ElementObject<Root>> root_;
  RefPtr<ElementInterface> currentEvent_;
  IntRect dirty_;
  IntRect renderBounds_;
};

}  // namespace reelpane::host
