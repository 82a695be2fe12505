#pragma once

#include <gmock/gmock.h>

#include <cstdint>
#include <ostream>

#include "support/test_surface.h"

namespace reelpane {

/// For a pixel: its red, green and blue are each within `tolerance` of those of `rgb`. Alpha is ignored.
/// The default allows for edges and translucent fills, which fall a step or two short of their colour.
testing::Matcher<uint32_t> IsColor(uint32_t rgb, int tolerance = 3);

/// For a TestSurface: it has the size of `expected`, which is borrowed, and no channel differs by more than
/// `tolerance`. Without one, the stored pixels must be equal. A failure names the first pixel that differs.
testing::Matcher<const TestSurface&> HasPixelsOf(const TestSurface& expected, int tolerance = 0);

void PrintTo(const TestSurface& surface, std::ostream* out);

}  // namespace reelpane
