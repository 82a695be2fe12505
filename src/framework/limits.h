#pragma once

#include <cstdint>

namespace reelpane {

/// The length that a relation can be given through its "count". Each element costs memory at once, and no
/// scene has nearly as many children or targets in one list.
inline constexpr uint32_t kMaxRelationCount = 65536;

}  // namespace reelpane
