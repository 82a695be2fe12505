#pragma once

#include "foundation/mem.h"
#include "graphics/fill/fill_job.h"
#include "graphics/fill/polygon.h"
#include "graphics/fill/scanline_filler.h"
#include "graphics/fill/simd/tile_filler.h"

namespace reelpane {

/// Fills one polygon after another, and allocates nothing once it has seen the largest.
class PolygonFiller : public MemAllocated {
 public:
  /// False for a pipeline that this processor cannot run.
  bool SetPipeline(FillPipeline pipeline) { return fast_.SetPipeline(pipeline); }

  /// Answers an empty polygon to add the edges to.
  Polygon& BeginPolygon() {
    polygon_.Clear();
    return polygon_;
  }

  /// Paints it, unless it has too many edges or a point that is not finite.
  void EndPolygon(const FillJob& job);

 private:
  Polygon polygon_;
  TileFiller fast_;
  ScanlineFiller reference_;
};

}  // namespace reelpane
