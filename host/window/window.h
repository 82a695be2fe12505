#pragma once

#include <string>

#include "foundation/pixel_buffer.h"
#include "host/services/input_event.h"

namespace reelpane::host {

class WindowListener {
 public:
  virtual void OnInput(const InputEvent& event) = 0;
  virtual void OnResize(int32_t width, int32_t height) = 0;
  virtual void OnClose() = 0;

 protected:
  ~WindowListener() = default;
};

/// A window on the user's display. Its code is a library of its own, because loading all that a display
/// needs takes longer than most runs without one.
class Window {
 public:
  static constexpr const char* kLibrary = "libreelpane_window.so";
  static constexpr const char* kOpenFunction = "OpenReelpaneWindow";
  /// The caller owns the window. Null, with the reason in `problem`, when there is no display.
  using Open = Window* (*)(const char* title, int32_t width, int32_t height, std::string& problem);

  virtual ~Window() = default;

  /// Shows what `changed` in `pixels`, and whatever else the display has lost.
  virtual void Show(const PixelBuffer& pixels, IntRect changed) = 0;
  virtual void ShowCursor(bool shown) = 0;
  /// Sleeps until something happens or the time is up, then tells `listener` of all that has happened.
  virtual void HandleEvents(WindowListener& listener, int32_t milliseconds) = 0;
};

}  // namespace reelpane::host
