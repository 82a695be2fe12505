// reelpane-host: the smallest host that can run all of Reelpane.

#include <fstream>
#include <iostream>

#include "host/options.h"
#include "host/playback.h"
#include "host/real_time.h"

namespace reelpane::host {
namespace {

ExitStatus PlayFrames(const Options& options, Host& host, Stage& stage) {
  Playback playback(options, host, stage);
  // Needs options.frames to be set. At 60 frames a second, frame 1 is played at 1.5 / 60 = 0.025
  // seconds. A failure ends the loop early, but Finish still gives the status.
  for (int64_t frame = 0; frame < *options.frames && !playback.HasFailed(); ++frame) {
    // In the middle of its period, a frame's time is safe from rounding to a neighbour's.
    playback.PlayFrame(frame == 0 ? 0 : (static_cast<double>(frame) + 0.5) / options.fps);
  }
  return playback.Finish();
}

ExitStatus Play(const Options& options) {
  Transcript transcript(std::cout, std::cerr);
  std::error_code error;
  // If the path cannot be resolved, the result is empty and the next test refuses it, so one
  // message serves both cases. That message names the file as the user gave it.
  const std::filesystem::path file = std::filesystem::canonical(options.file, error);
  if (!std::filesystem::is_regular_file(file, error) || !std::ifstream(file)) {
    transcript.Complain(options.file.string() + ": not a file that can be read");
    return ExitStatus::kFailed;
  }

  // The host is declared before the component and the stage, so it is destroyed after them.
  Host host(transcript);
  if (!host.LoadPlugin()) return ExitStatus::kFailed;
  RefPtr<ElementInterface> component = host.CreateComponent();
  if (!component) {
    transcript.Complain("the plug-in makes no component");
    return ExitStatus::kFailed;
  }

  Stage stage(host, std::move(component), options.format);
  // The size is set before the stage opens the file, so that it holds from the first piece.
  host.GetDownloads().SetPieceSize(options.pieceSize);
  if (!stage.Open(file, options.settings)) return ExitStatus::kBadUsage;
  return options.frames ? PlayFrames(options, host, stage) : PlayInWindow(options, host, stage);
}

}  // namespace
}  // namespace reelpane::host

int main(int argc, char** argv) {
  using namespace reelpane::host;
  // This must come before any output. Afterwards C++ streams and C stdio no longer share their
  // buffering, so their output may mix out of order.
  std::ios::sync_with_stdio(false);
  const std::variant<Options, ExitStatus> parsed = ParseOptions(argc, argv);
  const Options* options = std::get_if<Options>(&parsed);
  // Without options, ParseOptions has already printed the help or the complaint, and only its
  // status is left to return.
  return static_cast<int>(options ? Play(*options) : std::get<ExitStatus>(parsed));
}
