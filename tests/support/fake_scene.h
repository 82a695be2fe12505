/*
 * Stands in for a host so that elements can be tested in memory. FakeScene answers the host, scene
 * and converter calls itself and owns a FakeRoot, which records the elements linked to it. Make
 * creates an element and connects it to the scene, and elements obtain events and finders through
 * CreateObject. A posted event is flattened to a line of text that a test can compare.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/elements/animator.h"
#include "framework/elements/element_object.h"
#include "framework/host/converter.h"
#include "framework/host/element_finder.h"
#include "framework/host/events.h"
#include "framework/host/host_object.h"

namespace reelpane {

/// An element that others can link to; it offers each named one as a reflected member.
class FakeRoot : public KVQ_TimeBase, public RepoInterface {
 public:
  IUnknown* FindInterface(const Guid& id) override {
    // A query for the parent id is answered as one for the element interface, which lets this
    // object serve as a parent.
    return KVQ_TimeBase::FindInterface(id == kParentId ? ElementInterface::kId : id);
  }
  void* CastByCode(FourCC code) override {
    // The cast adjusts the pointer to the RepoInterface base before its type is lost in void*.
    return code == RepoInterface::kCast ? static_cast<RepoInterface*>(this) : KVQ_TimeBase::CastByCode(code);
  }
  int32_t AddElement(ElementInterface* element) override {
    // A refusal leaves no trace: nothing is linked or reflected.
    if (refuses) return -1;
    linked.push_back(element);
    ReflectAddMember(this, Query<PropertyMemberInterface>(element).Get());
    // The index is the place in `linked`, 0 for the first element. Removing an element shifts the
    // later ones down.
    return static_cast<int32_t>(linked.size()) - 1;
  }
  void RemoveElement(ElementInterface* element) override {
    std::erase(linked, element);
    ReflectRemoveDynamic(this, element->NameString()->Text());
  }
  ElementInterface* FindElement(const char* name) override {
    // With duplicate names, the one linked first wins.
    const auto found =
        std::ranges::find_if(linked, [&](auto* one) { return one->NameString()->Equals(name); });
    return found == linked.end() ? nullptr : *found;
  }

  // Plain pointers that hold no reference, so an element has to be unlinked before it goes away.
  // FakeScene's destructor loops until this is empty, and so relies on SetParent(nullptr) leading
  // to RemoveElement.
  std::vector<ElementInterface*> linked;
  bool refuses = false;
};

/// The least that an element needs of a host: one object that is its own factory and scene.
class FakeScene : public HostObjectInterface, public SceneServiceInterface, public ConverterServiceInterface {
 public:
  /// Unlinks whatever a test left linked.
  ~FakeScene() {
    while (!root->linked.empty()) root->linked.back()->SetParent(nullptr);
  }

  IUnknown* FindInterface(const Guid& id) {
    return FindFace<SceneServiceInterface, ConverterServiceInterface>(this, id);
  }
  HostObjectInterface* Host() { return this; }

  Result CreateObjectByPath(const char*, const Guid& id, void** out) override {
    // The path is ignored and `id` doubles as the class, so this succeeds only for an id that is
    // also one of the class ids below.
    return CreateObject(id, id, out);
  }
  Result CreateObject(const Guid& classId, const Guid& id, void** out) override {
    // Each request makes a new object, which outlives this statement through the reference that
    // QueryInterface hands to the caller.
    if (classId == EventInterface::kClassId) return MakeComObject<Event>()->QueryInterface(id, out);
    if (classId == ElementFinderInterface::kClassId)
      return MakeComObject<Finder>(*root)->QueryInterface(id, out);
    return kErrNoInterface;
  }

  bool GetProperty(FourCC, void*, uint32_t) override { return false; }
  bool SetProperty(FourCC, const void*, uint32_t) override { return false; }
  bool PostEvent(EventInterface* event, float) override {
    // The cast requires an event made by CreateObject above. The text is stored before onEvent
    // runs, so the callback already sees it as the last entry.
    events.push_back(static_cast<Event*>(event)->text);
    if (onEvent) onEvent();
    return true;
  }
  ElementInterface* CurrentEvent() override { return nullptr; }
  ElementInterface* SceneRoot() override { return root.Get(); }
  CommandTargetInterface* CommandTarget() override { return nullptr; }
  HostObjectInterface* HostSceneObject() override { return this; }
  bool NoteComponentType(uint32_t type, uint32_t) override {
    componentType = type;
    return true;
  }
  FormatConverterInterface* Converter() override { return nullptr; }
  int32_t HostVersion() override { return version; }

  /// A new element, connected to this scene.
  template <typename Element = KVQ_TimeBase>
  RefPtr<Element> Make(const char* name = nullptr) {
    // No parent is set here, so a test links the element itself.
    RefPtr<Element> element = MakeElement<Element>();
    element->SetName(name);
    element->ConnectServices(Host());
    return element;
  }

  RefPtr<FakeRoot> root = MakeElement<FakeRoot>();
  /// The names of the events posted, each followed by the values of its integer properties.
  std::vector<std::string> events;
  std::function<void()> onEvent;
  int32_t version = 0;
  uint32_t componentType = 0;

 private:
  struct Event : EventInterface {
    IUnknown* FindInterface(const Guid& id) { return FindFace<EventInterface>(this, id); }
    // Assigning replaces the whole text, so the name has to be set before the properties. An empty
    // name reports failure.
    bool SetName(const char* name) override { return !(text = name).empty(); }
    bool AddDynamicValue(FourCC, FourCC) override { return true; }
    bool SetProperty(FourCC, const void* buffer, uint32_t) override {
      // The value is read as 32 bits whatever size is passed. "seek" followed by 5 and 7 becomes
      // "seek 5 7".
      text.append(" ").append(std::to_string(LoadValue<int32_t>(buffer)));
      return true;
    }
    std::string text;
  };

  struct Finder : ElementFinderInterface {
    explicit Finder(FakeRoot& root) : root(root) {}
    IUnknown* FindInterface(const Guid& id) { return FindFace<ElementFinderInterface>(this, id); }
    void SetScene(SceneServiceInterface*) override {}
    // The lookup happens here and Find only repeats its result, so an element linked later is not
    // found until the name is set again.
    void SetName(const char* name) override { found = root.FindElement(name); }
    ElementInterface* Find() override { return found; }
    // A reference to the scene's root, which must outlive the finder.
    FakeRoot& root;
    ElementInterface* found = nullptr;
  };
};

}  // namespace reelpane
