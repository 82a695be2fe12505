#pragma once

#include <cstdint>

#include "foundation/blend.h"
#include "foundation/int_rect.h"
#include "foundation/pixel_buffer.h"

namespace reelpane {

/// Fills, copies, converts and blends rectangles of pixels. It never allocates.
/// A null rectangle stands for the whole of its buffer.
class Blitter {
 public:
  /// Blit, and FillRect with a rectangle, draw only inside it.
  IntRect clip = {-32768, -32768, 32767, 32767};
  BlendFunction blendFunction = nullptr;
  /// From 0, opaque, to 1, invisible.
  float transparency = 0;

  /// Buffers of 8 and 16 bits take only an opaque fill, with the low bits of `color` as the pixel.
  /// False when nothing is drawn, unless it is `clip` that leaves nothing.
  bool FillRect(const PixelBuffer& destination, const IntRect* rect, uint32_t color) const;
  /// As FillRect without the clip, for the chosen channels and with settings of its own.
  bool FillRectEx(const PixelBuffer& destination, const IntRect* rect, uint32_t color, bool writeColor,
                  bool writeAlpha, float fillTransparency, BlendFunction function) const;

  /// Between 32-bit buffers this blends and scales. Otherwise it only copies, unscaled and opaque: within
  /// one depth, from 8 or 24 bits to 32, or from 32 to 8 or 24. False for anything else; true when the
  /// rectangles clip away.
  bool Blit(const PixelBuffer& destination, const IntRect* destinationRect, const PixelBuffer& source,
            const IntRect* sourceRect, bool smooth, bool useSourceAlpha);

  /// Each pixel becomes about (2 red + green + blue) / 4. The two buffers must be of one size.
  static bool ConvertToGray8(const PixelBuffer& destination, const PixelBuffer& source);

 private:
  /// One blit after clipping.
  struct Job {
    const PixelBuffer& destination;
    IntRect to;
    const PixelBuffer& source;
    IntRect from;
    uint32_t weight;
    bool useSourceAlpha;
    BlendFunction function;

    bool IsScaled() const { return to.Width() != from.Width() || to.Height() != from.Height(); }
    /// Draws `n` source pixels, or what the function makes of them, over those at `row`.
    void DrawRow(const uint32_t* pixels, uint32_t* row, int32_t n) const;
    /// The smooth scaler's way: it moves the function's result towards the source pixel.
    void DrawSmoothRow(const uint32_t* pixels, uint32_t* row, int32_t n) const;
  };

  static bool Convert(const Job& job);
  static void BlitSpans32(const Job& job);
  void ScaleNearest32(const Job& job) const;
  void ScaleSmooth32(const Job& job) const;

  /// The rectangles of the current Blit before clipping, which set its scale.
  IntRect requestedSource_;
  IntRect requestedDest_;
};

}  // namespace reelpane
