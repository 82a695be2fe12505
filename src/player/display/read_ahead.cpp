#include "player/display/read_ahead.h"

#include <algorithm>
#include <utility>

#include "foundation/prefetch.h"
#include "player/display/placed_timeline.h"

namespace reelpane {
namespace {

/// From the start of a pooled instance, the whole lines that hold its first `end` bytes wherever in a line
/// it starts.
constexpr size_t FirstLinesOfInstance(size_t end) {
  return (end + (kCacheLineBytes - kInstanceAlignment) + kCacheLineBytes - 1) / kCacheLineBytes *
         kCacheLineBytes;
}
/// The key in force, the one that takes over, and the one that says until when.
constexpr size_t kKeysOfOneStep = 3;

void Fetch(const void* address) { Prefetch(address); }

void Fetch(const void* begin, const void* end) {
  PrefetchBytes(begin, static_cast<const char*>(end) - static_cast<const char*>(begin));
}

template <size_t... line>
void FetchLines(const char* begin, std::index_sequence<line...>) {
  (Fetch(begin + line * kCacheLineBytes), ...);
}

/// The lines of `size` bytes from `begin`, which starts a line: with a size known when compiling, no loop.
template <size_t size>
void Fetch(const void* begin) {
  FetchLines(static_cast<const char*>(begin),
             std::make_index_sequence<(size + kCacheLineBytes - 1) / kCacheLineBytes>());
}

/// The lines that hold bytes `from` to `to` of the object at `object`, wherever in a line it starts: with
/// no loop and no branch.
template <size_t from, size_t to>
void Fetch(const void* object) {
  static_assert(from < to);
  const char* const begin = static_cast<const char*>(object) + from;
  FetchLines(begin, std::make_index_sequence<(to - from + kCacheLineBytes - 1) / kCacheLineBytes>());
  Fetch(begin + (to - from - 1));
}

constexpr auto kAlways = [](const DisplayInstance&) { return true; };

}  // namespace

// Pooled instances start a line or on a boundary of the pool's alignment in one, and any may end in one line
// more.
inline void ReadAhead::FetchInstance(const DisplayInstance& item) {
  Fetch<sizeof(DisplayInstance)>(&item);
  Fetch(reinterpret_cast<const char*>(&item + 1) - 1);
}

inline void ReadAhead::FetchExtras(const DisplayInstance& item) {
  if (item.hasClipActions_) Fetch(item.extras_.operator->());
}

inline void ReadAhead::FetchClipActions(const DisplayInstance& item) {
  if (item.hasClipActions_) Fetch(item.extras_->clipActions.Get());
}

inline const Doc* ReadAhead::DocOf(const DisplayInstance& item) { return item.PlacedSprite(); }

inline void ReadAhead::FetchDrawing(const DisplayInstance& item) {
  if (item.characterKind_ != DisplayInstance::CharacterKind::kDrawing) return;
  if (const CharObject* const drawing = item.GetCharacter())
    Fetch(drawing, reinterpret_cast<const char*>(drawing) + kDrawingBytes);
}

inline void ReadAhead::FetchDrawingParts(const DisplayInstance& item, int step) {
  static_assert(CharObject::kLastRenderStep == 2);
  if (item.characterKind_ != DisplayInstance::CharacterKind::kDrawing) return;
  if (const CharObject* const drawing = item.GetCharacter()) drawing->FetchForRender(step);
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
    FetchInstance(*doc->root_);
    Fetch(doc->GetWeakTarget());
  }
  if (const Doc* doc = docAt(kChildList, isDeep)) {
    Fetch(doc->root_->GetChildren().data());
    Fetch(doc->root_->GetWeakTarget());
  }
  if (const Doc* doc = docAt(kChild, isDeep); doc && doc->root_->GetChildCount() > 0) {
    FetchInstance(*doc->root_->GetChildren()[0]);
  }
}

// An instance's update reads its fields from the flags to the placement's character, and the rest only when
// its tracks have news or a script moved it: not the table of virtual functions, the weak anchor or the count
// before the flags. It reads the tracks only when they may have news at the track time.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"  // The layout has no virtual base.
const size_t ReadAhead::kEndOfPlacedDepth =
    offsetof(DisplayInstance, placement_) + offsetof(PlacementRecord, depth) + sizeof(PlacementRecord::depth);
const size_t ReadAhead::Updating::kFirstBytes =
    std::max(offsetof(DisplayInstance, placement_) + PlacementRecord::kEndOfCharacter,
             offsetof(DisplayInstance, characterKind_) + sizeof(DisplayInstance::characterKind_));
const size_t ReadAhead::Updating::kFirstFrom = sizeof(RefCounted);
// Handed a new matrix, an instance reads its fields up to the matrix and, without a parent, its owner. It
// then has its children's world matrices invalidated, which reads of each its parent, bits, kind and list of
// children.
const size_t ReadAhead::Updating::kHandedBytes = offsetof(DisplayInstance, placement_) +
                                                 offsetof(PlacementRecord, matrix) +
                                                 sizeof(PlacementRecord::matrix);
const size_t ReadAhead::Updating::kInvalidatedFrom = offsetof(DisplayInstance, parent_);
const size_t ReadAhead::Updating::kInvalidatedBytes =
    offsetof(DisplayInstance, children_) + sizeof(DisplayInstance::children_);
const size_t ReadAhead::Updating::kTrackBytes =
    offsetof(InstanceTracks, matrix) + sizeof(InstanceTracks::matrix);
// The bounds of a parent read of each child whose own are kept the bit fields, which follow the tracks word,
// then its matrix and its bounds.
const size_t ReadAhead::kBoundsFrom = offsetof(DisplayInstance, tracks_) + sizeof(DisplayInstance::tracks_);
const size_t ReadAhead::kBoundsBytes = offsetof(DisplayInstance, bounds_) + sizeof(DisplayInstance::bounds_);
// Drawing reads the flags, the parent and the children, the placement up to its depth, the bit fields and the
// kind of character before `matrixSteady_`; the rest only for a button, a mask or a script.
const size_t ReadAhead::kDrawnBytes = FirstLinesOfInstance(
    std::max({offsetof(DisplayInstance, parent_) + sizeof(DisplayInstance::parent_),
              offsetof(DisplayInstance, matrixSteady_),
              offsetof(DisplayInstance, ratio_) + sizeof(DisplayInstance::ratio_),
              offsetof(DisplayInstance, children_) + sizeof(DisplayInstance::children_), kEndOfPlacedDepth,
              offsetof(DisplayInstance, characterKind_) + sizeof(DisplayInstance::characterKind_)}));
#pragma GCC diagnostic pop

inline void ReadAhead::Updating::FetchHanded(const DisplayInstance& item) {
  Fetch<kFirstFrom, kHandedBytes>(&item);
  Fetch(&item.apartOwner_);
}

inline void ReadAhead::Updating::FetchLaterLines(const DisplayInstance& item) {
  Fetch<kFirstBytes, sizeof(DisplayInstance)>(&item);
}

inline uint8_t ReadAhead::Updating::Learn(const DisplayInstance& item, uint8_t fetched) const {
  // Tracks kept in place are read from the instance.
  const InstanceTracks* const made = item.tracks_.Get();
  const bool tracks = made || item.tracks_.IsInPlace();
  const bool matrixNews = tracks && !item.hasScriptTransform_ && !item.matrixSteady_.Contains(trackTime_);
  const bool attributesNews = tracks && !item.attributesSteady_.Contains(trackTime_);
  if ((matrixNews || attributesNews) && made) Fetch<kTrackBytes>(made);
  // A script's matrix is news only when its document no longer holds it, which the clips that a script
  // moves in every frame, side by side, tell.
  const bool moved = matrixNews || (item.hasScriptTransform_ && scriptMoves_);
  const bool allLines = moved || attributesNews;
  if (allLines && !(fetched & kAllLines)) {
    FetchLaterLines(item);
  }
  const uint8_t needs = (matrixNews && made ? kMatrixKeys : kOwnLines) | (allLines ? kAllLines : kOwnLines) |
                        (item.hasScriptTransform_ ? kScripted : kOwnLines);
  const Doc* const doc = DocOf(item);
  if (!doc) return needs;
  // A document whose root item is idle is updated through its clock line alone.
  if (!moved) {
    Fetch(&doc->frameRate_);
    return needs | kClock;
  }
  // Not the document's first line: the update makes no virtual call of it.
  Fetch(&doc->root_, &doc->rootIdle_ + 1);
  Fetch(item.GetWeakTarget());
  return needs | kClock | kRootItem;
}

void ReadAhead::Updating::Step(size_t index) {
  static_assert(kKept > kDoc);
  static_assert(kFirstBytes <= 2 * kCacheLineBytes + kCacheLineBytes / 4, "three lines at most");
  static_assert(kDrawnBytes <= 4 * kCacheLineBytes, "as few lines as before");
  const auto child = [&](Stage stage) -> const DisplayInstance& { return *children_[index + stage]; };
  // Children side by side tend to be alike: all of this one when the one learned last read all of its own.
  const uint8_t fetched = NeedsOf(index + kDoc - 1) & kAllLines;
  if (fetched) {
    FetchInstance(child(kItem));
  } else {
    Fetch<kFirstFrom, kFirstBytes>(&child(kItem));
  }
  NeedsOf(index + kItem) = fetched;
  NeedsOf(index + kDoc) = Learn(child(kDoc), NeedsOf(index + kDoc));

  // What was learned is only a guess at what the child holds by now, which each stage checks again.
  if (const uint8_t needs = NeedsOf(index + kRoot); needs & (kMatrixKeys | kRootItem)) {
    const DisplayInstance& item = child(kRoot);
    if (const InstanceTracks* tracks = item.tracks_.Get(); tracks && (needs & kMatrixKeys)) {
      // From its last key, a timeline that loops goes back to the first ones, which it searches anew.
      const auto keys = tracks->matrix.ComingKeys();
      const auto next = keys.size() > 1 ? keys.first(std::min(keys.size(), kKeysOfOneStep))
                                        : tracks->matrix.FirstKeys(kKeysOfOneStep + 1);
      Fetch(keys.data());
      Fetch(next.data(), next.data() + next.size());
    }
    if (const Doc* doc = DocOf(item); doc && (needs & kRootItem)) {
      FetchHanded(*doc->root_);
      Fetch(doc->GetWeakTarget());
    }
  }

  // The root item's own news, which its document's clock line tells now that it has come.
  if (uint8_t& needs = NeedsOf(index + kChildList); needs & kClock) {
    const DisplayInstance& item = child(kChildList);
    if (const Doc* const doc = DocOf(item)) {
      const bool idle = doc->IsRootIdle();
      const bool handed = doc->HoldsHandedMatrix();
      if (needs & kScripted) scriptMoves_ = !handed;
      const bool rehanded = !handed && (needs & kScripted);
      if (rehanded && !(needs & kAllLines)) {
        FetchLaterLines(item);
      }
      if (!(needs & kRootItem) && (!idle || rehanded)) {
        Fetch(doc, &doc->frameRate_);
        Fetch(item.GetWeakTarget());
        FetchInstance(*doc->root_);
        Fetch(doc->GetWeakTarget());
      } else if (!(needs & kRootItem) && !handed) {
        // The line of the bit fields, which say whether a script moved it, and the matrix.
        Fetch(&doc->root_->tracks_ + 1);
        Fetch(&doc->root_->placement_.matrix, &doc->root_->placement_.matrix + 1);
      }
      if ((needs & kMatrixKeys) || (!idle && !doc->root_->childrenSteady_.Contains(doc->CurrentTime()))) {
        Fetch(doc->root_->GetChildren().data());
        Fetch(doc->root_->GetWeakTarget());
        needs |= kContents;
      }
    }
  }
  if (NeedsOf(index + kChild) & kContents) {
    if (const Doc* const doc = DocOf(child(kChild)); doc && doc->root_->GetChildCount() > 0) {
      const DisplayInstance& first = *doc->root_->GetChildren()[0];
      if (doc->IsRootIdle()) {
        Fetch<kInvalidatedFrom, kInvalidatedBytes>(&first);
      } else {
        Fetch<kFirstFrom, kFirstBytes>(&first);
      }
    }
  }
}

void ReadAhead::FetchForTicking(Rest rest) {
  const DisplayInstance& item = *rest[kItem];
  FetchInstance(item);
  FetchExtras(*rest[kDoc]);
  FetchClipActions(*rest[kChildList]);
  FetchContents(rest, kAlways, kAlways);
}

void ReadAhead::FetchForRepainting(Rest rest) {
  const auto isUnsettled = [](const DisplayInstance& item) { return !item.settled_; };
  FetchInstance(*rest[kItem]);
  if (isUnsettled(*rest[kDoc])) FetchDrawing(*rest[kDoc]);
  FetchContents(rest, isUnsettled, isUnsettled);
}

void ReadAhead::FetchForBounds(Rest rest) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  static_assert(offsetof(DisplayInstance, characterKind_) == kBoundsFrom + 3, "the bit fields come first");
#pragma GCC diagnostic pop
  Fetch<kBoundsFrom, kBoundsBytes>(rest[kItem]);
}

// Drawing reads of a sprite's document only its first lines, up to its break poll, and follows no weak
// pointer.
void ReadAhead::FetchForDrawing(Rest rest) {
  Fetch<kDrawnBytes>(rest[kItem]);
  FetchDrawing(*rest[kDoc]);
  FetchDrawingParts(*rest[kRoot], 0);
  FetchDrawingParts(*rest[kChildList], 1);
  FetchDrawingParts(*rest[kChild], 2);
  if (const Doc* doc = DocOf(*rest[kDoc])) Fetch(doc, &doc->breakPoll_ + 1);
  if (const Doc* doc = DocOf(*rest[kRoot])) Fetch<kDrawnBytes>(doc->root_.Get());
  if (const Doc* doc = DocOf(*rest[kChildList])) Fetch(doc->root_->GetChildren().data());
  if (const Doc* doc = DocOf(*rest[kChild]); doc && doc->root_->GetChildCount() > 0) {
    Fetch<kDrawnBytes>(doc->root_->GetChildren()[0]);
  }
}

}  // namespace reelpane
