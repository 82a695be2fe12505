#pragma once

#include <cstddef>

#include "foundation/limit_report.h"
#include "player/core/limits.h"

namespace reelpane {

/// A share of the memory that all decoded content may take. Nothing is given back until the share's owner
/// goes, so a movie's share also bounds the time spent decoding it.
class Allowance {
 public:
  Allowance() = default;
  Allowance(const Allowance&) = delete;
  ~Allowance() { takenByAll_ -= taken_; }

  /// False, and reported, when there is not that much left.
  bool Take(size_t bytes) {
    if (bytes > kMaxDefinitionBytes - takenByAll_) {
      ReportLimit("definition memory");
      return false;
    }
    taken_ += bytes;
    takenByAll_ += bytes;
    return true;
  }

 private:
  static inline size_t takenByAll_ = 0;
  size_t taken_ = 0;
};

}  // namespace reelpane
