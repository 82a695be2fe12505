#pragma once

#include <cstdint>
#include <vector>

#include "foundation/pixel_buffer.h"
#include "framework/host/render_target.h"
#include "host/services/settings.h"

namespace reelpane::host {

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
