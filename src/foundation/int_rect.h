#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/numeric.h"
#include "reelpane.h"  // IntPoint and IntRect

namespace reelpane {

/// Clips two rectangles that map onto each other, each to its own bounds, so that the mapping stays.
/// False when nothing is left.
bool ClipBlitRects(const IntRect& boundsA, const IntRect& boundsB, IntRect& a, IntRect& b);

}  // namespace reelpane
