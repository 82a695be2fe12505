/*
 * Looks records up in a map ordered by kind, then key.
 */
#include "player/display/action_list.h"

#include "player/core/work_budget.h"

namespace reelpane {

std::vector<ActionRecord> ActionList::Find(ActionKind kind, int32_t key) const {
  std::vector<ActionRecord> found;
  for (auto [record, end] = records_.equal_range({kind, key}); record != end; ++record) {
    found.push_back(record->second);
  }
  // The answer is ignored: the copies are returned even when the budget is used up.
  WorkBudget::Spend(std::ssize(found));
  return found;
}

std::optional<ActionRecord> ActionList::TakeInitAction(int32_t frame) {
  const auto first = records_.lower_bound({ActionKind::kInit, INT32_MIN});
  // Equal bounds mean nothing is due: with init keys 2 and 5, frame 1 puts both at key 2.
  if (first == records_.upper_bound({ActionKind::kInit, frame})) return std::nullopt;
  return records_.extract(first).mapped();
}

}  // namespace reelpane
