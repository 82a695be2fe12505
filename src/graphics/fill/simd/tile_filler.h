#pragma once

#include <cstddef>
#include <span>

#include "foundation/dyn_array.h"
#include "foundation/pixel_format.h"
#include "graphics/fill/fill_job.h"
#include "graphics/fill/polygon.h"

namespace reelpane {

/// A fill as the vector pipelines receive it.
struct TileJob : FillJob {
  /// They sample each row on four sub-scanlines.
  static constexpr int kSubsampleShift = 2;
  static constexpr int kSubScanlines = 1 << kSubsampleShift;
  static constexpr int kTileWidth = 16;
  /// The most edges that may cross one sub-scanline.
  static constexpr int kMaxCrossings = 256;
  /// Columns and texels are counted in 16-bit lanes, and the workspace grows with the rows.
  static constexpr int32_t kMaxSide = 16'384;
  /// A gradient's ramp as a 16-bit target takes it: for each row of the dither, each entry as each column
  /// of the dither gives it.
  static constexpr int kDitheredRampSize = 4 * 256 * 4;

  std::span<const Edge> edges;
  IntRect area;  ///< The sampled pixels that the polygon can reach; not empty.
  void* workspace;
  PixelFormat layout16;    ///< Of a 16-bit target.
  uint16_t* ditheredRamp;  ///< Room for kDitheredRampSize entries, for a gradient in 16 bits; else null.
};

/// The fast pipeline. It gives the pixels of ScanlineFiller, but handles a band of rows at once, with one
/// lane of a vector for each sub-scanline:
///
///   1. crossing_table.h  Each edge is merged into the sorted crossings of its bands, and these become spans.
///   2. tile_coverage.h   The spans give the coverage of a tile, 16 pixels of each row, in one vector.
///   3. tile_painter.h    The tile is painted with the colours from tile_sources.h, into 32-bit pixels or
///                        dithered 16-bit ones (tile_pixels.h).
///
/// The stages are templates over an instruction set; see avx2.cpp and avx512.cpp.
class TileFiller {
 public:
  /// Starts with the widest vectors that the processor has.
  TileFiller();

  /// False for a pipeline that this processor cannot run. With kReference every fill is declined.
  bool SetPipeline(FillPipeline pipeline);

  /// False, with nothing painted, for a fill that is left to the reference: another depth than 16 or 32 bits
  /// or level than 4, an outline that does not close, or extreme numbers of pixels, texels or crossings.
  bool Fill(std::span<const Edge> edges, const IntRect& area, const FillJob& job);

 private:
  bool (*fill_)(const TileJob& job) = nullptr;
  DynArray<std::byte> workspace_;
};

bool FillTilesAvx2(const TileJob& job);
bool FillTilesAvx512(const TileJob& job);

}  // namespace reelpane
