/*
 * Runs an element's clock and passes its time, play state and restarts down to its children.
 * ConnectScene supplies the clock; before that, changes of state are kept in the element's flags
 * alone. On each Tick, AdvanceTime moves the clock and ApplyTime then ticks the children with this
 * element's own time. The scene description's version decides how far Restart, Trigger and
 * PassOnLoadWhen reach. Reports of the time source come in through the listener methods and leave
 * as events of the scene service.
 */
#include "framework/elements/time_base.h"

#include <span>

#include "framework/com/com_object.h"
#include "framework/elements/time_source_client.h"
#include "framework/host/events.h"
#include "framework/host/host_object.h"
#include "framework/host/service_lookup.h"
#include "framework/reflection/property_ref.h"
#include "framework/reflection/reflected_class.h"

namespace reelpane {
namespace {

// The versions of the scene description from which each rule holds.
constexpr int32_t kChildrenKeepOwnTimeFrom = 309;
constexpr int32_t kTriggerUnpausesFrom = 311;
constexpr int32_t kWholeTreeIsToldFrom = 314;

constexpr const char* kVersionMember = "FromXMLversion";

bool IsRenderedIn(RenderMode mode, ElementInterface& element) {
  switch (mode) {
    case RenderMode::kBackground:
      return element.TestFlags(ElementState::kRenderBackground);
    case RenderMode::kForeground:
    case RenderMode::kOverlay:
      return element.TestFlags(ElementState::kRenderForeground);
    default:
      return true;
  }
}

/// True when the message has exactly `count` arguments, all of them of `type`.
bool HasArguments(std::span<const MessageArgument> arguments, size_t count, FourCC type) {
  // Null values are refused too, so HandleMessage can read each argument after this check.
  return arguments.size() == count && std::ranges::all_of(arguments, [&](const MessageArgument& one) {
           return one.type == type && one.value;
         });
}

}  // namespace

IUnknown* KVQ_TimeBase::FindInterface(const Guid& id) {
  // The node is a part with its own face, so its ids are answered before the base class is asked.
  if (SceneNodeInterface::HasId(id)) return &node_;
  if (IUnknown* face = FindFace<ServicesConnection>(this, id)) return face;
  return ElementBase::FindInterface(id);
}

ClassBinding KVQ_TimeBase::Reflect() {
  using namespace reflect;
  // Reflection hands over the sender as a plain pointer; this adapts it to HandleMessage.
  const auto handleMessage = [](KVQ_TimeBase& self, void* sender, FourCC code, uintptr_t argument,
                                uint32_t size) {
    return self.HandleMessage(static_cast<IUnknown*>(sender), code, argument, size);
  };
  static const ClassInfoHolder kClass(
      this, "KVQ_TimeBase", Part("SceneElem", &KVQ_TimeBase::node_), Handler(handleMessage),
      Accessor(kVersionMember, &KVQ_TimeBase::version_, &KVQ_TimeBase::SetVersion),
      Method("RemoveObject", &KVQ_TimeBase::RemoveObject));
  return kClass.Bind(this);
}

bool KVQ_TimeBase::SetVersion(int32_t version) {
  version_ = version;
  return true;
}

Result KVQ_TimeBase::ConnectScene(HostObjectInterface* host) {
  RefPtr<SceneServiceInterface> scene;
  if (const Result result =
          QueryHostService(host, SceneServiceInterface::kId, SceneServiceInterface::kPath, scene);
      Failed(result)) {
    return result;
  }
  // Kept without a reference, since the local one ends with this method. If a later step fails,
  // this stays set while `controller_` is left as it was.
  scene_ = scene.Get();

  const auto client = MakeComObject<TimeSourceClient>();
  if (!client) return kErrOutOfMemory;
  if (const Result result = client->ConnectServices(host); Failed(result)) return result;
  // Stored only once its services are connected, so the other methods never use a clock that
  // failed to connect.
  controller_ = client;
  // An activation before this point reached only the flag, so the clock is brought in line here.
  controller_->SetPaused(!IsActive());
  return kOk;
}

void KVQ_TimeBase::Reconnect() {
  const RefPtr<ObjectInterface> source = QueryBaseObject(TimeSource());
  if (const auto notifier = QueryLoopNotifier(source.Get())) notifier->SetLoopListener(this);
  if (const auto notifier = QueryEndNotifier(source.Get())) notifier->SetEndListener(this);
  // Looks redundant, but passes the active and paused flags to the clock again.
  SetActive(IsActive());
}

void KVQ_TimeBase::ResetTimeService() {
  if (!controller_) return;
  controller_->SetReverse(false);
  controller_->Reset();
  if (TimeSourceInterface* source = TimeSource()) source->ResetRate();
}

bool KVQ_TimeBase::SetTime(float seconds) {
  if (controller_) controller_->SetTime(seconds);
  // Makes the next AdvanceTime answer true once, so that even a stopped element shows its new
  // time.
  SetFlags(ElementState::kTimeSet, true);
  return true;
}

bool KVQ_TimeBase::SetActive(bool active) {
  // The clock runs only when the element is active and not paused; activating a paused element
  // sets the flag but leaves the clock standing.
  if (controller_) controller_->SetPaused(!active || TestFlags(ElementState::kPaused));
  SetFlags(ElementState::kActive, active);
  return true;
}

void KVQ_TimeBase::SetPaused(bool paused) {
  SetFlags(ElementState::kPaused, paused);
  // An inactive element's clock is left alone; SetActive reads the flag when the element starts.
  if (controller_ && IsActive()) controller_->SetPaused(paused);
}

bool KVQ_TimeBase::SetDirection(bool reverse, bool recurse) {
  if (controller_) controller_->SetReverse(reverse);
  SetFlags(ElementState::kReverse, reverse);
  bool all = true;
  // `&=` does not short-circuit, so every child is told even after one has failed.
  if (recurse) ForEachChild([&](ElementInterface& child) { all &= child.SetDirection(reverse, recurse); });
  return all;
}

bool KVQ_TimeBase::StopChildren() {
  bool all = true;
  ForEachChild([&](ElementInterface& child) { all &= child.SetActive(false); });
  return all;
}

bool KVQ_TimeBase::Tick(RenderTarget* target, float hostTime) {
  // When the clock neither ran nor was set, the children are not ticked at all.
  return AdvanceTime(hostTime) && ApplyTime(target, GetTime());
}

bool KVQ_TimeBase::AdvanceTime(float hostTime) {
  const bool wasSet = TestFlags(ElementState::kTimeSet);
  SetFlags(ElementState::kTimeSet, false);
  // Updated before the result is decided, so the clock also follows the host's time on a tick
  // where the time was set.
  const bool running = controller_ && controller_->Update(hostTime);
  return wasSet || (running && IsActive());
}

bool KVQ_TimeBase::ApplyTime(RenderTarget* target, float time) {
  bool any = false;
  ForEachChild([&](ElementInterface& child) { any |= child.Tick(target, time); });
  return any;
}

bool KVQ_TimeBase::Render(RenderTarget* target, float, RenderMode mode) {
  // The caller's time is ignored: children are drawn at this element's own time.
  return IsActive() && RenderChildren(target, GetTime(), mode);
}

bool KVQ_TimeBase::RenderChildren(RenderTarget* target, float time, RenderMode mode) {
  bool any = false;
  ForEachChild([&](ElementInterface& child) {
    if (IsRenderedIn(mode, child)) any |= child.Render(target, time, mode);
  });
  return any;
}

bool KVQ_TimeBase::Reset(bool allChildren) {
  Restart(&ElementInterface::Reset, allChildren);
  return true;
}

bool KVQ_TimeBase::Rewind(bool allChildren) {
  // Unlike Reset, this makes the next tick reach the children even when the element is stopped.
  SetFlags(ElementState::kTimeSet, true);
  Restart(&ElementInterface::Rewind, allChildren);
  return true;
}

bool KVQ_TimeBase::HasOldestRules() const {
  // 308 and 99999 hold, 309 does not.
  return version_ < kChildrenKeepOwnTimeFrom || version_ >= kNoVersion;
}

bool KVQ_TimeBase::ChildForReset(ElementInterface& child) {
  int32_t version = 0;
  // A child whose version cannot be read counts as new enough; one with version 300 is passed
  // over.
  return !ReflectFindProperty(&child, kVersionMember).GetValue(&version) ||
         version >= kChildrenKeepOwnTimeFrom;
}

void KVQ_TimeBase::Restart(bool (ElementInterface::*restartChild)(bool), bool allChildren) {
  if (controller_) controller_->Reset();
  // Without `allChildren`, version 308 restarts the direct children that ChildForReset admits, 309
  // to 313 restart none, and from 314 the reflected "Reset" goes through the whole tree, also for
  // a Rewind. Version 99999 goes the way of 308. With `allChildren`, every direct child is
  // restarted, whatever the versions.
  if (allChildren || HasOldestRules()) {
    ForEachChild([&](ElementInterface& child) {
      if (allChildren || ChildForReset(child)) (child.*restartChild)(allChildren);
    });
  } else if (version_ >= kWholeTreeIsToldFrom) {
    node_.CallOnChildren("Reset", {});
  }
}

bool KVQ_TimeBase::Trigger() {
  Rewind(false);
  bool all = true;
  if (HasOldestRules()) {
    ForEachChild([&](ElementInterface& child) {
      if (ChildForReset(child)) all &= child.SetProperty("trgr"_cc, nullptr, 0);
    });
  }
  if (version_ >= kTriggerUnpausesFrom) {
    // Must precede SetActive below, which would keep the clock paused while this flag is set.
    SetFlags(ElementState::kPaused, false);
    if (controller_) controller_->SetPaused(false);
  }
  if (version_ >= kWholeTreeIsToldFrom) SendLoadWhen(node_, true);
  SetActive(true);
  return all;
}

bool KVQ_TimeBase::PassOnLoadWhen() {
  // From 314 on, Trigger sends "lodw" itself, to the whole tree; before that, only the direct
  // children get it, from here.
  if (version_ >= kWholeTreeIsToldFrom) return false;
  SendLoadWhen(node_, false);
  return true;
}

void KVQ_TimeBase::SendLoadWhen(SceneNodeInterface& node, bool recurse) {
  for (uint32_t i = 0; i < node.ChildCount(); ++i) {
    const RefPtr<SceneNodeInterface> child = node.ChildNodeAt(i);
    if (const auto element = Query<ElementInterface>(child.Get(), kSceneObjectId)) {
      element->SetProperty("lodw"_cc, nullptr, 0);
    }
    // Done even when the child is no element, since elements may stand below it.
    if (child && recurse) SendLoadWhen(*child, recurse);
  }
}

bool KVQ_TimeBase::HandleMessage(IUnknown*, FourCC code, uintptr_t argument, uint32_t size) {
  const auto arguments = [&] {
    // `argument` is the address of an array and `size` its length in bytes; a null address gives
    // an empty span. It is a lambda so that codes without such arguments never read them.
    return std::span(reinterpret_cast<const MessageArgument*>(argument),
                     argument ? size / sizeof(MessageArgument) : 0);
  };
  switch (code) {
    case "rst_"_cc:
      return HasArguments(arguments(), 1, "bool"_cc) && Reset(LoadValue<bool>(arguments()[0].value));
    case "rtd_"_cc:
      ResetTimeService();
      return true;
    case "tbac"_cc: {
      if (!HasArguments(arguments(), 2, "unkn"_cc)) return false;
      const auto child = QueryElement(static_cast<IUnknown*>(arguments()[0].value));
      const auto parent = Query<ElementInterface>(static_cast<IUnknown*>(arguments()[1].value), kParentId);
      // The child comes first in the message, then the parent; the message fails if either lacks
      // the needed interface.
      return child && parent && AddChild(child.Get(), parent.Get());
    }
    default:
      return false;
  }
}

RefPtr<EventInterface> KVQ_TimeBase::MakeEvent(std::string_view prefix) {
  // An unconnected or unnamed element gets no event. One named "Intro" turns the prefix
  // "KVQAnimEnd:" into "KVQAnimEnd:Intro".
  HostObjectInterface* factory = scene_ && !NameString()->IsEmpty() ? scene_->HostSceneObject() : nullptr;
  RefPtr<EventInterface> event;
  String name;
  if (!factory || Failed(factory->Create(event)) || !event) return nullptr;
  const bool named = name.Assign(prefix) && name.TryAppend(*NameString()) && event->SetName(name.Text());
  return named ? event : nullptr;
}

void KVQ_TimeBase::OnAnimationEnd() {
  if (TestFlags(ElementState::kStopAtEnd)) SetActive(false);
  // An event exists only if `scene_` is set, so it needs no check of its own. The element has
  // already stopped when the event is posted.
  if (const auto event = MakeEvent("KVQAnimEnd:")) scene_->PostEvent(event.Get(), 0);
}

void KVQ_TimeBase::OnAnimationLoop(uint32_t loopCount) {
  const auto event = MakeEvent("KVQAnimationLoop:");
  if (!event) return;
  // The value is added to the event before it is set, and both come before posting, so that the
  // event carries the count.
  event->AddDynamicValue("lpnm"_cc, "it32"_cc);
  event->SetProperty("lpnm"_cc, &loopCount, sizeof loopCount);
  scene_->PostEvent(event.Get(), 0);
}

}  // namespace reelpane
