#pragma once

#include <cstdint>

namespace reelpane {

/// How deeply a 'PrpW' assignment may assign to 'PrpW' again.
inline constexpr uint32_t kMaxAssignmentDepth = 8;

}  // namespace reelpane
