#pragma once

#include <cstdint>

#include "foundation/dib_surface.h"
#include "foundation/int_rect.h"
#include "foundation/pixel_buffer.h"
#include "graphics/render_device.h"

namespace reelpane {

/// Draws a mask and then its content aside, and lets the content through to the target where the mask
/// covers. It keeps its two surfaces from one use to the next.
class ClipLayer {
 public:
  /// What lets the content through.
  enum class Weight { kAlpha, kLuminance };

  /// The memory that a layer over `target` needs at most.
  static int64_t SurfaceBytes(const PixelBuffer& target) { return int64_t{target.width} * target.height * 8; }

  /// Aims the device at a blank mask that reaches as far as `maskRect`. Without `mayDraw`, or when there
  /// is no memory for the surfaces, nothing is drawn until End.
  void BeginMask(RenderDevice& device, const IntRect& maskRect, bool mayDraw);
  /// Announces content within `rect`. The first call aims the device at a copy of the target.
  void AddContent(RenderDevice& device, const IntRect& rect);
  /// Composites, and aims the device as BeginMask found it. Only 16- and 32-bit targets receive content.
  void End(RenderDevice& device, Weight weight);

  bool HasContent() const { return hasContent_; }

 private:
  bool EnsureSurfaces(PaintBudget& budget);
  PixelBuffer ContentPixels() const;
  void Composite(const IntRect& area, Weight weight) const;

  DibSurface maskSurface_;
  DibSurface contentSurface_;

  PixelBuffer target_;
  IntRect deviceClip_;
  IntRect maskRect_;  ///< Its writable part; empty when nothing can get through.
  IntRect contentRect_;
  bool hasContent_ = false;
};

}  // namespace reelpane
