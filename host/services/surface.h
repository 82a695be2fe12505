#pragma once

#include <cstdint>
#include <vector>

#include "foundation/pixel_buffer.h"
#include "framework/host/render_target.h"

namespace reelpane::host {

struct SurfaceFormat {
  int32_t width = 640;
  int32_t height = 480;
  int32_t depth = 32;  ///< 8 for grey levels, 16 for 5-6-5, or 32.
};

/// Pixels in memory for the component to render into. They start white.
class Surface final : public RenderTarget {
 public:
  explicit Surface(const SurfaceFormat& format) { Reset(format); }
  Surface(const Surface&) = delete;

  void Reset(const SurfaceFormat& format);
  /// Paints the part of `rect` that lies on the surface white and makes it the update rectangle.
  void BeginUpdate(const IntRect& rect);
  /// As 0xRRGGBB, whatever the depth.
  uint32_t ColorAt(int32_t x, int32_t y) const;

  PixelBuffer* Pixels() override { return &pixels_; }
  IntRect Bounds() override { return pixels_.GetBounds(); }
  IntRect UpdateRect() override { return update_; }

 private:
  std::vector<uint32_t> memory_;
  PixelBuffer pixels_;
  IntRect update_;
};

}  // namespace reelpane::host
