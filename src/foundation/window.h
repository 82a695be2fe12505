#pragma once

#include <cstdint>

#include "foundation/int_rect.h"
#include "platform/desktop.h"
#include "platform/device_context.h"

namespace reelpane {

struct Screen {
  static int32_t GetBitDepth();
  /// Answers the depth, and stores the channels' widths: 8 each unless the depth is 16.
  static int32_t GetRGBBits(int32_t& red, int32_t& green, int32_t& blue);
  static IntRect GetRect();
};

/// A null window stands for the screen.
struct Window {
  static void ClientToScreenPoint(const NativeWindow* window, IntPoint& point);
  static void ScreenToClientPoint(const NativeWindow* window, IntPoint& point);
  /// For a window, the rectangle also comes out with its corners in order.
  static void ClientToScreenRect(const NativeWindow* window, IntRect& rect);
  static void ScreenToClientRect(const NativeWindow* window, IntRect& rect);

  /// In client coordinates, so that the frame begins at negative ones.
  static IntRect GetRect(const NativeWindow* window, bool withFrame);
};

/// Copies between device contexts, scaling to fit. False for a null context or an empty rectangle.
bool StretchCopy(DeviceContext* destination, const DeviceContext* source, const IntRect& destinationRect,
                 const IntRect& sourceRect);

}  // namespace reelpane
