#pragma once

#include <cstdint>
#include <span>

#include "graphics/fill/fill_job.h"

namespace reelpane {

/// Paints the writable pixels of row `y` from column `x` by their coverage, and answers the work that it
/// took. The coverage is whole groups.
using RowPainter = int64_t (*)(const FillJob& job, int32_t x, int32_t y, std::span<const uint8_t> coverage);

/// The plain painter for the job's paint and depth. An 8-bit target takes solid paint only: it receives the
/// colour's low byte where it would be replaced, and the alpha where it would be blended, so that white on
/// black makes a mask. Null when there is nothing to paint with.
RowPainter ChooseRowPainter(const FillJob& job);

}  // namespace reelpane
