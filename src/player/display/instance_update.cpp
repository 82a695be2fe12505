// How a display instance follows its keyframe tracks.

#include <new>

#include "foundation/text.h"
#include "player/core/tree_visit.h"
#include "player/display/display_instance.h"
#include "player/display/placed_timeline.h"
#include "player/display/read_ahead.h"
#include "player/doc/deferred_doc.h"

namespace reelpane {
namespace {

constexpr Flags<CharFlag> kFlagsOfOneUpdate = {CharFlag::kLoadDelivered, CharFlag::kUnloadDelivered,
                                               CharFlag::kEnterFrameDelivered, CharFlag::kClipActionsReplaced,
                                               CharFlag::kRenamedByTimeline};
constexpr std::string_view kNoName = "~";

template <typename Function>
void ForEachTrack(InstanceTracks& tracks, Function function) {
  function(tracks.characterId);
  function(tracks.visibility);
  function(tracks.matrix);
  function(tracks.name);
}

bool IsSameTrack(const auto& a, const auto& b) { return static_cast<const void*>(&a) == &b; }

}  // namespace

TrackNames::~TrackNames() {
  if (word_ == kFirstInside || !word_) return;
  std::destroy_n(GetBlock()->Names(), GetBlock()->count);
  ::operator delete(GetBlock());
}

bool TrackNames::Reserve() {
  const bool firstInside = word_ == kFirstInside;
  Block* const old = firstInside ? nullptr : GetBlock();
  const uint32_t count = firstInside ? 1 : old ? old->count : 0;
  if (old && old->capacity > count) return true;
  const uint32_t capacity = std::max<uint32_t>(2, count * 2);
  if (capacity <= count) return false;
  void* const memory = ::operator new (sizeof(Block) + size_t{capacity} * sizeof(std::string), std::nothrow);
  if (!memory) return false;
  auto* const grown = new (memory) Block{count, capacity};
  if (firstInside) {
    std::construct_at(grown->Names(), inside_.View());
    inside_.Assign({});
  } else if (old) {
    std::uninitialized_move_n(old->Names(), count, grown->Names());
    std::destroy_n(old->Names(), count);
    ::operator delete(old);
  }
  word_ = reinterpret_cast<uintptr_t>(grown);
  return true;
}

bool TrackNames::Add(std::string_view name) {
  if (!word_ && inside_.View().empty()) {
    inside_.Assign(name);
    word_ = kFirstInside;
    return true;
  }
  if (!Reserve()) return false;
  Block* const block = GetBlock();
  std::construct_at(block->Names() + block->count, name);
  ++block->count;
  return true;
}

void TrackNames::Save(std::string_view name) {
  if (word_ == kFirstInside && !Reserve()) return;
  inside_.Assign(name);
}

void InstanceTracks::NarrowRareToSteady(double time, TimeSpan& span) {
  if (rare_) {
    rare_->ForEach([&](auto& track) { track.NarrowToSteady(time, frameDuration, span); });
    return;
  }
  if (!hasDefaults_) return;
  // As a track whose one key is at the time of the defaults.
  const double lookAhead = frameDuration * 0.5;
  if (defaultsTime_ <= time + lookAhead) {
    span.from = std::max(span.from, defaultsTime_ - lookAhead);
  } else {
    span.until = std::min(span.until, defaultsTime_ - lookAhead);
  }
}

void InstanceTracks::KeyRareDefaults(double time, Allowance& allowance) {
  if (!rare_) {
    if (!hasDefaults_) {
      defaultsTime_ = time;
      hasDefaults_ = true;
      return;
    }
    // A later frame repeats the defaults, which the tracks leave out, and the same frame keeps them.
    const double frame = KeyframeTrack<bool>::FrameOf(time, frameDuration);
    const double kept = KeyframeTrack<bool>::FrameOf(defaultsTime_, frameDuration);
    if (kept <= frame) return;
  }
  if (RareTracks* const rare = ChangeRare(allowance)) InsertDefaults(*rare, time);
}

void InstanceTracks::InsertDefaults(RareTracks& rare, double time) const {
  rare.clipDepth.Insert(time, DefaultOf<int32_t>(), frameDuration);
  rare.colorTransform.Insert(time, DefaultOf<PackedColorTransform>(), frameDuration);
  rare.hasColorTransform.Insert(time, DefaultOf<bool>(), frameDuration);
  rare.clipActions.Insert(time, DefaultOf<ActionListRef>(), frameDuration);
  rare.ratio.Insert(time, DefaultOf<float>(), frameDuration);
}

RareTracks* InstanceTracks::ChangeRare(Allowance& allowance) {
  if (rare_) return rare_.get();
  rare_.reset(new (std::nothrow) RareTracks);
  if (!rare_) return nullptr;
  allowance.Book(sizeof(RareTracks));
  if (std::exchange(hasDefaults_, false)) InsertDefaults(*rare_, defaultsTime_);
  return rare_.get();
}

void InstanceTracks::ResetRare() {
  hasDefaults_ = false;  // One key in each.
  if (!rare_) return;
  rare_->ForEach([&](auto& track) {
    if (track.Keys().size() == 1) track.Clear();
    track.ShrinkToFit();
  });
}

void DisplayInstance::SetFrameDuration(double seconds) {
  framedByDoc_ = seconds != 0;
  ExpectNews();
  if (InstanceTracks* const tracks = MadeTracks()) tracks->frameDuration = seconds;
}

InstanceTracks& DisplayInstance::MakeTracks() {
  if (tracks_.IsInPlace()) return RemakeTracks();
  auto* const tracks = new InstanceTracks;
  tracks_.Set(tracks);
  allowance_.Book(sizeof(InstanceTracks));
  const Doc* const doc = framedByDoc_ ? GetOwningDoc() : nullptr;
  tracks->frameDuration = doc ? doc->GetFrameDuration() : 0;
  return *tracks;
}

// The allowance paid for them once, and still does.
InstanceTracks& DisplayInstance::RemakeTracks() {
  auto* const tracks = new InstanceTracks;
  FillInPlace(*tracks);
  tracks->names.Add(GetName());  // Inside, with no memory of its own.
  tracks->name.SetOnlyKey(0, 0);
  tracks_.Set(tracks);
  return *tracks;
}

void DisplayInstance::FillInPlace(InstanceTracks& tracks) {
  const double frameDuration = tracks_.FrameDurationInPlace();
  tracks.frameDuration = frameDuration;
  tracks.visibility.SetOnlyKey(0, Presence::kPresent);
  tracks.characterId.SetOnlyKey(0, GetCharacterId());
  tracks.matrix.SetOnlyKey(0, PlaneMatrix::Of(GetMatrix()));
  tracks.KeyRareDefaults(0, allowance_);
  tracks.trackCharacterId = TrackCharacterId();
}

bool DisplayInstance::CanKeepTracksInPlace(const InstanceTracks& tracks) const {
  const auto atZero = [](const auto* key) { return key && std::bit_cast<uint64_t>(double{key->time}) == 0; };
  const auto* const presence = tracks.visibility.OnlyKey();
  const auto* const id = tracks.characterId.OnlyKey();
  const auto* const matrix = tracks.matrix.OnlyKey();
  const auto* const name = tracks.name.OnlyKey();
  if (!atZero(presence) || !atZero(id) || !atZero(matrix) || !atZero(name) || hasScriptTransform_ ||
      std::signbit(tracks.frameDuration) || !tracks.HasRareDefaultsAtZero() ||
      tracks.trackCharacterId != (wasUpdated_ ? GetCharacterId() : kNoCharacter)) {
    return false;
  }
  const PlaneMatrix shown = PlaneMatrix::Of(GetMatrix());
  // The name is kept inside, as it is made again.
  return presence->value == Presence::kPresent && id->value == GetCharacterId() && name->value == 0 &&
         std::memcmp(&matrix->value, &shown, sizeof shown) == 0 && tracks.names.HoldsOneInside() &&
         GetName().size() <= CompactName::kMostInside && tracks.names[0] == GetName();
}

void DisplayInstance::KeepTracksInPlace() {
  const InstanceTracks* const tracks = tracks_.Get();
  if (tracks && CanKeepTracksInPlace(*tracks)) tracks_.KeepInPlace(tracks->frameDuration);
}

// Evaluating a track without keys changes nothing in it, so all instances without any can share these.
InstanceTracks& DisplayInstance::KeysInForce() {
  static InstanceTracks none;
  InstanceTracks* const tracks = tracks_.Get();
  return tracks ? *tracks : none;
}

void DisplayInstance::Update(double time, UpdateMode mode) {
  const TreeVisit visit;
  if (!visit) return;
  const Doc* const doc = GetOwningDoc();
  const double trackTime = doc ? doc->CurrentTime() : time;

  SetFlag(kFlagsOfOneUpdate, false);
  if (!attributesSteady_.Contains(trackTime)) UpdateAttributes(trackTime);
  if (!hasScriptTransform_ && !matrixSteady_.Contains(trackTime)) UpdateMatrix(trackTime);
  using enum VisibilityState;
  if (LatestVisibilityIsAnyOf({kEnters, kReplaced})) {
    mode = UpdateMode::kRestart;
  }
  if (mode == UpdateMode::kRestart) RestartTimeline(doc ? doc->QuantizeTime(time) : time);

  // A jump made between two frames starts its clips at the coming one; until then they wait at 0.
  const double localTime = std::max(time - startTime_, 0.0);
  hasStageChange_ = LatestIsStageChange();
  if (mode == UpdateMode::kRestart || !childrenSteady_.Contains(trackTime)) UpdateChildren(localTime, mode);
  if (!HasTimeline()) {
    if (ShowsDeferredDoc()) GetDeferredDoc()->Update(*this, localTime, mode);
    return;
  }
  // A sprite's document, the most common timeline, first: it is no button, and takes a call of its own.
  if (characterKind_ == CharacterKind::kDoc) {
    Doc* const placed = static_cast<Doc*>(GetCharacter());
    if (!placed->HoldsHandedMatrix()) {
      placed->SetLocalMatrix(GetWorldMatrix());
      placed->SetHoldsHandedMatrix(true);
    }
    placed->Update(localTime, mode);  // A virtual call would read another cache line of the document.
    if (!placed->IsRootIdle()) hasStageChange_ |= placed->GetRoot()->hasStageChange_;
    return;
  }
  auto* const instance = static_cast<DisplayInstance*>(GetCharacter());
  if (GetPlacedButton() && !instance->GetOwner()) instance->SetOwner(this);
  instance->SetLocalMatrix(GetWorldMatrix());
  instance->Update(characterKind_ == CharacterKind::kOtherInstance ? trackTime : localTime, mode);
  instance->NoteStageChange();  // Updated here rather than by a parent, if it has one.
  hasStageChange_ |= instance->hasStageChange_;
}

// The tracks that are kept in place are shown for the while by a set on the stack, which reading changes
// in nothing. Its name track may stay empty: the one name is the instance's own, which the update would
// leave as it is, and the one key of the name, from time 0, narrows the steady spans as each other key does.
// The matrix is updated with the attributes, as Update goes on to do.
void DisplayInstance::UpdateInPlace(double trackTime, bool attributes) {
  InstanceTracks shown;
  FillInPlace(shown);
  if (attributes) UpdateAttributes(trackTime, shown);
  if (!hasScriptTransform_ && !matrixSteady_.Contains(trackTime)) UpdateMatrix(trackTime, shown);
}

void DisplayInstance::UpdateChildren(double localTime, UpdateMode mode) {
  const Doc* const doc = GetOwningDoc();
  const std::span<DisplayInstance* const> children = GetChildren();
  ReadAhead::Updating ahead(children, doc ? doc->CurrentTime() : localTime);
  TimeSpan steady = TimeSpan::Always();
  const uint32_t noted = takersNoted_;
  bool takers = false;
  for (size_t i = 0; i < children.size(); ++i) {
    ahead.Before(i);
    DisplayInstance& child = *children[i];
    child.Update(localTime, mode);
    const bool stageChange = child.hasStageChange_;
    takers |= stageChange | child.hasActions_;
    hasStageChange_ |= stageChange;
    steady = doc && child.GetOwningDoc() == doc ? steady.Intersection(child.SteadySpan()) : TimeSpan{};
  }
  childrenSteady_ = steady;
  // Each child was looked at after its update. Only a long list whose children took no events, while nothing
  // anywhere came to take them, is skipped: so the flag is never clear while a child takes events. A shorter
  // list lies in the cache, and is looked through each time.
  childrenMayTakeEvents_ = takers || children.size() <= ReadAhead::kLongList || takersNoted_ != noted;
}

/// While an update would do nothing at all. A timeline or a handler needs every one.
TimeSpan DisplayInstance::SteadySpan() const {
  if (characterKind_ != CharacterKind::kDrawing || hasActions_ || GetChildCount() > 0) return {};
  const TimeSpan attributes = attributesSteady_.Wide();
  return hasScriptTransform_ ? attributes : attributes.Intersection(matrixSteady_.Wide());
}

TimeSpan DisplayInstance::IdleSpan() const {
  if (characterKind_ != CharacterKind::kDrawing || TakesEvents() || TestFlags(kFlagsOfOneUpdate)) return {};
  if (LatestIsStageChange()) return {};
  const TimeSpan span = attributesSteady_.Wide().Intersection(childrenSteady_.Wide());
  return hasScriptTransform_ ? span : span.Intersection(matrixSteady_.Wide());
}

/// Has the next update look at the tracks, whatever the time.
void DisplayInstance::ExpectNews() {
  attributesSteady_ = {};
  if (parent_) parent_->childrenSteady_ = {};
  // Either may be a document's root item, which its document no longer skips.
  const DisplayInstance& top = parent_ ? *parent_ : *this;
  if (top.parent_) return;
  if (Doc* const doc = top.GetOwningDoc(); doc && doc->GetRoot() == &top) doc->ExpectRootNews();
}

void DisplayInstance::RestartTimeline(double startTime) {
  startTime_ = startTime;
  if (FrameScript* const frames = Frames()) frames->lastFrameTime.reset();
}

void DisplayInstance::UpdateAttributes(double trackTime) {
  if (tracks_.IsInPlace()) return UpdateInPlace(trackTime, true);
  UpdateAttributes(trackTime, KeysInForce());
}

void DisplayInstance::UpdateAttributes(double trackTime, InstanceTracks& tracks) {
  UpdateCharacter(trackTime, tracks);
  UpdateVisibility(trackTime, tracks);
  const double frameDuration = tracks.frameDuration;
  const ActionListRef* const actions = tracks.Evaluate(&RareTracks::clipActions, trackTime);
  if (actions && SetClipActions(*actions)) SetFlag(CharFlag::kClipActionsReplaced);
  if (const int32_t* clipDepth = tracks.Evaluate(&RareTracks::clipDepth, trackTime)) SetClipDepth(*clipDepth);
  if (const float* ratio = tracks.Evaluate(&RareTracks::ratio, trackTime); ratio && *ratio != ratio_) {
    NoteVisibleChange();
    SetRatio(*ratio);
  }
  UpdateName(trackTime, tracks);
  UpdateColor(trackTime, tracks);

  // Entering, leaving and a new character last for one update, so the next has work in any case.
  attributesSteady_ = matrixSteady_ = {};
  if (characterChanged_ || IsStageChange(*LatestVisibility())) return;
  TimeSpan steady = TimeSpan::Always();
  ForEachTrack(tracks, [&](auto& track) {
    if (!IsSameTrack(track, tracks.matrix)) track.NarrowToSteady(trackTime, frameDuration, steady);
  });
  tracks.NarrowRareToSteady(trackTime, steady);
  attributesSteady_ = steady;
}

void DisplayInstance::UpdateCharacter(double trackTime, InstanceTracks& tracks) {
  const bool first = !wasUpdated_;
  wasUpdated_ = true;
  const int32_t fromTrack = TrackCharacterId();
  const int32_t last = first ? kNoCharacter : fromTrack == kNoCharacter ? GetCharacterId() : fromTrack;

  const int32_t* const id = tracks.characterId.Evaluate(trackTime, tracks.frameDuration);
  characterChanged_ = id && (first || (*id != GetCharacterId() && *id != fromTrack));
  if (!characterChanged_) return;
  SetLastCharacterId(last);  // Read only while the change is the latest.
  SetChanged();
  // Those kept in place give the placement's own, as the instance tells.
  tracks.trackCharacterId = *id;
  SetCharacterId(*id);
  if (!first && !TestFlags(CharFlag::kMadeByScript)) DropScriptTransform();
}

VisibilityState DisplayInstance::GetVisibilityState(double time) {
  if (!LatestVisibility()) {
    MadeTracks();
    InstanceTracks& tracks = KeysInForce();
    SetLatestVisibility(StateFor(tracks.visibility.Evaluate(time, tracks.frameDuration)));
  }
  return *LatestVisibility();
}

VisibilityState DisplayInstance::StateFor(const Presence* presence) const {
  if (!presence) return VisibilityState::kPresent;
  const bool wasAbsent = TestFlags(CharFlag::kHidden);
  if (*presence == Presence::kAbsent) return wasAbsent ? VisibilityState::kAbsent : VisibilityState::kLeaves;
  if (wasAbsent) return VisibilityState::kEnters;
  return characterChanged_ ? VisibilityState::kReplaced : VisibilityState::kPresent;
}

void DisplayInstance::UpdateVisibility(double trackTime, InstanceTracks& tracks) {
  using enum VisibilityState;
  VisibilityState state = StateFor(tracks.visibility.Evaluate(trackTime, tracks.frameDuration));
  if (state == kEnters || state == kLeaves) {
    SetHidden(state == kLeaves);
    SetChanged();
    if (IsMask()) RepaintSiblings();
  }
  // No tick follows an update between two frames, which must not cost a clip its events or its first frame.
  if (stageChangeDue_ && (state == kPresent || state == kReplaced)) state = kEnters;
  if (stageChangeDue_ && state == kAbsent) state = kLeaves;
  stageChangeDue_ = hasActions_ && IsStageChange(state);
  SetLatestVisibility(state);
}

void DisplayInstance::UpdateMatrix(double trackTime) {
  if (tracks_.IsInPlace()) return UpdateInPlace(trackTime, false);
  UpdateMatrix(trackTime, KeysInForce());
}

void DisplayInstance::UpdateMatrix(double trackTime, InstanceTracks& tracks) {
  KeyframeTrack<PlaneMatrix>& track = tracks.matrix;
  const PlaneMatrix* const key = track.Evaluate(trackTime, tracks.frameDuration);
  if (key && key->Expand() != GetMatrix()) {
    NoteVisibleChange();
    // SetLocalMatrix for an instance without a script's matrix, as both callers update only such, less the
    // test just made. The new matrix goes straight to its place rather than through a copy.
    if (tracks_.IsInPlace()) {
      RemakeTracksThenSetMatrix(key->Expand());
    } else {
      placement_.matrix = key->Expand();
      OnMatrixChanged();
    }
  }
  TimeSpan steady = TimeSpan::Always();
  track.NarrowToSteady(trackTime, tracks.frameDuration, steady);
  matrixSteady_ = steady;
}

void DisplayInstance::UpdateName(double trackTime, InstanceTracks& tracks) {
  const int32_t* const index = tracks.name.Evaluate(trackTime, tracks.frameDuration);
  if (!index) return;
  const bool isNamed = *index >= 0 && *index < std::ssize(tracks.names);
  const std::string_view name = (isNamed ? tracks.names[*index] : kNoName).substr(0, kMaxNameLength);
  if (EqualsNoCase(name, GetName())) return;
  // Keeping the old name may move the one that `name` shows.
  std::string renamed(GetName());
  SetName(name);
  tracks.names.Save(renamed);
  SetFlag(CharFlag::kRenamedByTimeline);
}

void DisplayInstance::UpdateColor(double trackTime, InstanceTracks& tracks) {
  const bool* const hasTransform = tracks.Evaluate(&RareTracks::hasColorTransform, trackTime);
  if (!hasTransform) return;
  if (!*hasTransform) {
    if (!GetColorTransform() || GetAlphaOverride()) return;
    NoteVisibleChange();
    ClearColorTransform();
  } else if (const auto* key = tracks.Evaluate(&RareTracks::colorTransform, trackTime)) {
    ColorTransform wanted = key->Expand();
    wanted.alpha.multiplier = GetAlphaOverride().value_or(wanted.alpha.multiplier);
    if (wanted == GetColorTransformOrIdentity()) return;
    NoteVisibleChange();
    SetColorTransform(wanted);
  }
}

void DisplayInstance::ResetAnimations() {
  ExpectNews();
  if (InstanceTracks* const tracks = MadeTracks()) {
    ForEachTrack(*tracks, [&](auto& track) {
      if (track.Keys().size() == 1 && !IsSameTrack(track, tracks->characterId)) track.Clear();
      track.ShrinkToFit();
    });
    tracks->ResetRare();
  }
  for (DisplayInstance* child : GetChildren()) child->ResetAnimations();
  if (boundsDirty_) ComputeBounds();
}

void DisplayInstance::ResetPlaybackState() {
  const TreeVisit visit;
  if (!visit) return;
  SetChanged();
  wasUpdated_ = characterChanged_ = false;
  if (InstanceTracks* const tracks = tracks_.Get()) tracks->trackCharacterId = kNoCharacter;
  SetLatestVisibility(std::nullopt);
  ExpectNews();
  if (InstanceTracks* const tracks = tracks_.Get()) tracks->names.ClearSaved();  // Those in place saved none.
  RestartTimeline(0);
  InvalidateBounds();
  for (DisplayInstance* child : GetChildren()) child->ResetPlaybackState();
}

}  // namespace reelpane
