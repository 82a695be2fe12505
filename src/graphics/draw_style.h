#pragma once

#include <cstdint>

namespace reelpane {

enum class FillRule : uint32_t { kNonZero, kEvenOdd };
enum class LineJoin : uint32_t { kRound, kMiter, kBevel };
enum class LineCap : uint32_t { kRound, kSquare, kButt };

/// What becomes of an outline once it is built. kPathOnly adds it to the device's current path.
enum class DrawMode : uint32_t { kFill, kStroke, kHairline, kPathOnly };

/// How a 32-bit texture is read: as a repeating image, or as a ramp of 256 colours.
enum class PaintMode : uint32_t { kBitmap, kLinearGradient, kRadialGradient };

/// Gives the new value of a hairline's pixel from the stroke colour and the old value.
using PixelCallback = uint32_t (*)(uint32_t color, uint32_t pixel);

/// The code that fills polygons. All give the same pixels; each is faster than the one before.
enum class FillPipeline { kReference, kAvx2, kAvx512 };

/// Opacities run from 0 to this.
inline constexpr uint32_t kOpaque = 256;

}  // namespace reelpane
