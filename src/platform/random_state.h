#pragma once

#include <cstdint>

namespace reelpane {

/// The state of the process's one random sequence, as the C library keeps that of `rand`. It lives here so
/// that the host and the plug-in share it, and a host or a test can start the sequence afresh.
struct RandomState {
  static uint32_t Get();
  static void Set(uint32_t state);
};

}  // namespace reelpane
