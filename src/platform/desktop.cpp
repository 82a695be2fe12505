/*
 * Keeps one screen description and gives each new window zeroed pixels in that format, with two
 * contexts that draw into the same memory: the client area and the whole window.
 */
#include "platform/desktop.h"

namespace reelpane {
namespace {

constinit ScreenMode screenMode;

}  // namespace

ScreenMode Desktop::GetScreenMode() { return screenMode; }
void Desktop::SetScreenMode(const ScreenMode& mode) { screenMode = mode; }

// BitmapOf reads whole_, mode_ and pixels_, so these must stay declared before the contexts.
NativeWindow::NativeWindow(const DeviceRect& client, int32_t frameWidth)
    : client_(client),
      whole_{client.x - frameWidth, client.y - frameWidth, client.width + 2 * frameWidth,
             client.height + 2 * frameWidth},
      mode_(screenMode),
      pixels_(static_cast<size_t>(whole_.width) * whole_.height * (mode_.bitsPerPixel / 8)),
      clientContext_(BitmapOf(client_)),
      wholeContext_(BitmapOf(whole_)) {}

DeviceBitmap NativeWindow::BitmapOf(const DeviceRect& area) {
  const ptrdiff_t pixelBytes = mode_.bitsPerPixel / 8;
  const ptrdiff_t stride = whole_.width * pixelBytes;
  // With 32 bits, a frame of 4 around a width of 100 makes the stride 432 and the client's offset
  // 4 * 432 + 4 * 4 = 1744.
  uint8_t* const firstRow = pixels_.data() + (area.y - whole_.y) * stride + (area.x - whole_.x) * pixelBytes;
  return {firstRow, stride, area.width, area.height, mode_.bitsPerPixel, mode_.channels};
}

}  // namespace reelpane
