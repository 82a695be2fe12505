#pragma once

namespace reelpane {

/// The high-resolution clock. Hosts and tests set it through platform/time.h.
struct Clock {
  /// Seconds since an arbitrary origin.
  static double NowSeconds();
  static double SecondsPerTick();
};

}  // namespace reelpane
