#pragma once

#include <cstddef>
#include <span>

namespace reelpane {

class DisplayInstance;
class Doc;

/// Thousands of clips do not fit the processor's cache, and a walk through them would wait at every pointer:
/// placement, document, root item, child. So it has them fetched while it is still some children away, one
/// link further at each stage. This changes nothing but the time taken.
class ReadAhead {
 public:
  /// The children that the walk has yet to visit, from the present one.
  using Rest = std::span<DisplayInstance* const>;

  /// Each is for one kind of walk, and fetches what that will look at.
  static void ForUpdating(Rest rest) { IfLong(rest, FetchForUpdating); }
  static void ForTicking(Rest rest) { IfLong(rest, FetchForTicking); }
  static void ForRepainting(Rest rest) { IfLong(rest, FetchForRepainting); }
  static void ForBounds(Rest rest) { IfLong(rest, FetchForBounds); }
  static void ForDrawing(Rest rest) { IfLong(rest, FetchForDrawing); }

 private:
  /// Fewer children than this are still in the cache. It is also far more than any stage looks ahead.
  static constexpr size_t kLongList = 256;

  static void IfLong(Rest rest, void (*fetch)(Rest)) {
    if (rest.size() > kLongList) fetch(rest);
  }
  static void FetchForUpdating(Rest rest);
  static void FetchForTicking(Rest rest);
  static void FetchForRepainting(Rest rest);
  static void FetchForBounds(Rest rest);
  static void FetchForDrawing(Rest rest);

  static void FetchState(const DisplayInstance& item);
  static void FetchGeometry(const DisplayInstance& item);
  /// The side record when it holds clip-event actions, and then the actions.
  static void FetchExtras(const DisplayInstance& item);
  static void FetchClipActions(const DisplayInstance& item);
  static const Doc* DocOf(const DisplayInstance& item);
  template <typename IsEntered, typename IsDeep>
  static void FetchContents(Rest rest, IsEntered isEntered, IsDeep isDeep);
};

}  // namespace reelpane
