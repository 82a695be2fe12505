#pragma once

#include <array>
#include <cstdint>

namespace reelpane {

/// Mantissas for approximate square roots. The index is the lowest exponent bit and the top nine
/// mantissa bits of a float; the user supplies the exponent of the result.
struct MathTables {
  using Table = std::array<uint32_t, 1024>;

  /// Each builds its table on the first call, and answers it.
  static const Table& InitSqrt();
  static const Table& InitRSqrt();
};

}  // namespace reelpane
