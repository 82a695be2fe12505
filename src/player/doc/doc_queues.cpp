// What scripts ask for in the middle of a frame, and the top-level document carries out at its end.

#include "foundation/limit_report.h"
#include "player/core/tree_visit.h"
#include "player/doc/deferred_doc.h"
#include "player/doc/input_tracker.h"
#include "player/script/script_context.h"

namespace reelpane {
namespace {

template <typename Queue>
void Enqueue(Queue& queue, typename Queue::value_type request, size_t limit, const char* limitName) {
  if (queue.size() >= limit) return ReportLimit(limitName);
  queue.push_back(std::move(request));
}

}  // namespace

Doc::Queues& Doc::GetQueues() {
  TopLevel& topLevel = GetTopLevel();
  if (!topLevel.queues) topLevel.queues = std::make_unique<Queues>();
  return *topLevel.queues;
}

void Doc::QueueJump() {
  Doc* const top = root_->GetTopOwner()->GetOwningDoc();
  if (top) Enqueue(top->GetQueues().jumps, {this, docTime_}, kMaxQueuedJumps, "queued jumps");
}

void Doc::QueueRemove(DisplayInstance& clip) {
  Enqueue(GetQueues().removals, &clip, kMaxInstances, "display instances");
}

void Doc::QueueLoad(DisplayInstance& clip, std::string_view url) {
  if (url.size() > kMaxQueuedUrlLength) return ReportLimit("queued loads");
  Enqueue(GetQueues().loads, {&clip, std::string(url)}, kMaxQueuedLoads, "queued loads");
}

void Doc::ProcessJumps() {
  if (!GetQueuesIfAny()) return;
  size_t allowance = GetQueuesIfAny()->jumps.size() * kJumpsPerQueuedJump + kSpareJumps;
  // An action may let go of the queues at any step.
  while (GetQueuesIfAny() && !GetQueuesIfAny()->jumps.empty()) {
    if (allowance-- == 0) return ReportLimit("jumps between frames");
    const TreeVisit visit;
    if (!visit) return;
    std::deque<JumpRecord>& jumps = GetQueuesIfAny()->jumps;
    const CountedPtr<Doc> doc = jumps.front().doc.Get();
    const double time = jumps.front().time;
    jumps.pop_front();
    if (doc) doc->root_->SetFrameTime(time);
    if (doc && GetQueuesIfAny() && GetQueuesIfAny()->jumps.empty()) ShowJump(*doc, time);
  }
}

/// Brings the contents of `doc` to the frame that it has jumped to.
void Doc::ShowJump(Doc& doc, double time) {
  const double frameDuration = GetFrameDuration();
  double localTime = LastFrameTime().value_or(-frameDuration) + frameDuration;
  for (const DisplayInstance* item = doc.root_->GetOwner(); item; item = item->GetOwner()) {
    localTime -= item->GetStartTime();
  }
  doc.ExpectRootNews();
  doc.root_->Update(localTime, UpdateMode::kContinue);
  doc.root_->Tick(time, TickMode::kWithEvents);
}

void Doc::ProcessPending() {
  if (GetQueuesIfAny()) ProcessLoads();
  if (GetQueuesIfAny()) ProcessRemovals();
}

void Doc::ProcessLoads() {
  for (const LoadRecord& load : std::exchange(GetQueuesIfAny()->loads, {})) {
    if (const CountedPtr<ScriptContext> context = scriptContext_)
      context->LoadLevel(load.target.Get(), load.url);
  }
}

void Doc::ProcessRemovals() {
  for (const auto& clip : std::exchange(GetQueuesIfAny()->removals, {})) {
    if (InputTracker* const input = GetInputIfAny()) input->OnClipRemoved();
    if (clip != root_) ForgetGeneratedCharacters(*clip);
  }
}

void Doc::ForgetGeneratedCharacter(DisplayInstance& item, int32_t id) {
  CharacterDictionary* const dictionary = item.GetPlacement().GetDictionary();
  if (!dictionary || id < kFirstGeneratedId) return;
  const CountedPtr<CharObject> character = dictionary->Find(id);
  dictionary->Remove(id);
  if (Doc* doc = As<Doc>(character.Get())) {
    doc->LeaveParentDoc();
    ForgetGeneratedCharacters(*doc->root_);
  } else if (auto* instance = As<DisplayInstance>(character.Get())) {
    ForgetGeneratedCharacters(*instance);
  } else if (auto* deferred = As<DeferredDoc>(character.Get())) {
    deferred->LeaveParentDoc();
    deferred->Forget();
  }
}

/// A definition with a generated id was made for one placement, so it goes with it.
void Doc::ForgetGeneratedCharacters(DisplayInstance& item) {
  const TreeVisit visit;
  if (!visit) return;
  ForgetGeneratedCharacter(item, item.GetCharacterId());
  for (const auto& key : item.Tracks().characterId.Keys()) ForgetGeneratedCharacter(item, key.value);
  for (DisplayInstance* child : item.GetChildren()) ForgetGeneratedCharacters(*child);
}

}  // namespace reelpane
