#pragma once

#include <cstddef>

namespace reelpane {

/// The process's account of heap bytes. It lives here so that a block may be allocated by the host and
/// freed by the plug-in, or the other way round.
struct Heap {
  /// Books `bytes`, unless that would bring the total above `limit`.
  static bool Charge(size_t bytes, size_t limit);
  static void Refund(size_t bytes);
  static size_t BytesInUse();
};

}  // namespace reelpane
