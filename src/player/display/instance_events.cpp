// The frame actions and clip events of a display instance. Any action may change the tree.

#include <algorithm>
#include <deque>
#include <memory>
#include <span>

#include "player/core/tree_visit.h"
#include "player/display/display_instance.h"
#include "player/display/read_ahead.h"
#include "player/doc/doc.h"
#include "player/script/script_context.h"

namespace reelpane {
namespace {

/// The stacks that all open walks share, so that none of them allocates once the stacks have grown. A walk
/// keeps the children that it will visit side by side, which the read-ahead needs, and a reference to each
/// until that has been visited. It takes room for all of its children at once: on the stack of the walk that
/// it is in, when that has room, else on the next stack, which is then empty. So a stack never grows while
/// walks keep children on it, and nothing is ever copied; a long list takes the room that it needs, and no
/// more, unless it grows again.
class VisitStacks {
 public:
  VisitStacks() : top_(&stacks_.emplace_back()) {}

  /// Opens a walk, and keeps there with a reference each of `children` that `takesEvents`.
  template <typename TakesEvents>
  std::span<DisplayInstance* const> Push(std::span<DisplayInstance* const> children,
                                         TakesEvents takesEvents) {
    if (top_->capacity - top_->size < children.size()) [[unlikely]]
      MakeRoom(children.size());
    DisplayInstance** const begin = top_->slots.get() + top_->size;
    DisplayInstance** end = begin;
    for (DisplayInstance* child : children) {
      if (!takesEvents(*child)) continue;
      child->AddRef();
      *end++ = child;
    }
    top_->size += end - begin;
    return {begin, end};
  }
  /// Ends the innermost walk, which kept `count` children.
  void Close(size_t count) {
    top_->size -= count;
    if (top_->size == 0 && top_->below) top_ = top_->below;
  }

 private:
  struct Stack {
    std::unique_ptr<DisplayInstance*[]> slots;
    size_t size = 0;
    size_t capacity = 0;
    Stack* below = nullptr;
    Stack* above = nullptr;
  };

  void MakeRoom(size_t count) {
    if (top_->size > 0) {
      if (!top_->above) {
        Stack& above = stacks_.emplace_back();
        above.below = top_;
        top_->above = &above;
      }
      top_ = top_->above;
    }
    if (top_->capacity >= count) return;
    // The stack is empty, so its old room goes first.
    const size_t capacity = std::max(count, top_->capacity + top_->capacity / 2);
    top_->slots.reset();
    top_->slots = std::make_unique_for_overwrite<DisplayInstance*[]>(capacity);
    top_->capacity = capacity;
  }

  std::deque<Stack> stacks_;  ///< Which does not move them as it grows.
  Stack* top_;                ///< The stack of the innermost open walk; those above it are empty.
};
VisitStacks childrenToVisit;

const ActionListRef kNoActions;

}  // namespace

ActionList& DisplayInstance::FrameActions() {
  std::unique_ptr<FrameScript>& frames = GetExtras().frames;
  if (!frames) frames = std::make_unique<FrameScript>();
  return frames->actions;
}

const ActionListRef& DisplayInstance::GetClipActions() const {
  return hasClipActions_ ? extras_->clipActions : kNoActions;
}

bool DisplayInstance::SetClipActions(const ActionListRef& actions) {
  if (actions == GetClipActions()) return false;
  // Either the new actions or the ones before are not null, so the record has work to do.
  Extras& extras = GetExtras();
  extras.previousClipActions = std::exchange(extras.clipActions, actions);
  hasClipActions_ = actions != nullptr;
  return true;
}

void DisplayInstance::MarkChanged() {
  for (DisplayInstance* item = this; item && !item->hasActions_; item = item->GetOwner()) {
    item->ExpectNews();
    item->hasActions_ = true;
  }
}

/// Visits the children that there are now, unless they leave meanwhile, and then the placed timeline.
/// Those that take no events are left out.
template <typename Visitor>
bool DisplayInstance::VisitTimelineChildren(Visitor visit) {
  bool ran = false;
  const DisplayInstance* const parent = parent_;
  const std::span<DisplayInstance* const> current = children_.InInsertionOrder();
  if (!WorkBudget::SpendVisits(std::ssize(current) / kChildrenSkippedPerVisit)) return false;
  if (!current.empty()) {
    // Walks within this one may take more stacks, but never move these children.
    const std::span<DisplayInstance* const> toVisit =
        childrenToVisit.Push(current, [](const DisplayInstance& child) { return child.TakesEvents(); });
    for (size_t i = 0; i < toVisit.size(); ++i) {
      ReadAhead::ForTicking(toVisit.subspan(i));
      const auto child = CountedPtr<DisplayInstance>::Adopt(toVisit[i]);
      if (child->parent_ == this) ran |= visit(*child);
    }
    childrenToVisit.Close(toVisit.size());
  }
  if (!timeline_ || parent_ != parent || !timeline_->GetInstance()->TakesEvents()) return ran;
  const CountedPtr<CharObject> held(GetCharacter());
  return visit(*timeline_) || ran;
}

bool DisplayInstance::Tick(double time, TickMode mode) {
  // A clip that a script has just made begins with the next update, which starts its timeline.
  const TreeVisit visit;
  if (!visit || !wasUpdated_) return false;
  const CountedPtr<DisplayInstance> held(this);
  const DisplayInstance* const parent = parent_;
  const VisibilityState state = GetVisibilityState(time);
  stageChangeDue_ = false;
  const bool runs =
      state == VisibilityState::kEnters || (state != VisibilityState::kLeaves && IsActiveAndShown());
  // The frames of a clip further down are run by its placement.
  const bool runsOwnFrames = runs && !GetEnclosingClip()->owner_;
  const auto runPlacedFrame = [&] {
    if (!runs || !timeline_ || parent_ != parent) return false;
    const CountedPtr<CharObject> character(GetCharacter());
    return timeline_->SetFrameTime(time);
  };

  bool ran = runsOwnFrames && time <= 0 && SetFrameTime(time);
  if (IsStageChange(state)) {
    ran |= DeliverStageChange(state, mode);
    ran |= runPlacedFrame();
  }

  const std::optional<double> frameTimeBefore = LastFrameTime();
  if (parent_ == parent && GetTimelineChildCount() > 0) {
    ran |= VisitTimelineChildren([&](TimelineNode& child) { return child.Tick(time, mode); });
  }
  if (state == VisibilityState::kPresent && parent_ == parent) {
    if (mode == TickMode::kWithEvents) ran |= DispatchEvent(ClipEvent::kEnterFrame, false);
    ran |= runPlacedFrame();
  }
  // An entering child may have run this frame already, and the frame may have jumped away since.
  if (runsOwnFrames && time > 0 && LastFrameTime() == frameTimeBefore) ran |= SetFrameTime(time);
  return ran;
}

bool DisplayInstance::DeliverStageChange(VisibilityState state, TickMode mode) {
  const bool arrives = state != VisibilityState::kLeaves;
  const DisplayInstance* const parent = parent_;
  if (const CountedPtr<DisplayInstance> clip = arrives ? GetParentClip() : nullptr; clip && clip->GetDoc()) {
    clip->SetFrameTime(clip->GetDoc()->CurrentTime());
  }
  if (mode == TickMode::kWithoutEvents || parent_ != parent) return false;
  const bool loaded = arrives && DispatchEvent(ClipEvent::kLoad, false);
  return (state != VisibilityState::kEnters && Unload()) || loaded;
}

// Only the root item of a document has frame actions, and it is nobody's child, so this does not descend.
bool DisplayInstance::SetFrameTime(double time) {
  FrameScript* const frames = Frames();
  if (!frames) return false;
  const std::optional<double> last = std::exchange(frames->lastFrameTime, time);
  const Doc* const doc = hasActions_ ? GetDoc() : nullptr;
  if (!doc || (last && doc->FrameAt(*last) == doc->FrameAt(time))) return false;
  return RunFrameActions(time);
}

bool DisplayInstance::RunFrameActions(double time) {
  const Doc* const doc = GetDoc();
  FrameScript* const frames = Frames();
  if (!doc || !frames) return false;
  const CountedPtr<DisplayInstance> held(this);
  const int32_t frame = doc->FrameAt(time);
  bool ran = false;
  while (const std::optional<ActionRecord> init = frames->actions.TakeInitAction(frame)) {
    ran |= RunRecord(*init);
  }
  return RunActions(frame, ActionKind::kFrame, frames->actions) || ran;
}

bool DisplayInstance::DispatchEvent(ClipEvent event, bool recursive) {
  if (event == ClipEvent::kUnload) return Unload();
  if (event == ClipEvent::kLoad || event == ClipEvent::kEnterFrame) {
    const CharFlag delivered =
        event == ClipEvent::kLoad ? CharFlag::kLoadDelivered : CharFlag::kEnterFrameDelivered;
    if (TestFlags(delivered)) return false;
    SetFlag(delivered);
  }
  if (!hasClipActions_ && !recursive) return false;

  const TreeVisit visit;
  if (!visit) return false;
  const CountedPtr<DisplayInstance> held(this);
  const bool ran = RunClipActions(event, GetClipActions());
  if (!recursive) return ran;
  return VisitTimelineChildren([&](TimelineNode& child) { return child.DispatchEvent(event, true); }) || ran;
}

// The handlers see the character, the name and the actions that the instance had before this update.
bool DisplayInstance::Unload() {
  const TreeVisit visit;
  if (!visit || TestFlags(CharFlag::kUnloadDelivered)) return false;
  SetFlag(CharFlag::kUnloadDelivered);
  const CountedPtr<DisplayInstance> held(this);
  const int32_t id = GetCharacterId();
  const std::string name(GetName());
  if (characterChanged_) SetCharacterId(LastCharacterId());
  // Only the name track renames, so there are tracks, made.
  const InstanceTracks* const tracks = tracks_.Get();
  if (TestFlags(CharFlag::kRenamedByTimeline)) SetName(tracks ? tracks->names.Saved() : std::string_view());

  bool ran = VisitTimelineChildren([](TimelineNode& child) { return child.GetInstance()->Unload(); });
  ran |= RunClipActions(ClipEvent::kUnload, !TestFlags(CharFlag::kClipActionsReplaced) ? GetClipActions()
                                            : extras_ ? extras_->previousClipActions
                                                      : nullptr);

  if (TestFlags(CharFlag::kRenamedByTimeline)) SetName(name);
  SetCharacterId(id);
  return ran;
}

bool DisplayInstance::RunClipActions(ClipEvent event, ActionListRef actions) {
  return actions && IsClip() && RunActions(static_cast<int32_t>(event), ActionKind::kClipEvent, *actions);
}

bool DisplayInstance::RunActions(int32_t key, ActionKind kind, const ActionList& list) {
  bool ran = false;
  for (const ActionRecord& record : list.Find(kind, key)) {
    if (!RunRecord(record)) break;
    ran = true;
  }
  return ran;
}

bool DisplayInstance::RunRecord(const ActionRecord& record) {
  const CountedPtr<ScriptContext> context = GetScriptContext();
  if (!context || !WorkBudget::SpendVisits(1)) return false;
  const CountedPtr<DisplayInstance> clip = GetEnclosingClip();
  context->Attach(clip.Get(), clip->GetDoc());
  context->SetThisFromClip(clip.Get());
  if (!context->RunAt(record.code, record.length)) return false;
  context->ClearThis();
  return true;
}

}  // namespace reelpane
