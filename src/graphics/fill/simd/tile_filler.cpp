/*
 * Decides whether a fill can go to a vector pipeline, and lays out the memory that the pipeline
 * works in. SetPipeline stores a function only if the processor can run it; Fill then tests the
 * job, grows the workspace if need be and calls that function. Each refusal here comes before the
 * call, so nothing has been painted by then. The workspace is kept from fill to fill, so two fills
 * must not run on one TileFiller at once.
 */
#include "graphics/fill/simd/tile_filler.h"

#include <cstdlib>
#include <memory>

#include "foundation/numeric.h"

namespace reelpane {
namespace {

/// The widest vector, and the rows that it holds.
constexpr size_t kVectorBytes = 64;
constexpr int32_t kBandRows = 4;

/// Whether the coordinate stays within 32 bits all over `area`.
bool FitsLanes(const TextureAxis& axis, const IntRect& area) {
  // Testing the corners is enough for a coordinate that changes linearly. The right and bottom
  // ones lie one past the last pixel.
  const auto fits = [&](int32_t x, int32_t y) { return SaturateToInt(axis.At(x, y)) == axis.At(x, y); };
  return fits(area.left, area.top) && fits(area.right, area.top) && fits(area.left, area.bottom) &&
         fits(area.right, area.bottom);
}

/// Whether the texels can be gathered as aligned words at 32-bit offsets.
bool CanGather(const PixelBuffer& texture) {
  return texture.width <= TileJob::kMaxSide && texture.height <= TileJob::kMaxSide &&
         int64_t{texture.pitch} * texture.height <= INT32_MAX && texture.pitch % 4 == 0 &&
         reinterpret_cast<uintptr_t>(texture.base) % 4 == 0;
}

bool CanPaint(const Paint& paint, const IntRect& area) {
  switch (paint.source) {
    case PaintSource::kSolid:
      return true;
    case PaintSource::kLinearGradient:
      return paint.texture->width == 256 && FitsLanes(paint.mapping.u, area);
    case PaintSource::kRadialGradient:
      return paint.texture->width == 256 && FitsLanes(paint.mapping.u, area) &&
             FitsLanes(paint.mapping.v, area);
    case PaintSource::kSmoothBitmap:
      return CanGather(*paint.texture) && paint.texture->width >= 2;
    case PaintSource::kBitmap:
    case PaintSource::kPaletteBitmap:
      return CanGather(*paint.texture);
  }
  return false;
}

}  // namespace

TileFiller::TileFiller() {
  // The pipelines cannot count on zeros: CrossingTable writes each slot before it reads it.
  workspace_.SetZeroFill(false);
  if (!SetPipeline(FillPipeline::kAvx512)) SetPipeline(FillPipeline::kAvx2);
}

bool TileFiller::SetPipeline(FillPipeline pipeline) {
  decltype(fill_) fill = nullptr;
#ifdef __x86_64__
  if (pipeline == FillPipeline::kAvx2 && __builtin_cpu_supports("avx2")) fill = FillTilesAvx2;
  if (pipeline == FillPipeline::kAvx512 && __builtin_cpu_supports("avx512vbmi") &&
      __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq")) {
    fill = FillTilesAvx512;
  }
#endif
  // A pipeline that cannot run leaves the previous choice in place, while kReference stores null,
  // which makes Fill decline.
  if (!fill && pipeline != FillPipeline::kReference) return false;
  fill_ = fill;
  return true;
}

bool TileFiller::Fill(std::span<const Edge> edges, const IntRect& area, const FillJob& job) {
  const int32_t depth = job.target.bitsPerPixel;
  if (!fill_ || (depth != 16 && depth != 32) || job.subsampleShift != TileJob::kSubsampleShift) return false;
  if (job.clip.right > TileJob::kMaxSide || job.clip.bottom > TileJob::kMaxSide) return false;
  if (!CanPaint(job.paint, area)) return false;

  // Each band has a vector for each crossing and one for their number, and a gradient in 16 bits room for a
  // dithered ramp after them; one more vector allows for alignment.
  const size_t bands = (area.Height() + kBandRows - 1) / kBandRows;
  // Sized for bands of four rows, this also holds bands of two: 10 rows get 3 * 257 * 64 = 49344
  // bytes, and AVX2 needs 5 * 257 * 32 = 41120.
  const size_t bandBytes = bands * (TileJob::kMaxCrossings + 1) * kVectorBytes;
  const bool dithers = depth == 16 && (job.paint.source == PaintSource::kLinearGradient ||
                                       job.paint.source == PaintSource::kRadialGradient);
  size_t space = bandBytes + (dithers ? TileJob::kDitheredRampSize * sizeof(uint16_t) : 0) + kVectorBytes;
  if (space > workspace_.size() && !workspace_.SetSize(static_cast<int64_t>(space))) return false;
  void* workspace = workspace_.Data();
  // Alignment skips at most 63 bytes, which the spare vector covers, so the result is not null. As
  // bandBytes is a multiple of 64, the ramp after the bands is aligned too.
  auto* const aligned =
      static_cast<std::byte*>(std::align(kVectorBytes, space - kVectorBytes, workspace, space));
  return fill_({job, edges, area, aligned, PixelFormat::Current(),
                dithers ? reinterpret_cast<uint16_t*>(aligned + bandBytes) : nullptr});
}

}  // namespace reelpane
