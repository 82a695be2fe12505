#pragma once

#include <cstdint>
#include <vector>

#include "platform/device_context.h"

namespace reelpane {

struct ScreenMode {
  int32_t width = 1024;
  int32_t height = 768;
  int32_t bitsPerPixel = 32;
  ChannelBits channels;  ///< For 16 bits.
};

/// The screen, as the host or a test has described it before anything draws.
struct Desktop {
  static ScreenMode GetScreenMode();
  static void SetScreenMode(const ScreenMode& mode);
};

/// A window in memory, with pixels of the screen's kind. The host makes it and shows what it receives.
class NativeWindow {
 public:
  /// `client` is in screen coordinates, and has `frameWidth` pixels of frame on every side.
  explicit NativeWindow(const DeviceRect& client, int32_t frameWidth = 0);
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  /// In screen coordinates.
  const DeviceRect& ClientArea() const { return client_; }
  const DeviceRect& WholeArea() const { return whole_; }

  DeviceContext& ClientContext() { return clientContext_; }
  DeviceContext& WholeContext() { return wholeContext_; }

 private:
  DeviceBitmap BitmapOf(const DeviceRect& area);

  DeviceRect client_;
  DeviceRect whole_;
  ScreenMode mode_;
  std::vector<uint8_t> pixels_;
  DeviceContext clientContext_;
  DeviceContext wholeContext_;
};

}  // namespace reelpane
