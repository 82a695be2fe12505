// The frame actions and clip events of a display instance. Any action may change the tree.

#include "player/core/tree_visit.h"
#include "player/display/child_walk.h"
#include "player/display/display_instance.h"
#include "player/display/placed_timeline.h"
#include "player/display/read_ahead.h"
#include "player/doc/doc.h"
#include "player/script/script_context.h"

namespace reelpane {
namespace {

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
    if (item->parent_) item->parent_->NoteChildMayTakeEvents();
  }
}

/// Visits the children that there are now, unless they leave meanwhile, and then the placed timeline.
/// Those that take no events are left out.
template <typename Visitor>
bool DisplayInstance::VisitTimelineChildren(Visitor visit) {
  bool ran = false;
  const DisplayInstance* const parent = parent_;
  const size_t count = children_.Count();
  if (!WorkBudget::SpendVisits(static_cast<ptrdiff_t>(count) / kChildrenSkippedPerVisit)) return false;
  if (count > 0 && childrenMayTakeEvents_) {
    ChildList::Walk walk(children_, [](const DisplayInstance& child) { return child.TakesEvents(); });
    while (DisplayInstance* const child = walk.Next()) {
      ReadAhead::ForTicking(walk.Rest());
      if (child->parent_ == this) ran |= visit(*child);
    }
  }
  TimelineNode* const timeline = PlacedTimeline();
  if (!timeline || parent_ != parent || !timeline->GetInstance()->TakesEvents()) return ran;
  const CountedPtr<CharObject> held(GetCharacter());
  return visit(*timeline) || ran;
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
  const bool runsOwnFrames = runs && !GetEnclosingClip()->GetOwner();
  const auto runPlacedFrame = [&] {
    if (!runs || !HasTimeline() || parent_ != parent) return false;
    const CountedPtr<CharObject> character(GetCharacter());
    return PlacedTimeline()->SetFrameTime(time);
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
  // What the timeline has taken away hears no more of the pointer and the keys; what a script hid still does.
  return VisitTimelineChildren([&](TimelineNode& child) {
           return !child.GetInstance()->IsOffStage() && child.DispatchEvent(event, true);
         }) ||
         ran;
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
