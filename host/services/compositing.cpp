#include "host/services/compositing.h"

namespace reelpane::host {
namespace {

/// Between two buffers of one size and any depths.
void CopyColors(PixelBuffer& destination, const PixelBuffer& source) {
  for (int32_t y = 0; y < source.height; ++y) {
    for (int32_t x = 0; x < source.width; ++x) WriteColor(destination, x, y, ReadColor(source, x, y));
  }
}

}  // namespace

void Compositor::DrawImage(PixelBuffer& destination, const PixelBuffer& source, const IntRect& area) {
  const IntRect to = area.Intersection(clip_).Intersection(destination.GetBounds());
  if (to.IsEmpty()) return;
  const IntRect from = {to.left - area.left, to.top - area.top, to.right - area.left, to.bottom - area.top};
  const auto blendOnto = [&](const PixelBuffer& pixels) {
    blitter_.Blit(pixels, nullptr, source, &from, /*smooth=*/false, sourceAlpha_);
  };
  PixelBuffer part = destination.View(to);
  if (part.bitsPerPixel == 32) return blendOnto(part);

  // The blitter blends only at 32 bits.
  Surface deep({to.Width(), to.Height()});
  CopyColors(*deep.Pixels(), part);
  blendOnto(*deep.Pixels());
  CopyColors(part, *deep.Pixels());
}

}  // namespace reelpane::host
