#include "player/display/child_list.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <new>
#include <optional>

#include "foundation/text.h"
#include "platform/pages.h"
#include "player/core/large_array_allocator.h"
#include "player/core/tree_visit.h"
#include "player/display/child_walk.h"
#include "player/display/display_instance.h"

namespace reelpane {
namespace {

// A child's name key is one of these two, or for a clip the hash of its name, which is odd.
constexpr uint32_t kNotIndexed = 0;
constexpr uint32_t kMayHoldClips = 2;

uint32_t HashName(std::string_view name) {
  uint32_t hash = 2166136261;
  for (char ch : name) hash = (hash ^ static_cast<uint8_t>(ToLowerAscii(ch))) * 16777619;
  return hash | 1;
}

/// Sorting the children by name costs about as much as looking at each of them a few times, and many lists
/// are searched only once or twice, as when a caller asks whether a movie holds a variable and then reads it.
constexpr uint32_t kSearchesUnindexed = 3;

/// The room of a first block: the only child and the one that comes next.
constexpr uint32_t kFirstBlockCapacity = 2;

/// Blocks of at least this many bytes are mapped on their own, and grow by being remapped, so that the room
/// that a long list leaves behind as it grows goes back to the system rather than stay in the heap.
constexpr size_t kMappedBlockBytes = kMappedArrayBytes;

bool IsBelow(const DisplayInstance* a, const DisplayInstance* b) { return a->GetDepth() < b->GetDepth(); }

/// Scripts can have a long list shifted again and again.
void ChargeForShifting(ptrdiff_t children) { WorkBudget::Spend(children / kChildrenShiftedPerWorkUnit); }

/// The stacks that all open walks keep their bits on, so that none of them allocates once the stacks have
/// grown. A walk takes its room at once: on the stack of the walk that it is in, when that has room, else on
/// the next stack, which is then empty. So a stack never grows or moves while walks keep bits on it.
class WordStacks {
 public:
  WordStacks() : top_(&stacks_.emplace_back()) {}

  uint64_t* Push(size_t count) {
    if (top_->capacity - top_->size < count) [[unlikely]]
      MakeRoom(count);
    uint64_t* const words = top_->words.get() + top_->size;
    top_->size += count;
    return words;
  }
  /// Ends the innermost walk, which took `count` words.
  void Pop(size_t count) {
    top_->size -= count;
    if (top_->size == 0 && top_->below) top_ = top_->below;
  }

 private:
  struct Stack {
    std::unique_ptr<uint64_t[]> words;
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
    top_->words.reset();
    top_->words = std::make_unique_for_overwrite<uint64_t[]>(capacity);
    top_->capacity = capacity;
  }

  std::deque<Stack> stacks_;  ///< Which does not move them as it grows.
  Stack* top_;                ///< The stack of the innermost open walk; those above it are empty.
};
WordStacks pickedChildren;

}  // namespace

uint64_t* ChildList::Walk::PushWords(size_t count) { return pickedChildren.Push(count); }

void ChildList::Walk::PopWords(size_t count) { pickedChildren.Pop(count); }

void ChildList::Walk::KeepTheRest() {
  DisplayInstance* const* const children = children_;
  const auto picked = [&](size_t word) { return word == word_ ? bits_ : picked_[word]; };
  size_t count = current_ != nullptr;
  for (size_t word = word_; word < words_; ++word) count += std::popcount(picked(word));
  keptRoom_ = std::make_unique_for_overwrite<DisplayInstance*[]>(count);
  DisplayInstance** kept = keptRoom_.get();
  if (current_) {
    current_->AddRef();
    *kept++ = current_;
  }
  kept_ = kept;
  for (size_t word = word_; word < words_; ++word) {
    for (uint64_t bits = picked(word); bits != 0; bits &= bits - 1) {
      DisplayInstance* const child = children[word * kBitsPerWord + std::countr_zero(bits)];
      child->AddRef();
      *kept++ = child;
    }
  }
  keptEnd_ = kept;
  inPlace_ = false;
}

void ChildList::Walk::ReleaseKept() {
  if (current_) current_->Release();
  current_ = nullptr;
  while (kept_ != keptEnd_) (*kept_++)->Release();
}

void ChildList::MoveWalks(Block& block) {
  uint32_t left = block.walksInPlace;
  for (Walk* walk = Walk::innermost_; left > 0; walk = walk->outer_) {
    if (walk->list_ != this || !walk->inPlace_) continue;
    walk->children_ = block.ByInsertion();
    --left;
  }
}

void ChildList::KeepChildrenOfWalks() {
  Block& block = *GetBlock();
  for (Walk* walk = Walk::innermost_; block.walksInPlace > 0; walk = walk->outer_) {
    if (walk->list_ != this || !walk->inPlace_) continue;
    walk->KeepTheRest();
    --block.walksInPlace;
  }
}

/// Each entry in 16 bytes: a sorted array, and the entries added since it was last merged, sorted too. A
/// removed entry is marked in the array, and dropped at the next merge, which comes once the recent entries
/// or the marked ones that a search had to pass are more than a few times the root of the entries. So adding
/// or removing costs that root at most, amortised, however many children share a name.
class ChildList::NameIndex {
 public:
  /// The name key in the high half, the sequence in the low.
  using Key = uint64_t;
  struct Entry {
    Key key = 0;
    DisplayInstance* child = nullptr;  ///< Null once removed.
    friend bool operator<(const Entry& entry, Key key) { return entry.key < key; }
  };

  static Key KeyOf(uint32_t nameKey, uint32_t sequence) { return Key{nameKey} << 32 | sequence; }

  /// From entries sorted by key.
  explicit NameIndex(std::vector<Entry> entries) : settled_(std::move(entries)) {}

  size_t Size() const { return settled_.size() - removed_ + recent_.size(); }

  void Insert(Key key, DisplayInstance& child) {
    const auto settled = removed_ ? std::lower_bound(settled_.begin(), settled_.end(), key) : settled_.end();
    if (settled != settled_.end() && settled->key == key) {
      settled->child = &child;
      --removed_;
      return;
    }
    recent_.insert(std::lower_bound(recent_.begin(), recent_.end(), key), {key, &child});
    if (recent_.size() > Slack()) Settle();
  }

  void Erase(Key key) {
    const auto settled = std::lower_bound(settled_.begin(), settled_.end(), key);
    if (settled != settled_.end() && settled->key == key && settled->child) {
      settled->child = nullptr;
      if (++removed_ > settled_.size() / 2) Settle();
      return;
    }
    const auto recent = std::lower_bound(recent_.begin(), recent_.end(), key);
    if (recent != recent_.end() && recent->key == key) recent_.erase(recent);
  }

  /// Visits the children with `nameKey` in the order in which they came, until `visit` answers true, which
  /// gives that child, or nothing, which ends the search.
  template <typename Visit>
  DisplayInstance* FirstWith(uint32_t nameKey, Visit visit) {
    const Key first = KeyOf(nameKey, 0);
    const Key last = KeyOf(nameKey, UINT32_MAX);
    const Entry* const settledEnd = settled_.data() + settled_.size();
    const Entry* const recentEnd = recent_.data() + recent_.size();
    const Entry* settled = std::lower_bound<const Entry*>(settled_.data(), settledEnd, first);
    const Entry* recent =
        recent_.empty() ? recentEnd : std::lower_bound<const Entry*>(recent_.data(), recentEnd, first);
    DisplayInstance* found = nullptr;
    size_t passed = 0;
    for (;;) {
      const bool inSettled = settled != settledEnd && settled->key <= last;
      const bool inRecent = recent != recentEnd && recent->key <= last;
      if (!inSettled && !inRecent) break;
      const Entry& entry = inSettled && (!inRecent || settled->key < recent->key) ? *settled++ : *recent++;
      if (!entry.child) {
        ++passed;
        continue;
      }
      const std::optional<bool> matched = visit(*entry.child);
      if (!matched) break;
      if (*matched) {
        found = entry.child;
        break;
      }
    }
    if (passed > Slack()) Settle();
    return found;
  }

 private:
  /// A merge moves every entry; adding to the recent ones, a few of them.
  size_t Slack() const {
    constexpr size_t kLeastSlack = 16;
    constexpr size_t kSlackPerRoot = 4;
    return kLeastSlack + kSlackPerRoot * static_cast<size_t>(std::sqrt(static_cast<double>(settled_.size())));
  }

  /// Drops the removed entries and merges the recent ones in, from the end, in place.
  void Settle() {
    if (removed_ > 0) std::erase_if(settled_, [](const Entry& entry) { return !entry.child; });
    removed_ = 0;
    size_t from = settled_.size();
    size_t recent = recent_.size();
    const size_t total = from + recent;
    if (settled_.capacity() < total) settled_.reserve(total + total / 8);
    settled_.resize(total);
    for (size_t to = total; recent > 0;) {
      const bool takeSettled = from > 0 && recent_[recent - 1].key < settled_[from - 1].key;
      settled_[--to] = takeSettled ? settled_[--from] : recent_[--recent];
    }
    recent_.clear();
  }

  std::vector<Entry> settled_;
  std::vector<Entry> recent_;
  size_t removed_ = 0;  ///< Entries of `settled_` marked as removed.
};

ChildList::~ChildList() { TakeAll(); }

ChildList::Block& ChildList::Reserve() {
  Block* const old = GetBlock();
  if (old && old->count < old->capacity) return *old;
  Block* const grown =
      old ? Resize(old, 2 * old->capacity, old->oneOrder) : Resize(nullptr, kFirstBlockCapacity, true);
  if (DisplayInstance* const only = old ? nullptr : word_) {
    grown->count = 1;
    grown->sortedCount = std::exchange(only->entry_.sequence, 0);
    grown->nextSequence = 1;
    grown->indexedCount = only->entry_.nameKey != kNotIndexed;
    grown->mayHoldClipsCount = only->entry_.nameKey == kMayHoldClips;
    grown->ByDepth()[0] = only;
  }
  SetBlock(*grown);
  return *grown;
}

size_t ChildList::BlockBytes(uint32_t capacity, bool oneOrder) {
  return sizeof(Block) + (oneOrder ? 1 : 2) * size_t{capacity} * sizeof(DisplayInstance*);
}

ChildList::Block* ChildList::Resize(Block* old, uint32_t capacity, bool oneOrder) {
  const uint32_t oldCapacity = old ? old->capacity : 0;
  const bool wasOneOrder = !old || old->oneOrder;
  const size_t oldBytes = old ? BlockBytes(oldCapacity, wasOneOrder) : 0;
  const size_t bytes = BlockBytes(capacity, oneOrder);
  Block header = old ? std::move(*old) : Block();
  if (old) old->~Block();
  void* memory = nullptr;
  if (bytes < kMappedBlockBytes) {
    memory = std::realloc(static_cast<void*>(old), bytes);
  } else if (oldBytes >= kMappedBlockBytes) {
    memory = Pages::Remap(old, oldBytes, bytes);
  } else if ((memory = Pages::Map(bytes))) {
    if (old) std::memcpy(memory, static_cast<void*>(old), oldBytes);
    std::free(static_cast<void*>(old));
  }
  if (!memory) std::abort();  // As new would.
  auto* const block = new (memory) Block(std::move(header));
  block->capacity = capacity;
  block->oneOrder = oneOrder;
  DisplayInstance** const slots = block->ByDepth();
  if (!wasOneOrder) {
    std::memmove(slots + capacity, slots + oldCapacity, block->count * sizeof(DisplayInstance*));
  } else if (!oneOrder) {
    std::copy_n(slots, block->count, slots + capacity);
  }
  return block;
}

ChildList::Block& ChildList::SplitOrders(Block& block) {
  Block* const split = Resize(&block, block.capacity, false);
  SetBlock(*split);
  return *split;
}

void ChildList::FreeBlock(Block* block) {
  const size_t bytes = BlockBytes(block->capacity, block->oneOrder);
  block->~Block();
  if (bytes >= kMappedBlockBytes) {
    Pages::UnmapBlock(block, bytes);
  } else {
    std::free(block);
  }
}

void ChildList::Append(DisplayInstance& child) {
  child.AddRef();
  if (!word_) {
    child.entry_ = {0, kNotIndexed};
    word_ = &child;
  } else {
    Block& block = Reserve();
    child.entry_ = {block.nextSequence++, kNotIndexed};
    block.ByDepth()[block.count] = &child;
    block.ByInsertion()[block.count] = &child;
    ++block.count;
  }
  Reindex(child);
}

void ChildList::Remove(DisplayInstance& child) {
  LetWalksKeepTheirChildren();
  SetNameKey(child, kNotIndexed);
  if (Block* const block = GetBlock()) {
    DisplayInstance** const begin = block->ByInsertion();
    DisplayInstance** const end = begin + block->count;
    DisplayInstance** const place = std::partition_point(
        begin, end, [&](const auto* other) { return other->entry_.sequence < child.entry_.sequence; });
    RemoveFromDrawingOrder(*block, child);
    ChargeForShifting(end - place);
    if (!block->oneOrder) std::copy(place + 1, end, place);
    --block->count;
  } else {
    word_ = nullptr;
  }
  child.Release();
}

std::vector<CountedPtr<DisplayInstance>> ChildList::TakeAll() {
  std::vector<CountedPtr<DisplayInstance>> children;
  if (!word_) return children;
  LetWalksKeepTheirChildren();
  children.reserve(Count());
  for (DisplayInstance* child : InInsertionOrder())
    children.push_back(CountedPtr<DisplayInstance>::Adopt(child));
  if (Block* const block = GetBlock()) FreeBlock(block);
  word_ = nullptr;
  return children;
}

void ChildList::SortByDepth() {
  Block* block = GetBlock();
  if (!block) {
    if (word_) word_->entry_.sequence = 1;
    return;
  }
  if (block->sortedCount == block->count) return;
  bool inOrder = false;
  if (block->oneOrder) {
    DisplayInstance** const sorted = block->ByDepth() + block->sortedCount;
    inOrder = std::is_sorted(sorted - (block->sortedCount > 0), block->ByDepth() + block->count, IsBelow);
    if (!inOrder) block = &SplitOrders(*block);
  }
  DisplayInstance** const begin = block->ByDepth();
  DisplayInstance** const end = begin + block->count;
  DisplayInstance** const sortedEnd = begin + block->sortedCount;
  if (sortedEnd + 1 == end) {
    DisplayInstance* const child = *sortedEnd;
    DisplayInstance** const place = std::upper_bound(begin, sortedEnd, child, IsBelow);
    ChargeForShifting(sortedEnd - place);
    std::move_backward(place, sortedEnd, end);
    *place = child;
  } else {
    // Children that came in order need no sort, nor the room of half of them that a sort takes.
    if (!inOrder) std::stable_sort(sortedEnd, end, IsBelow);
    DisplayInstance** const firstMoved = std::upper_bound(begin, sortedEnd, *sortedEnd, IsBelow);
    WorkBudget::Spend(end - firstMoved);
    std::inplace_merge(firstMoved, sortedEnd, end, IsBelow);
  }
  block->sortedCount = block->count;
}

void ChildList::Unsort(DisplayInstance& child) {
  if (Block* block = GetBlock()) {
    if (block->oneOrder && block->ByDepth()[block->count - 1] != &child) block = &SplitOrders(*block);
    RemoveFromDrawingOrder(*block, child);
    block->ByDepth()[block->count - 1] = &child;
  } else {
    child.entry_.sequence = 0;
  }
}

/// Leaves the last place in drawing order free.
void ChildList::RemoveFromDrawingOrder(Block& block, DisplayInstance& child) {
  DisplayInstance** const begin = block.ByDepth();
  DisplayInstance** const end = begin + block.count;
  DisplayInstance** const sortedEnd = begin + block.sortedCount;
  DisplayInstance** const searchStart = std::lower_bound(begin, sortedEnd, &child, IsBelow);
  DisplayInstance** const place = std::find(searchStart, end, &child);
  ChargeForShifting(end - searchStart);
  if (place < sortedEnd) --block.sortedCount;
  std::copy(place + 1, end, place);
}

DisplayInstance* ChildList::FindAtDepth(int32_t depth) {
  SortByDepth();
  const std::span<DisplayInstance* const> children = InDrawingOrder();
  const auto found = std::partition_point(children.begin(), children.end(),
                                          [&](const auto* child) { return child->GetDepth() < depth; });
  return found != children.end() && (*found)->GetDepth() == depth ? *found : nullptr;
}

bool ChildList::Reindex(DisplayInstance& child) {
  if (child.ShowsDoc()) return SetNameKey(child, HashName(child.GetName()));
  return SetNameKey(child, child.MayHoldClips() ? kMayHoldClips : kNotIndexed);
}

bool ChildList::SetNameKey(DisplayInstance& child, uint32_t nameKey) {
  Entry& entry = child.entry_;
  if (nameKey == entry.nameKey) return false;
  if (Block* const block = GetBlock()) {
    block->indexedCount += (nameKey != kNotIndexed) - (entry.nameKey != kNotIndexed);
    block->mayHoldClipsCount += (nameKey == kMayHoldClips) - (entry.nameKey == kMayHoldClips);
    if (NameIndex* const byName = block->byName.get()) {
      if (entry.nameKey != kNotIndexed) byName->Erase(NameIndex::KeyOf(entry.nameKey, entry.sequence));
      if (nameKey != kNotIndexed) byName->Insert(NameIndex::KeyOf(nameKey, entry.sequence), child);
      if (byName->Size() == 0) block->byName.reset();
    }
  }
  entry.nameKey = nameKey;
  return true;
}

bool ChildList::MayHoldClips() const {
  const Block* const block = GetBlock();
  return block ? block->indexedCount > 0 : word_ && word_->entry_.nameKey != kNotIndexed;
}

ChildList::NameIndex* ChildList::NamesIndexed(Block& block) {
  std::unique_ptr<NameIndex>& byName = block.byName;
  if (byName) return byName.get();
  if (block.searchesUnindexed < kSearchesUnindexed) {
    ++block.searchesUnindexed;
    return nullptr;
  }
  std::vector<NameIndex::Entry> entries;
  entries.reserve(block.indexedCount);
  for (DisplayInstance* child : std::span(block.ByInsertion(), block.count)) {
    if (child->entry_.nameKey != kNotIndexed)
      entries.push_back({NameIndex::KeyOf(child->entry_.nameKey, child->entry_.sequence), child});
  }
  std::ranges::sort(entries, {}, &NameIndex::Entry::key);
  byName = std::make_unique<NameIndex>(std::move(entries));
  return byName.get();
}

ScriptValue* ChildList::FindClip(std::string_view name) const {
  if (!MayHoldClips()) return nullptr;
  Block* const block = GetBlock();
  NameIndex* const byName = block ? NamesIndexed(*block) : nullptr;
  // The children with that key, in the order in which they came, up to the first that `matches`.
  const auto firstWith = [&](uint32_t nameKey, auto matches) -> DisplayInstance* {
    const auto visit = [&](DisplayInstance& child) {
      return WorkBudget::Spend(kWorkPerChildSearched + std::ssize(name) / kNameBytesPerWorkUnit)
                 ? matches(child)
                 : std::optional<bool>();
    };
    if (byName) return byName->FirstWith(nameKey, visit);
    for (DisplayInstance* child : InInsertionOrder()) {
      if (child->entry_.nameKey != nameKey) continue;
      const std::optional<bool> matched = visit(*child);
      if (!matched) break;
      if (*matched) return child;
    }
    return nullptr;
  };

  DisplayInstance* const clip =
      firstWith(HashName(name), [&](DisplayInstance& child) { return EqualsNoCase(child.GetName(), name); });
  ScriptValue* nested = nullptr;
  if (!block || block->mayHoldClipsCount > 0) {
    firstWith(kMayHoldClips, [&](DisplayInstance& child) {
      if (clip && clip->entry_.sequence < child.entry_.sequence) return true;
      const TreeVisit visit(0);
      nested = visit ? child.ResolveMember(name) : nullptr;
      return nested != nullptr;
    });
  }
  return nested ? nested : clip ? &clip->GetSelfValue() : nullptr;
}

}  // namespace reelpane
