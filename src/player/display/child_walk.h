#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "player/display/child_list.h"
#include "player/display/display_instance.h"

namespace reelpane {

/// Hands out the children that the list held when the walk began and that `picks` chose then, in the order
/// in which they came, also those that have left meanwhile (the caller decides what to do with those), and
/// none that came since. Each stays alive until the next is asked for, and each yet to come until then.
///
/// As long as the list loses no child, the walk reads it in place and keeps only a bit a child: those that
/// come meanwhile lie after the ones it walks, and whatever moves the arrays keeps the order of insertion.
/// Before the list loses one, the walk takes a reference to each child that it has yet to hand out, as a copy
/// made at the start would have held. Walks nest, each ending before the one around it.
class ChildList::Walk {
 public:
  template <typename Picks>
  Walk(ChildList& list, Picks picks) : list_(&list) {
    const std::span<DisplayInstance* const> children = list.InInsertionOrder();
    if (!list.GetBlock()) {
      if (!children.empty() && picks(*children[0])) Keep(children[0]);
      return;
    }
    children_ = children.data();
    end_ = static_cast<uint32_t>(children.size());
    const size_t words = (children.size() + kBitsPerWord - 1) / kBitsPerWord;
    picked_ = words > 1 ? PushWords(words) : &onlyWord_;
    bool any = false;
    for (size_t word = 0; word < words; ++word) {
      const size_t first = word * kBitsPerWord;
      const size_t count = std::min(children.size() - first, kBitsPerWord);
      uint64_t bits = 0;
      for (size_t i = 0; i < count; ++i) {
        if (picks(*children[first + i])) bits |= uint64_t{1} << i;
      }
      picked_[word] = bits;
      any |= bits != 0;
    }
    if (!any) {
      if (words > 1) PopWords(words);
      picked_ = &onlyWord_;
      return;
    }
    words_ = static_cast<uint32_t>(words);
    bits_ = picked_[0];
    inPlace_ = true;
    ++list.GetBlock()->walksInPlace;
    outer_ = std::exchange(innermost_, this);
  }
  Walk(const Walk&) = delete;
  ~Walk() {
    if (inPlace_) --list_->GetBlock()->walksInPlace;
    if (innermost_ == this) innermost_ = outer_;
    if (!inPlace_ && (current_ || kept_ != keptEnd_)) ReleaseKept();
    if (picked_ != &onlyWord_) PopWords(words_);
  }

  /// The next child, or null once there are no more.
  DisplayInstance* Next() {
    if (!inPlace_) [[unlikely]]
      return NextKept();
    uint64_t bits = bits_;
    while (bits == 0) {
      if (word_ + 1 >= words_) return current_ = nullptr;
      bits = picked_[++word_];
    }
    bits_ = bits & (bits - 1);
    index_ = word_ * kBitsPerWord + std::countr_zero(bits);
    return current_ = children_[index_];
  }
  /// The child handed out last, then those after it, for looking ahead; in place, also those not chosen.
  std::span<DisplayInstance* const> Rest() const {
    if (!inPlace_) return {kept_ - (current_ != nullptr), keptEnd_};
    return {children_ + index_, children_ + end_};
  }

 private:
  friend class ChildList;
  static constexpr size_t kBitsPerWord = 64;

  /// Keeps a reference to the child handed out last and to each yet to come.
  void KeepTheRest();
  void Keep(DisplayInstance* only) {
    only->AddRef();
    onlyKept_ = only;
    kept_ = &onlyKept_;
    keptEnd_ = kept_ + 1;
  }
  DisplayInstance* NextKept() {
    if (current_) current_->Release();
    current_ = kept_ != keptEnd_ ? *kept_++ : nullptr;
    return current_;
  }
  void ReleaseKept();
  static uint64_t* PushWords(size_t count);
  static void PopWords(size_t count);

  ChildList* const list_;
  Walk* outer_ = nullptr;  ///< The walk around this one that reads its list in place, if any.
  /// In place, a bit for each child that was there at the start and was chosen.
  uint64_t* picked_ = &onlyWord_;
  uint64_t onlyWord_ = 0;
  /// In place, the list's order of insertion, wherever the list has moved it.
  DisplayInstance* const* children_ = nullptr;
  uint64_t bits_ = 0;   ///< In place: those of word `word_` that are yet to come.
  uint32_t word_ = 0;   ///< In place: the word of bits that the walk is in.
  uint32_t words_ = 0;  ///< Of bits, in place and on the shared stacks.
  uint32_t index_ = 0;  ///< In place: the child handed out last.
  uint32_t end_ = 0;    ///< The children at the start.
  bool inPlace_ = false;
  /// The child handed out last; once the walk no longer reads in place, with a reference.
  DisplayInstance* current_ = nullptr;
  /// With a reference each, those yet to come once the walk no longer reads in place; the slot before the
  /// first holds the current child, if any.
  DisplayInstance** kept_ = nullptr;
  DisplayInstance** keptEnd_ = nullptr;
  std::unique_ptr<DisplayInstance*[]> keptRoom_;
  DisplayInstance* onlyKept_ = nullptr;  ///< The room of a list of one child.

  static inline Walk* innermost_ = nullptr;  ///< Of those that read in place or once did.
};

}  // namespace reelpane
