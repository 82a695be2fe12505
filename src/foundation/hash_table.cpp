#include "foundation/hash_table.h"

#include <algorithm>
#include <array>

namespace reelpane {
namespace {

/// The largest prime below each power of two.
constexpr std::array<int32_t, 28> kPrimeSizes = {
    13,       31,       61,       127,       251,       509,       1021,       2039,      4093,    8191,
    16381,    32749,    65521,    131071,    262139,    524287,    1048573,    2097143,   4194301, 8388593,
    16777213, 33554393, 67108859, 134217689, 268435399, 536870909, 1073741789, 2147483647};

}  // namespace

int32_t PrimeAtLeast(int32_t n) { return *std::ranges::lower_bound(kPrimeSizes, n); }

int32_t PrimeAbove(int32_t n) { return n < kPrimeSizes.back() ? PrimeAtLeast(n + 1) : kPrimeSizes.front(); }

}  // namespace reelpane
