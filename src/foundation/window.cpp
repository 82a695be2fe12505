#include "foundation/window.h"

namespace reelpane {
namespace {

using PointConversion = void (*)(const NativeWindow*, IntPoint&);

void ConvertCorners(const NativeWindow* window, IntRect& rect, PointConversion convert) {
  if (!window) return;
  IntPoint first{rect.left, rect.top};
  IntPoint last{rect.right, rect.bottom};
  convert(window, first);
  convert(window, last);
  rect = IntRect::FromPoints(first, last);
}

DeviceRect ToDeviceRect(const IntRect& rect) { return {rect.left, rect.top, rect.Width(), rect.Height()}; }

}  // namespace

int32_t Screen::GetBitDepth() { return Desktop::GetScreenMode().bitsPerPixel; }

int32_t Screen::GetRGBBits(int32_t& red, int32_t& green, int32_t& blue) {
  const ScreenMode mode = Desktop::GetScreenMode();
  const ChannelBits channels = mode.bitsPerPixel == 16 ? mode.channels : ChannelBits{8, 8, 8};
  red = channels.red;
  green = channels.green;
  blue = channels.blue;
  return mode.bitsPerPixel;
}

IntRect Screen::GetRect() {
  const ScreenMode mode = Desktop::GetScreenMode();
  return {0, 0, mode.width, mode.height};
}

void Window::ClientToScreenPoint(const NativeWindow* window, IntPoint& point) {
  if (window) point = {WrapAdd(point.x, window->ClientArea().x), WrapAdd(point.y, window->ClientArea().y)};
}

void Window::ScreenToClientPoint(const NativeWindow* window, IntPoint& point) {
  if (window) point = {WrapSub(point.x, window->ClientArea().x), WrapSub(point.y, window->ClientArea().y)};
}

void Window::ClientToScreenRect(const NativeWindow* window, IntRect& rect) {
  ConvertCorners(window, rect, ClientToScreenPoint);
}

void Window::ScreenToClientRect(const NativeWindow* window, IntRect& rect) {
  ConvertCorners(window, rect, ScreenToClientPoint);
}

IntRect Window::GetRect(const NativeWindow* window, bool withFrame) {
  if (!window) return Screen::GetRect();
  const DeviceRect& area = withFrame ? window->WholeArea() : window->ClientArea();
  IntRect rect{area.x, area.y, area.x + area.width, area.y + area.height};
  ScreenToClientRect(window, rect);
  return rect;
}

bool StretchCopy(DeviceContext* destination, const DeviceContext* source, const IntRect& destinationRect,
                 const IntRect& sourceRect) {
  return destination && source &&
         destination->StretchFrom(ToDeviceRect(destinationRect), *source, ToDeviceRect(sourceRect));
}

}  // namespace reelpane
