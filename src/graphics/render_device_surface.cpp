/*
 * Owns the bitmap that the device draws into and copies it to a device context or window.
 * CreateSurface makes the bitmap the drawing target, and ReleaseSurface detaches it again. Both
 * ways of presenting end in Present, which relies on them to have checked that a surface exists.
 */
#include "foundation/dib_surface.h"
#include "foundation/numeric.h"
#include "foundation/window.h"
#include "graphics/render_device.h"

namespace reelpane {

bool RenderDevice::CreateSurface(int32_t width, int32_t height, int32_t bitsPerPixel) {
  constexpr int32_t kSmallestSide = 2;
  const int32_t screenDepth = Screen::GetBitDepth();
  // A request for 16 bits, or for 0 on a 16-bit screen, follows the screen's depth. Others get 32,
  // so 24 becomes 32.
  const bool likeScreen = (bitsPerPixel == 0 ? screenDepth : bitsPerPixel) == 16;
  const int32_t depth = likeScreen ? screenDepth : 32;
  width = std::max(width, kSmallestSide);
  height = std::max(height, kSmallestSide);
  // Compared after the sides and depth are adjusted, so that asking again for 1 by 1 is measured
  // as 2 by 2.
  if (surface_ && width == GetWidth() && height == GetHeight() && depth == GetBitsPerPixel()) return true;

  ReleaseSurface();
  surface_.reset(
      new DibSurface(width, height, likeScreen ? DibSurface::kScreenDepth : depth, depth == 16, true));
  if (surface_ && SetTarget(surface_->GetPixelBuffer())) return true;
  surface_.reset();
  return false;
}

void RenderDevice::ReleaseSurface() {
  // The target may be some other bitmap, which must stay. The test needs the surface's base
  // address, so it comes before the reset.
  if (surface_ && target_.base == surface_->GetPixelBuffer().base) {
    target_.Clear();
    clip_ = {};
  }
  surface_.reset();
}

bool RenderDevice::IsDrawDibMode() const { return surface_ && surface_->DrawMode() == DibDrawMode::kDrawDib; }

bool RenderDevice::SetDrawDibMode(bool on) {
  if (!surface_) return false;
  // At 16 bits the request is accepted but changes nothing, as Present selects kGdi before every
  // copy at that depth.
  return GetBitsPerPixel() == 16 || surface_->SetDrawMode(on ? DibDrawMode::kDrawDib : DibDrawMode::kGdi);
}

bool RenderDevice::LockSurface() {
  ++lockCount_;
  return true;
}

// Returns the locks still held. An unlock without a lock leaves the count at zero.
uint32_t RenderDevice::UnlockSurface() { return lockCount_ > 0 ? --lockCount_ : 0; }

DeviceContext* RenderDevice::GetDC() { return surface_ ? surface_->GetDC() : nullptr; }

void RenderDevice::ReleaseDC() {
  if (surface_) surface_->ReleaseDC();
}

bool RenderDevice::PresentToDC(DeviceContext* context) {
  // An empty clip counts as success with nothing copied, even while locked; otherwise a held lock
  // makes this fail.
  return surface_ && (clip_.IsEmpty() || (lockCount_ == 0 && Present(context, origin_)));
}

bool RenderDevice::PresentToWindow(NativeWindow* window, bool centre) {
  if (!surface_) return false;
  const IntRect client = Window::GetRect(window, false);
  // Each size is halved before subtracting: a client width of 801 and a surface of 640 give 400 -
  // 320 = 80. A surface larger than the client gets a negative offset.
  const IntPoint centred = {(client.Width() >> 1) - (GetWidth() >> 1),
                            (client.Height() >> 1) - (GetHeight() >> 1)};
  return clip_.IsEmpty() || Present(window ? &window->ClientContext() : nullptr, centre ? centred : origin_);
}

bool RenderDevice::Present(DeviceContext* context, IntPoint offset) {
  if (GetBitsPerPixel() == 16) surface_->SetDrawMode(DibDrawMode::kGdi);
  // Source and destination have the same size, so nothing is scaled: a clip from 10 to 110 with an
  // offset of 80 lands on 90 to 190.
  const IntRect destination = {WrapAdd(clip_.left, offset.x), WrapAdd(clip_.top, offset.y),
                               WrapAdd(clip_.right, offset.x), WrapAdd(clip_.bottom, offset.y)};
  return surface_->DrawToDC(context, &destination, &clip_);
}

}  // namespace reelpane
