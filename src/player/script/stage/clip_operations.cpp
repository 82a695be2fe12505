/*
 * Carries out what scripts do to clips: going to frames, attaching, cloning, removing, swapping
 * depths and ending a drag. A clip is held by its parent's child list and also entered in its
 * document's dictionaries by depth and id, so operations that move or remove it must keep these in
 * step. AttachClip and CloneClip both go through RemoveClip to clear what stands in the way, and
 * the work of making or removing clips is charged to the WorkBudget.
 */
#include "player/script/stage/clip_operations.h"

#include "foundation/text.h"
#include "player/render/render_driver.h"
#include "player/script/script_runtime.h"
#include "player/swf/movie_loader.h"

namespace reelpane {
namespace {

/// A dictionary entry may since have passed to another instance.
template <typename Table>
void Forget(Table& dictionary, int32_t key, const DisplayInstance& clip) {
  if (dictionary.Find(key) == &clip) dictionary.Remove(key);
}

// Enters the new depth but leaves the old entry alone; SwapDepths drops that beforehand.
void MoveToDepth(DisplayInstance& clip, int32_t depth) {
  clip.SetDepth(depth);
  clip.SetChanged();
  if (Doc* doc = clip.GetOwningDoc()) doc->InstancesByDepth().Add(&clip, depth);
}

}  // namespace

int32_t FrameOperand(ScriptActivation& scope, const ScriptValue& value, int32_t bias) {
  const Doc* doc = scope.GetTargetDoc();
  const LabelRecord* label = doc ? doc->FindLabel(value.ToString().Text()) : nullptr;
  // The label of a sprite inside this timeline numbers a frame of that sprite, not of this one.
  if (label && label->doc != doc) label = nullptr;
  // A label gives its frame without the bias. A number counts from 1, so 5 with bias 10 gives
  // frame 14, and 0 without bias gives -1, which GoToFrameOperand ignores. The wrapping arithmetic
  // keeps extreme numbers from overflowing.
  return label ? label->frame : WrapAdd(WrapSub(value.ToInteger(), 1), bias);
}

void GoToFrameOperand(ScriptActivation& scope, const ScriptValue& value, int32_t bias) {
  const int32_t frame = FrameOperand(scope, value, bias);
  if (Doc* doc = scope.GetTargetDoc(); doc && frame >= 0) doc->GotoFrame(frame);
}

int32_t StageDepth(int32_t scriptDepth) { return WrapAdd(scriptDepth, kScriptDepthOffset); }

void AttachClip(ScriptActivation& scope, DisplayInstance& parent, int32_t id, std::string_view name,
                int32_t scriptDepth) {
  WorkBudget::Spend(kWorkPerNewClip);
  // The runtime refers to the movie only weakly, so this count holds it until the clip is in
  // place.
  const CountedPtr<Doc> movie = scope.Runtime().movie.Get();
  if (!movie) return;
  DisplayInstance* occupant = parent.FindChildAtDepth(StageDepth(scriptDepth));
  // Only a clip is cleared away; another kind of instance at that depth is left there.
  if (occupant && occupant->IsClip()) RemoveClip(scope, *occupant);
  if (!DisplayInstance::CanCreate()) return;

  const auto clip = MakeCounted<DisplayInstance>();
  clip->SetDictionary(&movie->GetCharacters());
  clip->SetDepth(StageDepth(scriptDepth));
  clip->SetFlag({CharFlag::kAttached, CharFlag::kMadeByScript});
  clip->SetOwningDoc(parent.GetDoc());
  if (!name.empty()) clip->SetName(name);
  clip->Tracks().visibility.Insert(0, Presence::kPresent, clip->Tracks().frameDuration);

  if (const CountedPtr<MovieLoader> loader = MovieLoader::Of(*movie->GetRoot())) {
    // The loader's answer replaces the requested id, and is what the clip and its track record
    // below.
    id = loader->InstantiateCharacter(&parent, clip.Get(), id, 0);
  }
  clip->SetCharacterId(id);
  clip->Tracks().characterId.Insert(0, id, clip->Tracks().frameDuration);
  clip->SetChanged();
  if (!parent.AddChild(clip.Get())) return RemoveClip(scope, *clip);
  parent.SortChildrenByDepth();
  clip->PushMatrix();
}

bool CloneClip(ScriptActivation& scope, DisplayInstance* source, const ScriptString& name,
               int32_t scriptDepth) {
  // Removing the namesake may drop other references, so the source and its parent are held until
  // the end.
  const CountedPtr<DisplayInstance> original = source;
  const CountedPtr<DisplayInstance> parent = source ? source->GetParentClip() : nullptr;
  if (!parent || EqualsNoCase(name.Text(), source->GetName())) return false;
  // An empty name would resolve to the current clip.
  DisplayInstance* namesake = name.IsEmpty() ? nullptr : scope.FindTarget(ScriptValue::String(name));
  if (namesake) RemoveClip(scope, *namesake);

  // A clip that AttachClip made is attached again from its character id; others are duplicated by
  // their loader.
  if (source->TestFlags(CharFlag::kAttached)) {
    AttachClip(scope, *parent, source->GetCharacterId(), name.Text(), scriptDepth);
  } else if (const CountedPtr<MovieLoader> loader = MovieLoader::Of(*source)) {
    WorkBudget::Spend(kWorkPerNewClip);
    loader->DuplicateClip(*source, scriptDepth, name.Text());
  }

  // Neither branch hands over the new clip, so it is looked up in the parent by its name.
  const ScriptValue* made = parent->ResolveMember(name.Text());
  if (DisplayInstance* clone = made ? made->GetInstance() : nullptr) {
    clone->SetFlag(CharFlag::kMadeByScript);
    clone->SetChanged();
    clone->SetScriptMatrix(source->GetMatrix());
  }
  return true;
}

void RemoveClip(ScriptActivation& scope, DisplayInstance& clip) {
  // RemoveChild at the end may give up the last other reference to the clip.
  const CountedPtr<DisplayInstance> keepAlive = &clip;
  WorkBudget::Spend(kWorkPerClipOperation);
  if (Doc* top = scope.Runtime().TopDoc()) top->QueueRemove(clip);
  if (scope.GetTargetClip() == &clip) scope.Attach(nullptr);

  clip.InvalidateScreenRect();
  // The new name keeps later lookups of the old one from finding this clip.
  clip.SetName("#Deleted#");
  clip.GetSelfValue().RevokeInstance();
  clip.SetScriptVisibility(true);
  clip.SetChanged();
  clip.SetActive(false);
  if (Doc* doc = clip.GetOwningDoc()) {
    Forget(doc->InstancesByDepth(), clip.GetDepth(), clip);
    Forget(doc->InstancesById(), clip.GetCharacterId(), clip);
  }
  if (DisplayInstance* parent = clip.GetParent()) parent->RemoveChild(&clip);
}

bool SwapDepths(DisplayInstance& clip, const ScriptValue& target) {
  DisplayInstance* parent = clip.GetParent();
  Doc* doc = clip.GetOwningDoc();
  if (!parent || !doc) return false;

  int32_t depth = StageDepth(target.ToInteger());
  DisplayInstance* partner = target.GetInstance();
  // A clip as target gives its own depth and must be a sibling. Otherwise the number picks the
  // depth, and whatever stands there becomes the partner, if there is one.
  if (target.Is(ValueKind::kMovieClip)) {
    if (!partner || partner->GetParent() != parent) return false;
    depth = partner->GetDepth();
  } else {
    partner = parent->FindChildAtDepth(depth);
    if (!partner && depth == -1) return false;
  }

  // Without a partner nothing takes over the old depth, and its entry would go on leading to this
  // clip.
  Forget(doc->InstancesByDepth(), clip.GetDepth(), clip);
  // The partner moves first, while the clip still has its old depth: with the clip at 3 and the
  // partner at 7, the partner goes to 3 and then the clip to 7. In the other order both would end
  // at 7.
  if (partner) MoveToDepth(*partner, clip.GetDepth());
  MoveToDepth(clip, depth);
  parent->SortChildrenByDepth();
  return true;
}

bool EndDrag(ScriptActivation& scope) {
  // The drag belongs to the shared realm, so a script can end one that another movie of the realm
  // began.
  ScriptRealm& realm = *scope.Runtime().realm;
  return realm.drag.End(scope.Runtime().TopDoc(), realm.input.driver.Get(), realm.input.mouse);
}

}  // namespace reelpane
