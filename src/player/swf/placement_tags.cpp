#include <algorithm>

#include "player/swf/movie_loader.h"
#include "player/swf/records.h"

// A placement changes nothing on the stage. It adds keys to an instance's tracks, at the time of the frame
// that is being read; those of frame 0 also apply at once, so that a new clip is whole before its first
// update.

namespace reelpane {
namespace {

enum class PlaceFlag : uint8_t {
  kCharacter = 0x02,
  kMatrix = 0x04,
  kColorTransform = 0x08,
  kRatio = 0x10,
  kName = 0x20,
  kClipDepth = 0x40,
  kClipActions = 0x80,
};

constexpr int32_t kNoName = -1;

/// Whether nothing stands at the instance's depth before the tag: a character placed there starts afresh.
bool IsVacant(const InstanceTracks& tracks) {
  const TrackKey<Presence>* const last = tracks.visibility.LastKey();
  return !last || last->value == Presence::kAbsent;
}

}  // namespace

/// The depth holds one placement. A removal that also names the character finds it by that when the depth
/// holds nothing.
DisplayInstance* MovieLoader::FindPlacement(std::optional<int32_t> id, int32_t depth) const {
  DisplayInstance* instance = As<DisplayInstance>(doc_->InstancesByDepth().Find(depth));
  return instance || !id ? instance : As<DisplayInstance>(doc_->InstancesById().Find(*id));
}

/// A child of the current timeline that is absent from the start. Null when the limits forbid another.
CountedPtr<DisplayInstance> MovieLoader::NewPlacement(int32_t depth) {
  if (!DisplayInstance::CanCreate()) return nullptr;
  const auto instance = MakeCounted<CharacterInstance>();
  instance->SetDepth(depth);
  instance->SetOwningDoc(doc_.Get());
  InstanceTracks& tracks = instance->Tracks();
  instance->SetFrameDuration(secondsPerFrame_);
  tracks.visibility.Insert(0, Presence::kAbsent, tracks.frameDuration);
  return doc_->GetRoot()->AddChild(instance.Get()) ? instance : nullptr;
}

void MovieLoader::PlaceObject() {
  if (!DisplayInstance::HasPlacementMemory()) return;
  const int32_t fileId = stream_.ReadU16();
  const int32_t depth = stream_.ReadU16();
  const int32_t id = CopyDefinition(fileId);
  if (id == kNoCharacter) return;

  // A character may stand at many depths at once.
  CountedPtr<DisplayInstance> instance = FindPlacement(std::nullopt, depth);
  if (!instance) {
    instance = NewPlacement(depth);
    if (!instance) return;
    instance->SetName("");
    doc_->InstancesByDepth().Add(instance.Get(), depth);
    doc_->InstancesById().Add(instance.Get(), id);
  }
  instance->SetDictionary(&Dictionary());
  instance->SetDepth(depth);
  InstanceTracks& tracks = instance->Tracks();
  // A placement on an empty depth starts without a tint, as one of the later tag does.
  if (IsVacant(tracks)) tracks.KeyRareDefaults(FrameTime(), instance->GetAllowance());
  tracks.visibility.Insert(FrameTime(), Presence::kPresent, tracks.frameDuration);
  KeyCharacter(*instance, id, FrameTime());
  KeyMatrix(*instance, ReadMatrix(stream_));
  if (stream_.Available() > 0) KeyColorTransform(*instance, ReadColorTransform(stream_, false));
  if (ClassifyCharacter(id) == DefinitionKind::kSprite) PublishUrl(*instance);
}

void MovieLoader::PlaceObject2(const Duplicate* duplicate) {
  if (!DisplayInstance::HasPlacementMemory()) return;
  const uint32_t start = stream_.Position();
  const auto flags = Flags<PlaceFlag>::FromBits(stream_.ReadU8());
  const int32_t depth = stream_.ReadU16();

  CountedPtr<DisplayInstance> instance = duplicate ? nullptr : FindPlacement(std::nullopt, depth);
  // A move changes what stands at the depth. With nothing there, not even what was removed from it, it has
  // nothing to change.
  if (!flags.Has(PlaceFlag::kCharacter) && !duplicate && (!instance || IsVacant(instance->Tracks()))) return;
  const bool isNew = !instance;
  if (isNew) {
    instance = NewPlacement(duplicate ? duplicate->depth : depth);
    if (!instance) return;
    instance->SetHidden(true);
    if (!duplicate) doc_->InstancesByDepth().Add(instance.Get(), depth);
  }
  instance->SetDictionary(&Dictionary());
  const bool vacant = IsVacant(instance->Tracks());
  KeyPresence(instance->Tracks());

  const int32_t id = flags.Has(PlaceFlag::kCharacter) ? stream_.ReadU16() : kNoCharacter;
  if (id != kNoCharacter) KeyDefaults(*instance);
  if (flags.Has(PlaceFlag::kMatrix)) {
    KeyMatrix(*instance, ReadMatrix(stream_));
  } else if (id != kNoCharacter && vacant && !isNew) {
    KeyMatrix(*instance, Matrix34());  // Only a character that replaces another keeps its matrix.
  }
  if (flags.Has(PlaceFlag::kColorTransform)) KeyColorTransform(*instance, ReadColorTransform(stream_, true));
  if (flags.Has(PlaceFlag::kRatio)) KeyRatio(*instance, stream_.ReadU16() / 65535.0f);

  const DefinitionKind kind = ClassifyCharacter(id);
  const bool isClip = kind == DefinitionKind::kSprite;
  // Only a placement of a character keeps where its tag is, and most placements move what is there.
  const ParseContext context =
      kind != DefinitionKind::kNone ? CaptureContext(DefinitionKind::kPlacement, start) : ParseContext{};
  const std::string_view name = flags.Has(PlaceFlag::kName) ? stream_.ReadString() : "";
  if (duplicate || isClip || flags.Has(PlaceFlag::kName))
    KeyName(*instance, duplicate ? duplicate->name : name);
  if (duplicate) instance->Tracks().name.Clear();
  if (isClip) PublishUrl(*instance);
  if (kind != DefinitionKind::kNone && !LoaderOf(*instance))
    SaveParseContext(*instance, context, duplicate ? duplicate->sourceContext : nullptr);

  if (isClip) {
    const int32_t copyId = PlaceClip(*instance, id, context);
    // A script goes on to address its duplicate, which must therefore be a clip before its first update.
    if (duplicate) instance->SetCharacterId(copyId);
  } else if (id != kNoCharacter) {
    ReparseDefinition(instance.Get(), id, FrameTime());
  }

  if (flags.Has(PlaceFlag::kClipDepth)) KeyClipDepth(*instance, stream_.ReadU16());
  if (flags.Has(PlaceFlag::kClipActions)) ReadClipActions(*instance);
  const bool keepsInPlace =
      tracksInPlace_ == TracksInPlace::kAlways ||
      (tracksInPlace_ == TracksInPlace::kInTimelinesOfOneFrame && declaredFrameCount_ <= 1);
  if (isNew && !duplicate && frameNumber_ == 0 && keepsInPlace) instance->KeepTracksInPlace();
}

/// One instance shows every clip that its depth ever holds, so each clip remembers its own `placement`.
/// Answers as InstantiateCharacter does.
int32_t MovieLoader::PlaceClip(DisplayInstance& instance, int32_t id, const ParseContext& placement) {
  clipChain_.push_back(ChainedClip::Borrowed(instance));  // Which the caller holds.
  placing_ = Placing{&instance, &placement};
  const int32_t copyId = ReparseDefinition(&instance, id, FrameTime());
  placing_.reset();
  clipChain_.pop_back();
  Doc* const copy = copyId != id ? As<Doc>(Dictionary().Find(copyId)) : nullptr;
  // Shared with the instance, which mostly saved the same.
  if (copy) copy->GetRoot()->SetParseContext(Keep(instance.GetSavedParseContext(), placement));
  return copyId;
}

void MovieLoader::RemoveObject() {
  const int32_t id = stream_.ReadU16();
  DisplayInstance* instance = FindPlacement(id, stream_.ReadU16());
  if (!instance) return;
  InstanceTracks& tracks = instance->Tracks();
  tracks.visibility.Insert(FrameTime(), Presence::kAbsent, tracks.frameDuration);
}

void MovieLoader::RemoveObject2() {
  DisplayInstance* instance = FindPlacement(std::nullopt, stream_.ReadU16());
  if (!instance) return;
  InstanceTracks& tracks = instance->Tracks();
  tracks.visibility.Insert(FrameTime(), Presence::kAbsent, tracks.frameDuration);
}

bool MovieLoader::WasPlacedBefore(const InstanceTracks& tracks) const {
  const KeyframeTrack<Presence>& visibility = tracks.visibility;
  return std::ranges::any_of(visibility.FirstKeys(visibility.Count()), [&](const TrackKey<Presence>& key) {
    return key.value != Presence::kAbsent && FrameOf(key.time) < frameNumber_;
  });
}

void MovieLoader::KeyPresence(InstanceTracks& tracks) {
  const double frameDuration = tracks.frameDuration;
  if (tracks.characterId.IsEmpty()) tracks.characterId.Insert(0, kNoCharacter, frameDuration);
  KeyframeTrack<Presence>& track = tracks.visibility;
  if (track.IsEmpty()) track.Insert(0, Presence::kAbsent, frameDuration);

  const TrackKey<Presence>* last = track.LastKey();
  if (frameNumber_ == 0 || !last || last->value != Presence::kAbsent || FrameOf(last->time) != frameNumber_) {
    track.Insert(FrameTime(), Presence::kPresent, frameDuration);
    return;
  }
  // Removed and placed again in one frame. Looping back to the start is then a new placement too.
  track.Insert(FrameTime(), Presence::kPlacedAnew, frameDuration);
  track.Insert((frameNumber_ + 1) * secondsPerFrame_, Presence::kPresent, frameDuration);
  const std::span<TrackKey<Presence>> keys = track.Keys();
  if (keys[0].time != 0 || keys[0].value != Presence::kPresent) return;
  keys[0].value = Presence::kPlacedAnew;
  if (keys.size() > 1 && FrameOf(keys[1].time) > 1)
    track.Insert(secondsPerFrame_, Presence::kPresent, frameDuration);
}

/// A new character inherits nothing but the matrix from the one before it at that depth.
void MovieLoader::KeyDefaults(DisplayInstance& instance) {
  const double time = FrameTime();
  InstanceTracks& tracks = instance.Tracks();
  const double frameDuration = tracks.frameDuration;
  tracks.KeyRareDefaults(time, instance.GetAllowance());
  tracks.name.Insert(time, kNoName, frameDuration);
}

void MovieLoader::KeyCharacter(DisplayInstance& instance, int32_t id, double time) {
  if (frameNumber_ == 0) instance.SetCharacterId(id);
  instance.SetFlag(CharFlag::kPlacedCharacter);
  InstanceTracks& tracks = instance.Tracks();
  tracks.characterId.Insert(time, id, tracks.frameDuration);
}

void MovieLoader::KeyMatrix(DisplayInstance& instance, const Matrix34& matrix) {
  if (frameNumber_ == 0) instance.SetLocalMatrix(matrix);
  instance.SetFlag(CharFlag::kPlacedMatrix);
  InstanceTracks& tracks = instance.Tracks();
  // The frames before the first matrix showed the instance untransformed, and must whenever they come round.
  if (tracks.matrix.IsEmpty() && WasPlacedBefore(tracks))
    tracks.matrix.Insert(0, PlaneMatrix::Of(Matrix34()), tracks.frameDuration);
  tracks.matrix.Insert(FrameTime(), PlaneMatrix::Of(matrix), tracks.frameDuration);
}

void MovieLoader::KeyColorTransform(DisplayInstance& instance, const ColorTransform& transform) {
  if (frameNumber_ == 0) instance.SetColorTransform(transform);
  instance.SetFlag(CharFlag::kPlacedColorTransform);
  InstanceTracks& tracks = instance.Tracks();
  if (RareTracks* const rare = tracks.ChangeRare(instance.GetAllowance())) {
    rare->hasColorTransform.Insert(FrameTime(), true, tracks.frameDuration);
    rare->colorTransform.Insert(FrameTime(), PackedColorTransform::Of(transform), tracks.frameDuration);
  }
}

void MovieLoader::KeyRatio(DisplayInstance& instance, float ratio) {
  if (frameNumber_ == 0) instance.SetRatio(ratio);
  instance.SetFlag(CharFlag::kPlacedRatio);
  InstanceTracks& tracks = instance.Tracks();
  if (RareTracks* const rare = tracks.ChangeRare(instance.GetAllowance()))
    rare->ratio.Insert(FrameTime(), ratio, tracks.frameDuration);
}

void MovieLoader::KeyClipDepth(DisplayInstance& instance, int32_t clipDepth) {
  if (frameNumber_ == 0) instance.SetClipDepth(clipDepth);
  InstanceTracks& tracks = instance.Tracks();
  if (RareTracks* const rare = tracks.ChangeRare(instance.GetAllowance()))
    rare->clipDepth.Insert(FrameTime(), clipDepth, tracks.frameDuration);
}

/// The name applies at once in any frame, since the paths of the fields inside are made from it.
void MovieLoader::KeyName(DisplayInstance& instance, std::string_view name) {
  if (name.empty()) {
    instance.SetName("instance" + std::to_string(++instanceCounter_));
  } else {
    instance.SetName(name);
  }
  if (!instance.GetAllowance().Take(kBytesPerTimelineEntry + instance.GetName().size())) return;
  InstanceTracks& tracks = instance.Tracks();
  const auto index = static_cast<int32_t>(tracks.names.size());
  if (tracks.names.Add(instance.GetName())) tracks.name.Insert(FrameTime(), index, tracks.frameDuration);
}

void MovieLoader::ReadClipActions(DisplayInstance& instance) {
  constexpr uint32_t kKeyPress = 0x20000;
  auto readEvents = [&]() -> uint32_t { return version_ >= 6 ? stream_.ReadU32() : stream_.ReadU16(); };
  if (!instance.GetAllowance().Take(kBytesPerTimelineEntry)) return;
  stream_.ReadU16();  // Reserved.
  readEvents();       // The events of all the records together.

  const auto actions = MakeCounted<RefCountedActionList>();
  while (const uint32_t events = readEvents()) {
    stream_.ReadU32();  // The record's size; its actions say where they end.
    if (events & kKeyPress) stream_.ReadU8();
    ReadActionRecord(instance, *actions, events, ActionKind::kClipEvent);
  }
  if (frameNumber_ == 0) instance.SetClipActions(actions);
  InstanceTracks& tracks = instance.Tracks();
  if (RareTracks* const rare = tracks.ChangeRare(instance.GetAllowance()))
    rare->clipActions.Insert(FrameTime(), actions, tracks.frameDuration);
}

}  // namespace reelpane
