#include "foundation/dib_surface.h"

#include <algorithm>

#include "foundation/pixel_format.h"
#include "foundation/window.h"

namespace reelpane {
namespace {

constexpr int32_t kDepths[] = {1, 8, 16, 24, 32};

bool HasNoArea(const IntRect& rect) { return rect.Width() == 0 || rect.Height() == 0; }

}  // namespace

bool DibSurface::Create(int32_t width, int32_t height, int32_t bitsPerPixel, bool topDown, bool dibSection) {
  Destroy();
  isSection_ = dibSection;
  if (AllocateBits(width, height, bitsPerPixel, topDown) && BuildPalette()) return true;
  Destroy();
  return false;
}

void DibSurface::Destroy() {
  memoryDc_.reset();
  dcUseCount_ = 0;
  bits_.RemoveAll();
  palette_.RemoveAll();
  pixels_.Clear();
  isSection_ = false;
  drawMode_ = DibDrawMode::kGdi;
}

bool DibSurface::AllocateBits(int32_t width, int32_t height, int32_t bitsPerPixel, bool topDown) {
  PixelLayout layout = PixelLayout::kNone;
  if (bitsPerPixel == kScreenDepth) {
    ChannelBits channels;
    bitsPerPixel = Screen::GetRGBBits(channels.red, channels.green, channels.blue);
    if (bitsPerPixel == 16) layout = LayoutOf(channels);
  }
  if (width < 0 || height < 0 || std::ranges::count(kDepths, bitsPerPixel) == 0) return false;
  const int64_t stride = (int64_t{width} * bitsPerPixel + 31) / 32 * 4;
  // Even a surface without area has an address.
  if (stride > INT32_MAX || !bits_.SetSize(std::clamp<int64_t>(stride * height, 1, INT32_MAX))) return false;
  pixels_.SetSameDepth(bits_.Data(), static_cast<int32_t>(stride), width, height, bitsPerPixel,
                       bitsPerPixel / 8, topDown || height == 0, layout);
  return true;
}

bool DibSurface::BuildPalette() {
  if (pixels_.bitsPerPixel > 8) return true;
  const int32_t count = 1 << pixels_.bitsPerPixel;
  if (!palette_.SetSize(count)) return false;
  if (count == 2 && isSection_) {
    palette_[1] = 0xFFFFFF;
  } else {
    for (int32_t i = 0; i < count; ++i) palette_[i] = 0x010101 * (count - 1 - i);
  }
  return true;
}

int32_t DibSurface::RowPadding() const {
  return static_cast<int32_t>(Stride() - int64_t{Width()} * pixels_.bitsPerPixel / 8);
}

bool DibSurface::SetDrawMode(DibDrawMode mode) {
  if (mode == DibDrawMode::kDrawDib && (!IsValid() || pixels_.topDown)) return false;
  drawMode_ = mode;
  return true;
}

DeviceContext* DibSurface::GetDC() {
  if (!isSection_) return nullptr;
  if (dcUseCount_++ == 0) memoryDc_.emplace(AsBitmap());
  return &*memoryDc_;
}

bool DibSurface::ReleaseDC() {
  if (dcUseCount_ == 0) return false;
  if (--dcUseCount_ == 0) memoryDc_.reset();
  return true;
}

bool DibSurface::DrawToDC(DeviceContext* context, const IntRect* destination, const IntRect* source) const {
  if (!IsValid() || !context) return false;
  const IntRect to = destination ? *destination : pixels_.GetBounds();
  const IntRect from = source ? *source : pixels_.GetBounds();
  if (HasNoArea(to) || HasNoArea(from)) return true;
  if (drawMode_ != DibDrawMode::kGdi && drawMode_ != DibDrawMode::kDrawDib) return false;
  const DeviceContext own(AsBitmap());
  return StretchCopy(context, &own, to, from);
}

DeviceBitmap DibSurface::AsBitmap() const {
  return {pixels_.firstRow,           pixels_.stride, Width(), Height(), pixels_.bitsPerPixel,
          ChannelsOf(pixels_.format), Palette()};
}

}  // namespace reelpane
