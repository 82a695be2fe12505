#pragma once

#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "player/display/button_instance.h"

namespace reelpane {

/// The buttons at which Tab stops, in the order in which they were placed. It borrows them, so it must be
/// used before any script runs.
class TabOrder {
 public:
  /// Empty for a document without scripts, and when "_root._focusrect" is 0.
  explicit TabOrder(Doc& doc);

  /// The stop after `from`, or before it. From null, the first or the last. Null at the end.
  ButtonInstance* NextTabStop(const ButtonInstance* from, bool backward) const;
  /// Null out of range; -1 is the last.
  ButtonInstance* At(int32_t index) const;
  /// The first stop whose clip has that name or that dotted path.
  std::optional<int32_t> IndexOfClip(std::string_view name) const;

 private:
  void FindTabStopsIn(DisplayInstance& item, std::unordered_set<const ButtonInstance*>& seen);
  std::vector<ButtonInstance*> Stops() const;

  std::vector<ButtonInstance*> buttons_;  ///< Also those of clips that Tab skips.
};

}  // namespace reelpane
