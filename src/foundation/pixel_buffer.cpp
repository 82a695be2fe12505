#include "foundation/pixel_buffer.h"

namespace reelpane {

void PixelBuffer::Set(void* base, int32_t pitch, int32_t width, int32_t height, int32_t bitsPerPixel,
                      int32_t depth, int32_t bytesPerPixel, bool topDown, PixelLayout format) {
  *this = {.base = static_cast<uint8_t*>(base),
           .pitch = pitch,
           .width = width,
           .height = height < 0 ? SaturateToInt(-int64_t{height}) : height,
           .bitsPerPixel = bitsPerPixel,
           .depth = depth,
           .bytesPerPixel = bytesPerPixel,
           .topDown = topDown,
           .format = format,
           .valid = true};
  ComputeRows();
}

void PixelBuffer::ComputeRows() {
  if (!valid) return;
  rowBytes = WrapMul(width, bytesPerPixel);
  rowPadding = WrapSub(pitch, rowBytes);
  stride = topDown ? pitch : WrapNeg(pitch);
  rowSkip = WrapSub(stride, rowBytes);
  firstRow = topDown || height == 0 || !base ? base : base + ptrdiff_t{height - 1} * pitch;
}

PixelBuffer PixelBuffer::View(const IntRect& rect) const {
  PixelBuffer view;
  IntRect part;
  if (!valid || !rect.Intersect(GetBounds(), &part)) return view;
  uint8_t* const lowest = Row(topDown ? part.top : part.bottom - 1) + ptrdiff_t{part.left} * bytesPerPixel;
  view.Set(lowest, pitch, part.Width(), part.Height(), bitsPerPixel, depth, bytesPerPixel, topDown, format);
  return view;
}

}  // namespace reelpane
