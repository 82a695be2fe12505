/*
 * Plays a movie in a resizable SDL window. PlayInWindow opens the window, then Run repeats one
 * cycle: play a frame, copy the area it changed to the screen, and handle SDL events until the
 * next frame is due. Input and resizes go straight from the event handler to the stage, while a
 * close request or an exposure only sets a flag that the loop or the next Show reads. Open must
 * have succeeded before Run is called.
 */
#include "host/window.h"

#include <SDL.h>

#include <array>
#include <chrono>
#include <memory>

#include "host/sdl_input.h"

namespace reelpane::host {
namespace {

using SdlSurface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

/// The same pixels, as SDL describes them.
SdlSurface Describe(const PixelBuffer& pixels) {
  const uint32_t format = pixels.bitsPerPixel == 32   ? SDL_PIXELFORMAT_XRGB8888
                          : pixels.bitsPerPixel == 16 ? SDL_PIXELFORMAT_RGB565
                                                      : SDL_PIXELFORMAT_INDEX8;
  // The surface borrows the pixels instead of copying them, so it must not outlive the buffer.
  SdlSurface surface(SDL_CreateRGBSurfaceWithFormatFrom(pixels.base, pixels.width, pixels.height,
                                                        pixels.bitsPerPixel, pixels.pitch, format),
                     SDL_FreeSurface);
  // SDL fills a new palette with white, so an 8-bit picture would come out blank without this
  // ramp, in which index 128 becomes the grey (128, 128, 128).
  if (surface && surface->format->palette) {
    std::array<SDL_Color, 256> greys;
    for (uint8_t level = 0; SDL_Color & grey : greys) {
      grey = {level, level, level, SDL_ALPHA_OPAQUE};
      ++level;
    }
    SDL_SetPaletteColors(surface->format->palette, greys.data(), 0, greys.size());
  }
  return surface;
}

class Window {
 public:
  Window(const Options& options, Host& host, Stage& stage) : options_(options), host_(host), stage_(stage) {}
  Window(const Window&) = delete;
  // Also runs after a failed Open, when window_ is still null; the window has to go before SDL
  // itself shuts down.
  ~Window() {
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  /// False when there is no display to open it on.
  bool Open() {
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Left to itself, SDL falls back on a driver that shows nothing. The environment overrides the hint.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    // The driver is chosen inside SDL_Init, so the hints for it must be set by now.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    // X11 shows plain pixels without help from OpenGL.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11")
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const std::string title = options_.file.filename().string() + " - Reelpane";
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               options_.format.width, options_.format.height, SDL_WINDOW_RESIZABLE);
    return window_ != nullptr;
  }

  void Run(Playback& playback) {
    start_ = std::chrono::steady_clock::now();
    // The deadline is the next multiple of 1/fps after `now`: at 10 fps a frame begun at 0.25 s
    // waits until 0.3 s.
    for (double now = 0; !closed_ && !playback.HasFailed(); now = Seconds()) {
      Show(playback.PlayFrame(now));
      SDL_ShowCursor(host_.GetHostObject().IsCursorHidden() ? SDL_DISABLE : SDL_ENABLE);
      host_.GetTranscript().Flush();
      // Frames that were missed are skipped.
      HandleEventsUntil((std::floor(now * options_.fps) + 1) / options_.fps);
    }
  }

 private:
  double Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

  // When the deadline has already passed, the waiting loop is skipped but the queue is still
  // drained, so slow frames do not hold back input.
  void HandleEventsUntil(double deadline) {
    SDL_Event event;
    while (!closed_ && Seconds() < deadline) {
      // The deadline can pass between the loop's check and this line. The minimum of 1 ms keeps
      // the timeout from turning negative, as SDL takes -1 to mean waiting without end.
      if (SDL_WaitEventTimeout(&event, std::max(1, CeilToInt((deadline - Seconds()) * 1000)))) Handle(event);
    }
    while (SDL_PollEvent(&event)) Handle(event);
  }

  void Handle(const SDL_Event& event) {
    if (const std::optional<InputEvent> input = TranslateInput(event)) {
      stage_.Send(*input);
    } else if (event.type == SDL_QUIT) {
      closed_ = true;
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      stage_.Resize(event.window.data1, event.window.data2);
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      exposed_ = true;
    }
  }

  void Show(IntRect area) {
    Surface& surface = stage_.GetSurface();
    // After an exposure the whole surface is drawn again, whatever the frame changed.
    if (std::exchange(exposed_, false)) area = surface.Bounds();
    // Fetched for each drawing, because a resize makes the earlier window surface invalid.
    SDL_Surface* screen = area.IsEmpty() ? nullptr : SDL_GetWindowSurface(window_);
    if (!screen) return;
    const SDL_Rect from = {area.left, area.top, area.Width(), area.Height()};
    SDL_Rect to = from;
    // SDL clips the copy and writes the resulting rectangle to `to`, which is then the part to
    // update.
    SDL_BlitSurface(Describe(*surface.Pixels()).get(), &from, screen, &to);
    SDL_UpdateWindowSurfaceRects(window_, &to, 1);
  }

  const Options& options_;
  Host& host_;
  Stage& stage_;
  SDL_Window* window_ = nullptr;
  std::chrono::steady_clock::time_point start_;
  // Starts true so that the first Show paints the whole window.
  bool exposed_ = true;
  bool closed_ = false;
};

}  // namespace

ExitStatus PlayInWindow(const Options& options, Host& host, Stage& stage) {
  Window window(options, host, stage);
  if (!window.Open()) {
    host.GetTranscript().Complain(std::string("cannot open a window (") + SDL_GetError() +
                                  "); --frames plays without one");
    return ExitStatus::kFailed;
  }
  Playback playback(options, host, stage);
  window.Run(playback);
  return playback.Finish();
}

}  // namespace reelpane::host
