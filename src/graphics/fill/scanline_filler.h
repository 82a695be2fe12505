#pragma once

#include <cstdint>
#include <span>

#include "foundation/dyn_array.h"
#include "graphics/fill/coverage_buffer.h"
#include "graphics/fill/fill_job.h"
#include "graphics/fill/polygon.h"

namespace reelpane {

/// The reference pipeline, which defines the pixels of every fill. It walks down one sub-scanline at a time,
/// sorts the edges that cross it, adds the spans between them to a row of coverage, and paints each row.
class ScanlineFiller {
 public:
  /// The edges must lie within kMaxDeviceCoordinate. The walk starts at `firstRow`, within the clip.
  void Fill(std::span<const Edge> edges, int32_t firstRow, const FillJob& job);

 private:
  /// An edge as the sub-scanlines from `top` up to `bottom` see it.
  struct Crossing {
    int32_t x;  ///< 20.12, at the centre of the current sub-scanline.
    int32_t dx;
    int32_t top;
    int32_t bottom;
    int32_t winding;
    int32_t index;  ///< Orders crossings at the same x.
  };

  static Crossing MakeCrossing(const Edge& edge, int32_t index, int32_t firstRow, const FillJob& job);
  bool CollectCrossings(std::span<const Edge> edges, int32_t firstRow, const FillJob& job);
  int64_t SortActive();
  int64_t AddSpans(int32_t y, const IntRect& sampled, FillRule rule);

  DynArray<Crossing> waiting_;  ///< The next to become active is last.
  DynArray<Crossing> active_;
  CoverageBuffer coverage_;
};

}  // namespace reelpane
