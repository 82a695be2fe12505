#pragma once

#include <cstdint>
#include <vector>

#include "foundation/pixel_buffer.h"
#include "framework/host/render_target.h"
#include "host/services/settings.h"

namespace reelpane::host {

/// One pixel as 0xRRGGBB, at any depth that a SurfaceFormat can have.
uint32_t ReadColor(const PixelBuffer& pixels, int32_t x, int32_t y);
void WriteColor(PixelBuffer& pixels, int32_t x, int32_t y, uint32_t color);

/// Pixels in memory for the component to render into. They start white.
class Surface final : public RenderTarget {
 public:
  explicit Surface(const SurfaceFormat& format) { Reset(format); }
  Surface(const Surface&) = delete;

  void Reset(const SurfaceFormat& format);
  /// Paints the part of `rect` that lies on the surface white and makes it the update rectangle.
  void BeginUpdate(const IntRect& rect);
  uint32_t ColorAt(int32_t x, int32_t y) const { return ReadColor(pixels_, x, y); }

  PixelBuffer* Pixels() override { return &pixels_; }
  IntRect Bounds() override { return pixels_.GetBounds(); }
  IntRect UpdateRect() override { return update_; }

 private:
  std::vector<uint32_t> memory_;
  PixelBuffer pixels_;
  IntRect update_;
};

}  // namespace reelpane::host
