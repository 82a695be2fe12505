#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "player/core/ref_counted.h"

namespace reelpane {

class DisplayInstance;
class ScriptValue;

/// The children of one instance, with a reference to each: in drawing order, in the order in which they
/// came, and by name.
class ChildList {
 public:
  /// What the list notes in each of its children.
  struct Entry {
    uint32_t sequence = 0;
    uint32_t nameKey = 0;
  };

  ChildList() = default;
  ChildList(const ChildList&) = delete;
  ~ChildList();

  size_t Count() const { return byDepth_.size(); }
  std::span<DisplayInstance* const> InDrawingOrder() const { return byDepth_; }
  std::span<DisplayInstance* const> InInsertionOrder() const { return byInsertion_; }

  void Append(DisplayInstance& child);
  void Remove(DisplayInstance& child);
  /// Empties the list and hands over its references, in the order of insertion.
  std::vector<CountedPtr<DisplayInstance>> TakeAll();

  /// Costs next to nothing when few children came or moved since the last time.
  void SortByDepth();
  /// Call before the depth of `child` changes; it is drawn last until the next sort.
  void Unsort(DisplayInstance& child);
  /// Sorts first.
  DisplayInstance* FindAtDepth(int32_t depth);

  /// Call after the name, the character or the children of `child` changed. False when that was no news.
  bool Reindex(DisplayInstance& child);
  bool MayHoldClips() const { return byName_ != nullptr; }
  /// The value of the first clip called `name`, among the children and within those that are not clips.
  ScriptValue* FindClip(std::string_view name) const;

 private:
  /// By name key, then sequence.
  using NameIndex = std::map<std::pair<uint32_t, uint32_t>, DisplayInstance*>;

  void RemoveFromDrawingOrder(DisplayInstance& child);
  bool SetNameKey(DisplayInstance& child, uint32_t nameKey);

  std::vector<DisplayInstance*> byDepth_;
  std::vector<DisplayInstance*> byInsertion_;
  std::unique_ptr<NameIndex> byName_;  ///< Null while it would be empty.
  uint32_t sortedCount_ = 0;           ///< How much of byDepth_ is known to be in order.
  uint32_t nextSequence_ = 0;
};

}  // namespace reelpane
