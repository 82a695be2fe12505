#include "player/display/read_ahead.h"

#include "player/doc/doc.h"

namespace reelpane {
namespace {

constexpr uintptr_t kCacheLine = 64;
/// The key in force, the one that takes over, and the one that says until when.
constexpr size_t kKeysOfOneStep = 3;

/// How many children ahead each link of the chain is fetched.
enum Stage : size_t { kItem = 12, kDoc = 8, kRoot = 6, kChildList = 4, kChild = 2 };

void Fetch(const void* address) {
  __builtin_prefetch(address);
  asm volatile("");  // Or GCC drops the calls of a function that only prefetches.
}

void Fetch(const void* begin, const void* end) {
  const auto first = reinterpret_cast<uintptr_t>(begin);
  const uintptr_t size = reinterpret_cast<uintptr_t>(end) - first;
  for (uintptr_t offset = 0; offset < size; offset += kCacheLine)
    Fetch(reinterpret_cast<void*>(first + offset));
  Fetch(reinterpret_cast<void*>(first + size - 1));
}

constexpr auto kAlways = [](const DisplayInstance&) { return true; };
constexpr auto kNever = [](const DisplayInstance&) { return false; };

}  // namespace

inline void ReadAhead::FetchState(const DisplayInstance& item) { Fetch(&item, &item.children_); }

inline void ReadAhead::FetchGeometry(const DisplayInstance& item) {
  Fetch(&item.children_, &item.extras_ + 1);
}

inline void ReadAhead::FetchExtras(const DisplayInstance& item) {
  if (item.hasClipActions_) Fetch(item.extras_.operator->());
}

inline void ReadAhead::FetchClipActions(const DisplayInstance& item) {
  if (item.hasClipActions_) Fetch(item.extras_->clipActions.Get());
}

inline const Doc* ReadAhead::DocOf(const DisplayInstance& item) {
  const bool isSprite = item.characterKind_ == DisplayInstance::CharacterKind::kDoc;
  return isSprite ? static_cast<const Doc*>(item.timeline_) : nullptr;
}

/// The document and the root item of each sprite that `isEntered`, and the first child where that `isDeep`.
template <typename IsEntered, typename IsDeep>
void ReadAhead::FetchContents(Rest rest, IsEntered isEntered, IsDeep isDeep) {
  const auto docAt = [&](Stage stage, auto isWanted) {
    return isWanted(*rest[stage]) ? DocOf(*rest[stage]) : nullptr;
  };
  if (const Doc* doc = docAt(kDoc, isEntered)) {
    Fetch(doc, &doc->rootIdle_ + 1);
    Fetch(rest[kDoc]->GetWeakTarget());
  }
  if (const Doc* doc = docAt(kRoot, isEntered)) {
    FetchState(*doc->root_);
    FetchGeometry(*doc->root_);
    Fetch(doc->GetWeakTarget());
  }
  if (const Doc* doc = docAt(kChildList, isDeep)) {
    Fetch(doc->root_->GetChildren().data());
    Fetch(doc->root_->GetWeakTarget());
  }
  if (const Doc* doc = docAt(kChild, isDeep); doc && doc->root_->GetChildCount() > 0) {
    FetchState(*doc->root_->GetChildren()[0]);
    FetchGeometry(*doc->root_->GetChildren()[0]);
  }
}

// A document whose root item is idle is updated through its clock line alone, and its root item needs the
// placement's world matrix only when it no longer holds it.
void ReadAhead::FetchForUpdating(Rest rest) {
  FetchState(*rest[kItem]);
  FetchGeometry(*rest[kItem]);
  if (const InstanceTracks* tracks = rest[kDoc]->tracks_.get()) Fetch(tracks, &tracks->matrix + 1);
  if (const Doc* doc = DocOf(*rest[kDoc])) {
    Fetch(&doc->frameRate_, &doc->rootIdle_ + 1);
    Fetch(rest[kDoc]->GetWeakTarget());
  }
  const auto isMoving = [](const DisplayInstance& item) {
    return item.tracks_ && item.tracks_->matrix.HasSeveralKeys();
  };
  if (isMoving(*rest[kRoot])) {
    const auto keys = rest[kRoot]->tracks_->matrix.ComingKeys();
    Fetch(keys.data(), keys.data() + std::min(keys.size(), kKeysOfOneStep));
  }
  // A clip that moves, by its track or by a script, hands its root item a new matrix, which reaches the root
  // item's state and its children.
  const auto isBusy = [&](const DisplayInstance& clip) {
    const Doc* const doc = DocOf(clip);
    return doc && (isMoving(clip) || clip.hasScriptTransform_ || !doc->IsRootIdle());
  };
  if (isBusy(*rest[kRoot])) {
    const Doc* const doc = DocOf(*rest[kRoot]);
    Fetch(doc, &doc->rootIdle_ + 1);
    FetchState(*doc->root_);
    FetchGeometry(*doc->root_);
    Fetch(doc->GetWeakTarget());
  }
  // Later, as that needs the document itself first.
  if (const Doc* doc = DocOf(*rest[kChildList]);
      doc && !isBusy(*rest[kChildList]) && !doc->HoldsHandedMatrix()) {
    // The line of the bit fields, which say whether a script moved it.
    Fetch(&doc->root_->trackCharacterId_);
    Fetch(&doc->root_->placement_.matrix, &doc->root_->placement_.matrix + 1);
  }
  FetchContents(rest, kNever, [&](const DisplayInstance& clip) {
    const Doc* const doc = DocOf(clip);
    return isMoving(clip) ||
           (doc && !doc->IsRootIdle() && !doc->root_->childrenSteady_.Contains(doc->CurrentTime()));
  });
}

void ReadAhead::FetchForTicking(Rest rest) {
  const DisplayInstance& item = *rest[kItem];
  FetchState(item);
  FetchGeometry(item);
  FetchExtras(*rest[kDoc]);
  FetchClipActions(*rest[kChildList]);
  FetchContents(rest, kAlways, kAlways);
}

void ReadAhead::FetchForRepainting(Rest rest) {
  const auto isUnsettled = [](const DisplayInstance& item) { return !item.settled_; };
  FetchState(*rest[kItem]);
  FetchGeometry(*rest[kItem]);
  FetchContents(rest, isUnsettled, isUnsettled);
}

void ReadAhead::FetchForBounds(Rest rest) {
  FetchState(*rest[kItem]);
  FetchGeometry(*rest[kItem]);
}

void ReadAhead::FetchForDrawing(Rest rest) {
  FetchState(*rest[kItem]);
  FetchGeometry(*rest[kItem]);
  FetchContents(rest, kAlways, kAlways);
}

}  // namespace reelpane
