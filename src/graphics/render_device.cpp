/*
 * Keeps a device's target and drawing state, converts colours to pixels, and clears. SetTarget
 * resets the clip, which bounds what Clear may write, and for 16-bit pixels it also sets the
 * shared layout that the colour conversion reads. The setters for render states and parameters
 * record values for later drawing, and several states share one paint mode, so the latest of those
 * wins.
 */
#include "graphics/render_device.h"

#include "foundation/blitter.h"
#include "foundation/dib_surface.h"
#include "foundation/numeric.h"
#include "graphics/fill/polygon_filler.h"
#include "graphics/pixel.h"

namespace reelpane {
namespace {

/// Paint work for clearing: some for each row, and a unit for so many of its pixels.
constexpr int64_t kClearedRowWork = 6;
// A row of 100 pixels costs 6 + 100 / 4 = 31 units.
constexpr int64_t kClearedPixelsPerUnit = 4;

}  // namespace

uint32_t ColorFloatToRGB(FloatColor color) {
  const auto byte = [](float channel) -> uint32_t {
    // A channel of 0.5 gives 32768 >> 8 = 128. A channel of 1 gives 256, hence the saturation to
    // 255.
    return SaturateToByte(RoundToInt(channel * 65536.0) >> 8);
  };
  return byte(color.r) << 16 | byte(color.g) << 8 | byte(color.b);
}

uint16_t ColorFloatToRGB16(FloatColor color) { return Pixel16().FromRgb(ColorFloatToRGB(color)); }

void RenderDevice::Ink::Set(uint32_t rgb) {
  const auto channel = [rgb](int shift) { return static_cast<float>(rgb >> shift & 0xFF) * 0.003921569f; };
  *this = {{channel(16), channel(8), channel(0)}, rgb | 0xFF000000};
}

RenderDevice::RenderDevice() : filler_(new PolygonFiller) {}

// Defined here, where PolygonFiller and DibSurface are complete types, as deleting them through
// unique_ptr requires.
RenderDevice::~RenderDevice() = default;

uint32_t RenderDevice::Release() {
  // A count of 0 deletes as well, so a device that nobody has called AddRef on can be released.
  if (referenceCount_ > 1) return --referenceCount_;
  delete this;
  return 0;
}

bool RenderDevice::SetFillPipeline(FillPipeline pipeline) { return filler_->SetPipeline(pipeline); }

bool RenderDevice::SetTarget(PixelBuffer target) {
  if (!target.valid) return false;
  target_ = target;
  // Must follow the assignment above, since the null clip takes its bounds from the stored target.
  SetClipRect(nullptr);
  if (target.bitsPerPixel == 16) {
    const ChannelBits channels = ChannelsOf(target.format);
    PixelFormat::Set16BitLayout(channels.red, channels.green, channels.blue);
  }
  return true;
}

void RenderDevice::SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (target_.valid) clip_ = GetBounds().Intersection({left, top, right, bottom});
}

void RenderDevice::SetBackgroundColor(FloatColor color) {
  // Still converts to full brightness: 65280 >> 8 = 255.
  constexpr float kBrightest = 1 - 1.0f / 256;
  // All three components must be -1 or less to count as encoded. For example, (-1.5, -1, -2)
  // decodes to 0.5, 0 and 1, the last then being limited to kBrightest.
  opaqueBackground_ = !(color.r > -1 || color.g > -1 || color.b > -1);
  const auto decode = [&](float channel) {
    return std::min(opaqueBackground_ ? -(channel + 1) : channel, kBrightest);
  };
  background_ = {decode(color.r), decode(color.g), decode(color.b)};
}

void RenderDevice::Clear(const IntRect* rect) {
  const IntRect area = GetWritableRect().Intersection(rect ? *rect : kEverywhere);
  if (!target_.base || area.IsEmpty()) return;
  // Charged before any pixel is written, so a refused clear leaves the target as it was. The work
  // constants are 64-bit, which keeps the product from overflowing 32 bits.
  if (!budget_.Spend(area.Height() * (kClearedRowWork + area.Width() / kClearedPixelsPerUnit))) return;

  const int32_t depth = target_.bitsPerPixel;
  if (depth == 32 || depth == 16) {
    const uint32_t alpha = opaqueBackground_ ? 0xFF000000 : 0;
    const uint32_t pixel =
        depth == 32 ? ColorFloatToRGB(background_) | alpha : ColorFloatToRGB16(background_);
    Blitter().FillRectEx(target_, &area, pixel, true, true, 0, nullptr);
    return;
  }
  // At other depths the rows are zeroed and the background colour plays no part. Offsets are in
  // bytes: at depth 8, a left edge of 10 starts 10 bytes into the row.
  for (int32_t y = area.top; y < area.bottom; ++y) {
    Mem::Zero(target_.Row(y) + int64_t{area.left} * depth / 8, int64_t{area.Width()} * depth / 8);
  }
}

void RenderDevice::SetAntialias(uint32_t level) {
  const bool exists = level == 2 || level == 4;
  antialias_ = exists ? level : level <= 1 ? 0 : 8;
}

void RenderDevice::SetTexture(const PixelBuffer* texture) {
  // Null only turns texturing off; GetTexture still answers the previous buffer.
  textured_ = texture != nullptr;
  if (texture) texture_ = *texture;
}

void RenderDevice::SetRenderState(RenderState state, uintptr_t value) {
  // The switches look at this byte alone, so a value of 256 reads as off.
  const auto lowByte = static_cast<uint8_t>(value);
  switch (state) {
    case RenderState::kBlendAlways:
      blendAlways_ = lowByte == 1;
      break;
    case RenderState::kPalette:
      palette_ = reinterpret_cast<const uint32_t*>(value);
      break;
    case RenderState::kBitmapPaint:
      paintMode_ = PaintMode::kBitmap;
      break;
    case RenderState::kLinearGradient:
      // Turning off either gradient selects bitmaps, even if the other gradient was the one in
      // use.
      paintMode_ = value ? PaintMode::kLinearGradient : PaintMode::kBitmap;
      break;
    case RenderState::kRadialGradient:
      paintMode_ = value ? PaintMode::kRadialGradient : PaintMode::kBitmap;
      break;
    case RenderState::kSnapX:
      snapX_ = lowByte != 0;
      break;
    case RenderState::kSnapY:
      snapY_ = lowByte != 0;
      break;
    case RenderState::kForceHairline:
      forceHairline_ = static_cast<uint32_t>(value);
      break;
  }
}

uintptr_t RenderDevice::GetRenderState(RenderState state) const {
  switch (state) {
    case RenderState::kSnapX:
      return snapX_;
    case RenderState::kSnapY:
      return snapY_;
    case RenderState::kForceHairline:
      // Differs from the value that SetRenderState stored under the same name, so saving and
      // restoring through this pair does not work for it.
      return latestStipple_;
    default:
      return 0;
  }
}

void RenderDevice::SetRenderParameter(RenderParameter parameter, float value) {
  if (parameter == RenderParameter::kContrastBias) contrast_.SetContrastBias(value);
  // The fraction is dropped: 0.9 is stored as 0 and selects the nearest texel.
  if (parameter == RenderParameter::kSmoothing) smoothing_ = TruncToInt(value);
}

float RenderDevice::GetRenderParameter(RenderParameter parameter) const {
  if (parameter == RenderParameter::kContrastBias) return contrast_.GetContrastBias();
  return parameter == RenderParameter::kSmoothing ? static_cast<float>(smoothing_) : 0;
}

// Serves both the model and the paint matrix. Rotations about different axes do not commute, so
// changing the order of X, Y and Z would change the result.
void RenderDevice::RotateAboutEachAxis(Matrix34& matrix, Point3 angles) {
  matrix.RotateX(angles.x);
  matrix.RotateY(angles.y);
  matrix.RotateZ(angles.z);
}

}  // namespace reelpane
