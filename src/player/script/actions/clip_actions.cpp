/*
 * Carries out the script actions that move timelines, switch the target, read and write clip
 * properties, and clone, remove or drag clips. Operands come off the stack last one first, so the
 * order of the pops is part of each action's format. Timeline actions work on the document of the
 * current target, which ActionSetTarget changes, while property and clip actions take their clip
 * from the stack through PopTarget.
 */
#include "player/doc/doc.h"
#include "player/script/actions/handlers.h"
#include "player/script/script_runtime.h"
#include "player/script/stage/clip_operations.h"

namespace reelpane {
namespace {

// Turns a function on a document into a handler. The work is charged even when there is no target
// document and nothing happens.
template <void (*kAction)(Doc&)>
void OnTimeline(ScriptActivation& scope) {
  WorkBudget::Spend(kWorkPerCall);
  if (Doc* doc = scope.GetTargetDoc()) kAction(*doc);
}

// Stepping stops the timeline, as the clip methods do.
void NextFrame(Doc& doc) {
  doc.NextFrame();
  doc.Stop();
}
void PrevFrame(Doc& doc) {
  doc.PrevFrame();
  doc.Stop();
}
void Play(Doc& doc) { doc.Play(); }
void Stop(Doc& doc) { doc.Stop(); }

// Null when the operand finds no clip, so callers check the result or pass it to something that
// takes null.
DisplayInstance* PopTarget(ScriptActivation& scope) {
  WorkBudget::Spend(kWorkPerClipOperation);
  return scope.FindTarget(scope.Stack().Pop());
}

void ActionGotoFrame(ScriptActivation& scope) {
  const int32_t frame = scope.Stack().Pop().ToInteger();
  if (Doc* doc = scope.GetTargetDoc()) doc->GotoFrame(frame);
  OnTimeline<Stop>(scope);
}

void ActionGoToLabel(ScriptActivation& scope) {
  const ScriptString name = scope.Stack().PopText();
  const Doc* doc = scope.GetTargetDoc();
  // The label brings its own document, and that one is moved, while the stop below applies to the
  // target. An unknown label moves nothing but still stops the target.
  if (const LabelRecord* label = doc ? doc->FindLabel(name.Text()) : nullptr)
    label->doc->GotoFrame(label->frame);
  OnTimeline<Stop>(scope);
}

/// Below the frame lie the scene bias and the play flag that the record carries.
void ActionGotoFrame2(ScriptActivation& scope) {
  ScriptStack& stack = scope.Stack();
  const bool play = stack.Pop().ToBoolean();
  // The bias is popped in a statement of its own because C++ does not fix the order in which
  // arguments are evaluated.
  const int32_t bias = stack.Pop().ToInteger();
  GoToFrameOperand(scope, stack.Pop(), bias);
  if (play) return OnTimeline<Play>(scope);
  OnTimeline<Stop>(scope);
}

void ActionCall(ScriptActivation& scope) {
  const int32_t frame = FrameOperand(scope, scope.Stack().Pop());
  // The frame's actions may remove the clip that is being called, so the document is held until
  // they are done. They are picked by time: frame 3 at a duration of 40 is asked for as 120.
  const CountedPtr<Doc> doc = scope.GetTargetDoc();
  if (!doc || frame < 0) return;
  WorkBudget::Spend(kWorkPerClipOperation);
  const ScriptStateSaver saver(scope.Runtime());
  doc->GetRoot()->RunFrameActions(frame * doc->GetFrameDuration());
}

void ActionSetTarget(ScriptActivation& scope) {
  const ScriptValue target = scope.Stack().Pop();
  if (target.ToString().IsEmpty()) return scope.PopTarget();
  WorkBudget::Spend(kWorkPerClipOperation);
  if (DisplayInstance* clip = scope.FindTarget(target)) {
    // The old target must be saved before Attach replaces it, as an empty name later returns to
    // it. A target that is not found leaves everything as it was.
    scope.PushTarget();
    scope.Attach(clip);
  }
}

void ActionGetProperty(ScriptActivation& scope) {
  const auto property = static_cast<ClipProperty>(scope.Stack().Pop().ToInteger());
  ScriptValue value;
  if (DisplayInstance* clip = PopTarget(scope)) {
    // NaN is the answer for a property that the clip leaves unset. Without a clip the value stays
    // undefined.
    value.SetNumber(kScriptNaN);
    clip->GetProperty(property, value);
  }
  scope.Stack().Push(std::move(value));
}

void ActionSetProperty(ScriptActivation& scope) {
  const ScriptValue value = scope.Stack().Pop();
  const auto property = static_cast<ClipProperty>(scope.Stack().Pop().ToInteger());
  if (const CountedPtr<DisplayInstance> clip = PopTarget(scope)) clip->SetProperty(property, value);
}

void ActionCloneSprite(ScriptActivation& scope) {
  const int32_t depth = scope.Stack().Pop().ToInteger();
  const ScriptString name = scope.Stack().PopText();
  CloneClip(scope, PopTarget(scope), name, depth);
}

void ActionRemoveSprite(ScriptActivation& scope) {
  if (DisplayInstance* clip = PopTarget(scope)) RemoveClip(scope, *clip);
}

void ActionStartDrag(ScriptActivation& scope) {
  ScriptStack& stack = scope.Stack();
  DisplayInstance* clip = PopTarget(scope);
  const bool lockCenter = stack.Pop().ToBoolean();
  std::optional<IntRect> bounds;
  // The four sides are on the stack only when this flag is true, and popping them otherwise would
  // take values that belong to other actions. Pushed as 0, 10, 200, 100, they become left 0, top
  // 10, right 200 and bottom 100.
  if (stack.Pop().ToBoolean()) {
    IntRect& rect = bounds.emplace();
    for (int32_t* side : {&rect.bottom, &rect.right, &rect.top, &rect.left}) *side = stack.Pop().ToInteger();
  }
  scope.Runtime().realm->drag.Start(clip, lockCenter, bounds);
}

void ActionEndDrag(ScriptActivation& scope) { EndDrag(scope); }

// The interpreter's lookup table keeps pointers to these entries, so they must live as long as the
// program.
constexpr ActionHandler kHandlers[] = {
    {ActionCode::kNextFrame, OnTimeline<NextFrame>}, {ActionCode::kPrevFrame, OnTimeline<PrevFrame>},
    {ActionCode::kPlay, OnTimeline<Play>},           {ActionCode::kStop, OnTimeline<Stop>},
    {ActionCode::kGotoFrame, ActionGotoFrame},       {ActionCode::kGoToLabel, ActionGoToLabel},
    {ActionCode::kGotoFrame2, ActionGotoFrame2, 3},  {ActionCode::kCall, ActionCall},
    {ActionCode::kSetTarget, ActionSetTarget},       {ActionCode::kSetTarget2, ActionSetTarget},
    {ActionCode::kGetProperty, ActionGetProperty},   {ActionCode::kSetProperty, ActionSetProperty},
    {ActionCode::kCloneSprite, ActionCloneSprite},   {ActionCode::kRemoveSprite, ActionRemoveSprite},
    {ActionCode::kStartDrag, ActionStartDrag},       {ActionCode::kEndDrag, ActionEndDrag},
};

}  // namespace

std::span<const ActionHandler> ClipActions() { return kHandlers; }

}  // namespace reelpane
