#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "foundation/dyn_array.h"
#include "foundation/mem.h"
#include "foundation/pixel_buffer.h"
#include "platform/device_context.h"

namespace reelpane {

/// How a surface reaches a device context. Both ways give the same pixels.
enum class DibDrawMode : int32_t { kGdi = 0, kDrawDib = 1 };

/// Pixels of our own to draw into, with rows padded to four bytes, that can be shown on a device context.
class DibSurface : public MemAllocated {
 public:
  /// As a depth: that of the screen, and for 16 bits its layout too.
  static constexpr int32_t kScreenDepth = 0;

  DibSurface() = default;
  /// Check IsValid afterwards.
  DibSurface(int32_t width, int32_t height, int32_t bitsPerPixel, bool topDown, bool dibSection) {
    Create(width, height, bitsPerPixel, topDown, dibSection);
  }
  DibSurface(const DibSurface&) = delete;
  DibSurface& operator=(const DibSurface&) = delete;

  /// Replaces the pixels with zeroed ones of 1, 8, 16, 24 or 32 bits. Only a `dibSection` has a device
  /// context of its own. An impossible size answers false and leaves the surface destroyed.
  bool Create(int32_t width, int32_t height, int32_t bitsPerPixel, bool topDown, bool dibSection);
  void Destroy();

  bool IsValid() const { return pixels_.valid; }
  const PixelBuffer& GetPixelBuffer() const { return pixels_; }
  int32_t Width() const { return pixels_.width; }
  int32_t Height() const { return pixels_.height; }
  int32_t Stride() const { return pixels_.pitch; }
  int32_t RowPadding() const;
  uint32_t ImageSize() const { return static_cast<uint32_t>(Stride()) * Height(); }

  /// The colours of a surface of 8 bits or fewer: a ramp of grey that descends to black, or black and
  /// white for a 1-bit DIB section.
  std::span<const uint32_t> Palette() const { return palette_.Span(); }
  int32_t PaletteCount() const { return palette_.Count(); }

  DibDrawMode DrawMode() const { return drawMode_; }
  /// Only a bottom-up surface accepts kDrawDib.
  bool SetDrawMode(DibDrawMode mode);

  /// The context lives until each GetDC has had its ReleaseDC, or the surface is destroyed.
  DeviceContext* GetDC();
  bool ReleaseDC();

  /// A null rectangle is the whole surface. One without width or height draws nothing and answers true.
  bool DrawToDC(DeviceContext* context, const IntRect* destination = nullptr,
                const IntRect* source = nullptr) const;

 private:
  bool AllocateBits(int32_t width, int32_t height, int32_t bitsPerPixel, bool topDown);
  bool BuildPalette();
  DeviceBitmap AsBitmap() const;

  DynArray<uint8_t> bits_;
  DynArray<uint32_t> palette_;
  PixelBuffer pixels_;
  bool isSection_ = false;
  DibDrawMode drawMode_ = DibDrawMode::kGdi;
  std::optional<DeviceContext> memoryDc_;
  int32_t dcUseCount_ = 0;
};

}  // namespace reelpane
