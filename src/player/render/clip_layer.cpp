#include "player/render/clip_layer.h"

#include "foundation/blitter.h"
#include "graphics/pixel.h"

namespace reelpane {
namespace {

/// The paint work to clear, copy and composite an area, and also that to allocate it.
int64_t WorkFor(const IntRect& rect) {
  constexpr int64_t kRowWork = 16;
  constexpr int64_t kPixelWork = 2;
  return rect.Height() * (kRowWork + kPixelWork * rect.Width());
}

void Aim(RenderDevice& device, const PixelBuffer& target, const IntRect& clip) {
  device.SetTarget(target);
  device.SetClip(clip);
}

template <typename Value, typename Blend>
void BlendThroughMask(const PixelBuffer& target, const PixelBuffer& content, const PixelBuffer& mask,
                      const IntRect& area, Blend blend) {
  for (int32_t y = area.top; y < area.bottom; ++y) {
    Value* const below = target.Row<Value>(y);
    const Value* const above = content.Row<Value>(y);
    const uint32_t* const masks = mask.Row<uint32_t>(y);
    for (int32_t x = area.left; x < area.right; ++x) below[x] = blend(above[x], below[x], masks[x]);
  }
}

}  // namespace

void ClipLayer::BeginMask(RenderDevice& device, const IntRect& maskRect, bool mayDraw) {
  target_ = device.GetTarget();
  deviceClip_ = device.GetClipRect();
  maskRect_ = maskRect.Intersection(device.GetWritableRect());
  hasContent_ = false;

  PaintBudget& budget = device.Budget();
  if (!mayDraw || maskRect_.IsEmpty() || !budget.Spend(WorkFor(maskRect_)) || !EnsureSurfaces(budget)) {
    maskRect_ = {};
    device.SetClip(maskRect_);
    return;
  }
  Blitter().FillRect(maskSurface_.GetPixelBuffer(), &maskRect_, 0);
  Aim(device, maskSurface_.GetPixelBuffer(), deviceClip_);
}

void ClipLayer::AddContent(RenderDevice& device, const IntRect& rect) {
  contentRect_ = (hasContent_ ? contentRect_.Union(rect) : rect).Intersection(maskRect_);
  if (std::exchange(hasContent_, true) || maskRect_.IsEmpty()) return;
  Blitter().Blit(ContentPixels(), &maskRect_, target_, &maskRect_, false, false);
  Aim(device, ContentPixels(), deviceClip_);
}

void ClipLayer::End(RenderDevice& device, Weight weight) {
  Aim(device, target_, deviceClip_);
  if (hasContent_ && !contentRect_.IsEmpty()) Composite(contentRect_, weight);
}

bool ClipLayer::EnsureSurfaces(PaintBudget& budget) {
  const auto ensure = [&](DibSurface& surface, int32_t depth) {
    const PixelBuffer& pixels = surface.GetPixelBuffer();
    if (pixels.GetBounds() == target_.GetBounds() && pixels.bitsPerPixel == depth) return true;
    return budget.Spend(WorkFor(target_.GetBounds())) &&
           surface.Create(target_.width, target_.height, depth, true, false);
  };
  return ensure(maskSurface_, 32) && ensure(contentSurface_, target_.bitsPerPixel);
}

PixelBuffer ClipLayer::ContentPixels() const {
  PixelBuffer pixels = contentSurface_.GetPixelBuffer();
  pixels.format = target_.format;
  return pixels;
}

void ClipLayer::Composite(const IntRect& area, Weight weight) const {
  const auto weigh = [weight](uint32_t mask) {
    // The mask was drawn over nothing, so its alpha is in its colours already.
    constexpr uint32_t kFullAlpha = 0xFF000000;
    return weight == Weight::kLuminance ? Pixel::Luminance(mask | kFullAlpha) : mask >> 24;
  };
  const PixelBuffer& mask = maskSurface_.GetPixelBuffer();
  if (target_.bitsPerPixel == 32) {
    BlendThroughMask<uint32_t>(target_, ContentPixels(), mask, area,
                               [&](uint32_t above, uint32_t below, uint32_t by) {
                                 return Pixel::BlendArgb(above, below, weigh(by));
                               });
  } else if (target_.bitsPerPixel == 16) {
    const Pixel16 format;
    BlendThroughMask<uint16_t>(target_, ContentPixels(), mask, area,
                               [&](uint16_t above, uint16_t below, uint32_t by) {
                                 return Pixel::BlendRgb555(above, below, weigh(by) >> 3, format);
                               });
  }
}

}  // namespace reelpane
