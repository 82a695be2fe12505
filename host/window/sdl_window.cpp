/*
 * Implements the Window interface over SDL and offers it through one C function. That function
 * creates the window or reports why it could not; after that the caller drives everything, calling
 * Show to copy changed pixels and HandleEvents to wait for events. Input, resizes and close
 * requests go to the listener, while an exposure stays inside as a flag that makes the next Show
 * repaint the whole picture.
 */
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <utility>

#include "host/window/sdl_input.h"
#include "host/window/window.h"

namespace reelpane::host {
namespace {

using SdlSurface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

/// The same pixels, as SDL describes them.
SdlSurface Describe(const PixelBuffer& pixels) {
  const uint32_t format = pixels.bitsPerPixel == 32   ? SDL_PIXELFORMAT_XRGB8888
                          : pixels.bitsPerPixel == 16 ? SDL_PIXELFORMAT_RGB565
                                                      : SDL_PIXELFORMAT_INDEX8;
  // No pixels are copied here, so the surface is valid only as long as the buffer is.
  SdlSurface surface(SDL_CreateRGBSurfaceWithFormatFrom(pixels.base, pixels.width, pixels.height,
                                                        pixels.bitsPerPixel, pixels.pitch, format),
                     SDL_FreeSurface);
  // A fresh SDL palette is all white; the ramp gives each index its own grey, from 0 for black to
  // 255 for white.
  if (surface && surface->format->palette) {
    std::array<SDL_Color, 256> greys;
    // The array ends the loop, not `level`, which wraps from 255 to 0 after the last entry.
    for (uint8_t level = 0; SDL_Color & grey : greys) {
      grey = {level, level, level, SDL_ALPHA_OPAQUE};
      ++level;
    }
    SDL_SetPaletteColors(surface->format->palette, greys.data(), 0, greys.size());
  }
  return surface;
}

/// Sends standard error to nowhere while it lives. The libraries of the display drivers write there
/// as they give up, where the host has one line of its own to say.
class QuietErrors {
 public:
  // Keeps a second descriptor for the real standard error, to be put back later. The switch
  // affects the whole process, so this object should live briefly.
  QuietErrors() : saved_(dup(STDERR_FILENO)) {
    if (const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC); nowhere >= 0) {
      dup2(nowhere, STDERR_FILENO);
      // Descriptor 2 now refers to the null device by itself, so the extra descriptor can go.
      close(nowhere);
    }
  }
  QuietErrors(const QuietErrors&) = delete;
  ~QuietErrors() {
    // Negative when dup failed, which leaves nothing to restore.
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

class SdlWindow final : public Window {
 public:
  ~SdlWindow() override {
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  bool Create(const char* title, int32_t width, int32_t height, std::string& problem) {
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Left to itself, SDL falls back on a driver that shows nothing. The environment overrides the hint.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    // `quiet` lives until the end of this if statement, so standard error is back before the
    // window is created. The reason for a failure comes from SDL_GetError and does not depend on
    // it.
    if (const QuietErrors quiet; SDL_Init(SDL_INIT_VIDEO) != 0) {
      problem = std::string("there is no display (") + SDL_GetError() + ")";
      return false;
    }
    // X11 shows plain pixels without help from OpenGL.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11")
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) problem = SDL_GetError();
    return window_ != nullptr;
  }

  void Show(const PixelBuffer& pixels, IntRect changed) override {
    if (std::exchange(exposed_, false)) changed = pixels.GetBounds();
    // A resize invalidates the window surface, so it is not kept between calls.
    SDL_Surface* screen = changed.IsEmpty() ? nullptr : SDL_GetWindowSurface(window_);
    if (!screen) return;
    const SDL_Rect from = {changed.left, changed.top, changed.Width(), changed.Height()};
    SDL_Rect to = from;
    // The blit stores the clipped rectangle in `to`, so the update below covers just what was
    // copied.
    SDL_BlitSurface(Describe(pixels).get(), &from, screen, &to);
    SDL_UpdateWindowSurfaceRects(window_, &to, 1);
  }

  void ShowCursor(bool shown) override { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

  void HandleEvents(WindowListener& listener, int32_t milliseconds) override {
    SDL_Event event;
    // Only the first call waits. Polling then empties the queue without delay, and a timeout
    // returns 0, so the body does not run.
    for (int found = SDL_WaitEventTimeout(&event, milliseconds); found; found = SDL_PollEvent(&event)) {
      Handle(event, listener);
    }
  }

 private:
  void Handle(const SDL_Event& event, WindowListener& listener) {
    // Input is tried first, so the pointer entering or leaving the window reaches the listener as
    // input although it is a window event.
    if (const std::optional<InputEvent> input = TranslateInput(event)) {
      listener.OnInput(*input);
    } else if (event.type == SDL_QUIT) {
      listener.OnClose();
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      listener.OnResize(event.window.data1, event.window.data2);
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      exposed_ = true;
    }
  }

  SDL_Window* window_ = nullptr;
  bool exposed_ = true;
};

}  // namespace

// C linkage keeps the name unmangled, so that it can be looked up as the string
// Window::kOpenFunction; it must stay equal to that string.
extern "C" [[gnu::visibility("default")]] Window* OpenReelpaneWindow(const char* title, int32_t width,
                                                                     int32_t height, std::string& problem) {
  auto window = std::make_unique<SdlWindow>();
  // On success ownership passes to the caller. On failure the unique_ptr destroys the object,
  // which also shuts SDL down.
  return window->Create(title, width, height, problem) ? window.release() : nullptr;
}

}  // namespace reelpane::host
