#pragma once

#include <cstddef>

namespace reelpane {

/// What all Mem blocks may hold together, and so all arrays, strings, pools and surfaces. It is the
/// backstop behind every other limit, and leaves room for the rest of the process below 1 GiB.
inline constexpr size_t kMaxHeapBytes = size_t{640} << 20;

}  // namespace reelpane
