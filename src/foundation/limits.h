#pragma once

#include <cstddef>

namespace reelpane {

/// The budgets of work and of memory are divided by these. A fuzzer's code is many times slower, and small
/// budgets let its small inputs reach what happens when they run out.
#ifdef REELPANE_FUZZ
inline constexpr int kWorkDivisor = 256;
inline constexpr int kMemoryDivisor = 32;
#else
inline constexpr int kWorkDivisor = 1;
inline constexpr int kMemoryDivisor = 1;
#endif

/// What all Mem blocks may hold together, and so all arrays, strings, pools and surfaces. It is the
/// backstop behind every other limit, and leaves room for the rest of the process below 1 GiB.
inline constexpr size_t kMaxHeapBytes = (size_t{640} << 20) / kMemoryDivisor;

}  // namespace reelpane
