#pragma once

#include <utility>

#include "player/core/work_budget.h"

namespace reelpane {

/// One step of a recursive walk over instances or documents. A character can be placed more than once,
/// so a small file can hold an endless tree: every such walk opens one of these in each step, and turns
/// back when it reads false.
class TreeVisit {
 public:
  explicit TreeVisit(int64_t cost = 1)
      : allowed_(++depth_ <= kMaxWalkDepth && WorkBudget::SpendVisits(cost)) {
    if (!allowed_) [[unlikely]] {
      Report();
    }
  }
  TreeVisit(const TreeVisit&) = delete;
  ~TreeVisit() { --depth_; }

  explicit operator bool() const { return allowed_; }

  /// Work done aside from the walk in progress starts its own walks from the top.
  class Aside {
   public:
    Aside() : depth_(std::exchange(TreeVisit::depth_, 0)) {}
    Aside(const Aside&) = delete;
    ~Aside() { TreeVisit::depth_ = depth_; }

   private:
    int depth_;
  };

 private:
  static void Report();

  static inline int depth_ = 0;
  bool allowed_;
};

}  // namespace reelpane
