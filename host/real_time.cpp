#include "host/real_time.h"

#include <dlfcn.h>

#include <chrono>

#include "host/window/window.h"

namespace reelpane::host {
namespace {

/// The window's library stays loaded until the program ends.
std::unique_ptr<Window> OpenWindow(const Options& options, std::string& problem) {
  void* library = dlopen(DefaultPluginPath().replace_filename(Window::kLibrary).c_str(), RTLD_NOW);
  const auto open = reinterpret_cast<Window::Open>(library ? dlsym(library, Window::kOpenFunction) : nullptr);
  if (!open) {
    problem = dlerror();
    return nullptr;
  }
  const std::string title = options.file.filename().string() + " - Reelpane";
  return std::unique_ptr<Window>(open(title.c_str(), options.format.width, options.format.height, problem));
}

struct Viewer final : WindowListener {
  explicit Viewer(Stage& stage) : stage(stage) {}

  void OnInput(const InputEvent& event) override {
    stage.Send(event);
    // A drawing's "onclick" waits for a click. A movie would take one for a second press and release.
    if (event.name == "MouseLeftUp" && stage.HasDrawing()) stage.Send({"MouseLeftClick", event.a, event.b});
  }
  void OnResize(int32_t width, int32_t height) override { stage.Resize(width, height); }
  void OnClose() override { hasLeft = true; }

  Stage& stage;
  bool hasLeft = false;
};

}  // namespace

ExitStatus PlayInWindow(const Options& options, Host& host, Stage& stage) {
  std::string problem;
  const std::unique_ptr<Window> window = OpenWindow(options, problem);
  if (!window) {
    host.GetTranscript().Complain("cannot open a window: " + problem +
                                  "; with --frames N it plays without one");
    return ExitStatus::kFailed;
  }

  using Clock = std::chrono::steady_clock;
  const auto seconds = [start = Clock::now()] {
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  Playback playback(options, host, stage);
  Viewer viewer(stage);
  for (double now = 0; !viewer.hasLeft && !playback.HasFailed(); now = seconds()) {
    const IntRect changed = playback.PlayFrame(now);
    window->Show(*stage.GetSurface().Pixels(), changed);
    window->ShowCursor(!host.GetHostObject().IsCursorHidden());
    host.GetTranscript().Flush();

    // Frames that were missed are skipped.
    const double next = (std::floor(now * options.fps) + 1) / options.fps;
    do {
      window->HandleEvents(viewer, std::max(0, CeilToInt((next - seconds()) * 1000)));
    } while (!viewer.hasLeft && seconds() < next);
  }
  return playback.Finish();
}

}  // namespace reelpane::host
