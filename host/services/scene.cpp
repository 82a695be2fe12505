/*
 * Gives the component a scene to live in: a root that elements link to, a current event, and a
 * record of the changed area. Deliver wraps an input event in an element and makes it current
 * while the target handles it. Changes come in through SetProperty and pile up in one rectangle
 * until TakeDirtyRect empties it. ElementFinder reaches the root's list by way of CastByCode.
 */
#include "host/services/scene.h"

#include <algorithm>
#include <cstring>

#include "foundation/string.h"
#include "framework/elements/time_base.h"
#include "framework/reflection/property_ref.h"

namespace reelpane::host {
namespace {

// A key event carries its a and b as "char" and "key_"; other events carry them as "ucrd" and
// "vcrd".
RefPtr<ElementInterface> NewEventElement(const InputEvent& event) {
  RefPtr<ElementInterface> element = NewElement(event.name.c_str());
  AddInteger(*element, event.IsKey() ? "char"_cc : "ucrd"_cc, event.a);
  AddInteger(*element, event.IsKey() ? "key_"_cc : "vcrd"_cc, event.b);
  // The value has to be added first, since the next line looks it up by name to set it.
  GetObjectInfo(element)->GetMemberQuery()->AddValueByCode("EventName", "str_"_cc);
  ReflectFindProperty(element, "EventName").SetValue(String(event.name));
  return element;
}

}  // namespace

RefPtr<ElementInterface> NewElement(const char* name) {
  RefPtr<ElementInterface> element = MakeElement<KVQ_TimeBase>();
  element->SetName(name);
  return element;
}

void AddInteger(ElementInterface& element, FourCC id, int32_t value) {
  element.AddDynamicValue(id, "it32"_cc);
  element.WriteProperty(id, value);
}

bool PostedEvent::SetName(const char* name) {
  name_ = name;
  return true;
}

// SetScene must have been called, as scene_ starts null. The answer is null when no linked element
// has the name.
ElementInterface* ElementFinder::Find() {
  return static_cast<RepoInterface*>(scene_->SceneRoot()->CastByCode(RepoInterface::kCast))
      ->FindElement(name_.c_str());
}

/// The element that all others are linked to.
class Scene::Root : public KVQ_TimeBase, public RepoInterface {
 public:
  void* CastByCode(FourCC code) override {
    // The cast selects the RepoInterface base, because a caller holding only a void* cannot adjust
    // the pointer itself.
    return code == RepoInterface::kCast ? static_cast<RepoInterface*>(this) : KVQ_TimeBase::CastByCode(code);
  }

  int32_t AddElement(ElementInterface* element) override {
    linked_.push_back(element);
    return static_cast<int32_t>(linked_.size() - 1);
  }
  void RemoveElement(ElementInterface* element) override { std::erase(linked_, element); }
  ElementInterface* FindElement(const char* name) override {
    // When names repeat, the element that was linked first wins.
    const auto found = std::ranges::find_if(
        linked_, [&](ElementInterface* element) { return element->NameString()->View() == name; });
    return found == linked_.end() ? nullptr : *found;
  }

  /// A link holds both of its ends, so the links must be cut before the root can go.
  void UnlinkAll() {
    while (!linked_.empty()) linked_.back()->SetParent(nullptr);
  }

 private:
  // Plain pointers that hold no reference. UnlinkAll relies on SetParent(nullptr) leading back to
  // RemoveElement, since its loop ends only when this list is empty.
  std::vector<ElementInterface*> linked_;
};

Scene::Scene(Transcript& transcript, HostObjectInterface& factory)
    : transcript_(transcript),
      factory_(factory),
      commands_(MakeComObject<CommandPrinter>(transcript)),
      root_(MakeElement<Root>()) {}

Scene::~Scene() { root_->UnlinkAll(); }

Result Scene::Deliver(const InputEvent& event, EventTargetInterface& target,
                      ScriptObjectInterface* arguments) {
  // The previous event is kept and put back afterwards, so a handler that delivers another event
  // finds its own current again when that call returns.
  RefPtr<ElementInterface> outer = std::exchange(currentEvent_, NewEventElement(event));
  const Result result = target.HandleEvent(arguments, this);
  currentEvent_ = std::move(outer);
  return result;
}

bool Scene::GetProperty(FourCC id, void* buffer, uint32_t size) {
  // The size must match exactly, so the copy can neither overrun the buffer nor leave part of it
  // unset.
  if (id != kRenderBounds || size != sizeof renderBounds_) return false;
  std::memcpy(buffer, &renderBounds_, size);
  return true;
}

bool Scene::SetProperty(FourCC id, const void* buffer, uint32_t size) {
  IntRect changed;
  if (id != kDirtyRect || size != sizeof changed) return false;
  std::memcpy(&changed, buffer, size);
  // The first change replaces the empty rectangle instead of being joined to it, so the position
  // of an empty one has no influence. An empty change is accepted and ignored.
  if (!changed.IsEmpty()) dirty_ = dirty_.IsEmpty() ? changed : dirty_.Union(changed);
  return true;
}

bool Scene::PostEvent(EventInterface* event, float) {
  // Every event comes from our own object factory.
  transcript_.Say("event", static_cast<PostedEvent*>(event)->Name());
  return true;
}

ElementInterface* Scene::SceneRoot() { return root_.Get(); }

}  // namespace reelpane::host
