#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "player/core/ref_counted.h"

namespace reelpane {

/// What a record's key means: a ClipEvent, a frame index, a ButtonCondition, and again a frame index.
enum class ActionKind : uint8_t { kClipEvent, kFrame, kButtonCondition, kInit };

/// A run of action byte code in the movie's data.
struct ActionRecord {
  ActionKind kind = ActionKind::kFrame;
  uint32_t code = 0;  ///< The offset of the first action.
  uint32_t length = 0;
};

/// Action records by kind and key. Records of one key stay in the order in which they were added.
class ActionList {
 public:
  void Insert(int32_t key, const ActionRecord& record) { records_.insert({{record.kind, key}, record}); }
  /// Copies, since running one can change the list.
  std::vector<ActionRecord> Find(ActionKind kind, int32_t key) const;

  /// Removes and answers the earliest init action that is due by `frame`.
  std::optional<ActionRecord> TakeInitAction(int32_t frame);

 private:
  std::multimap<std::pair<ActionKind, int32_t>, ActionRecord> records_;
};

/// The clip events of one placement, shared by the keys and the instance that refer to them.
class RefCountedActionList final : public RefCounted, public ActionList {};
using ActionListRef = CountedPtr<RefCountedActionList>;

}  // namespace reelpane
