#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/unknown.h"

namespace reelpane {

/// The functions that want to see the host object when the host hands the module its services.
class GlobalServices {
 public:
  using Hook = uint32_t (*)(IUnknown* host);

  /// False when all ten places are taken.
  bool AddHook(Hook hook) {
    if (count_ == hooks_.size()) return false;
    hooks_[count_++] = hook;
    return true;
  }

  /// Calls the hooks in the order they were added, up to the first that answers other than 0.
  uint32_t Set(IUnknown* host) const {
    for (Hook hook : hooks_) {
      if (const uint32_t result = hook ? hook(host) : 0) return result;
    }
    return 0;
  }

 private:
  std::array<Hook, 10> hooks_{};
  size_t count_ = 0;
};

}  // namespace reelpane
