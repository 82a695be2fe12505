#include "player/display/action_list.h"

namespace reelpane {

std::optional<ActionRecord> ActionList::TakeInitAction(int32_t frame) {
  const auto first = records_.lower_bound({ActionKind::kInit, INT32_MIN});
  if (first == records_.upper_bound({ActionKind::kInit, frame})) return std::nullopt;
  return records_.extract(first).mapped();
}

}  // namespace reelpane
