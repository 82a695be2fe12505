#include "host/playback.h"

#include "host/picture.h"

namespace reelpane::host {
namespace {

constexpr std::string_view kFrameNumber = "%d";

}  // namespace

IntRect Playback::PlayFrame(double seconds) {
  Downloads& downloads = host_.GetDownloads();
  if (options_.trickle) {
    downloads.DeliverOnePiece();
  } else {
    // The file comes first, and then what it asked for while it loaded.
    if (frame_ == 0) downloads.DeliverEverything();
    downloads.DeliverEverything();
  }
  sawContent_ = sawContent_ || stage_.HasContent();
  for (auto [line, end] = options_.input.equal_range(frame_); line != end; ++line) stage_.Send(line->second);

  const IntRect drawn = stage_.Frame(seconds);
  CheckContent();
  if (WantsEveryFrame() && !failed_) {
    std::string file = options_.picture;
    SavePicture(file.replace(file.find(kFrameNumber), kFrameNumber.size(), std::to_string(frame_)));
  }
  ++frame_;
  return drawn;
}

ExitStatus Playback::Finish() {
  if (!failed_ && !options_.picture.empty() && !WantsEveryFrame()) SavePicture(options_.picture);
  if (failed_) return ExitStatus::kFailed;

  Transcript& transcript = host_.GetTranscript();
  for (const std::string& name : options_.queries) {
    if (const std::optional<std::string> value = stage_.Get(name)) {
      transcript.Say("value", name + "=" + *value);
    } else {
      transcript.Complain(name + " has no value");
    }
  }

  // Only the rest of a trickling file can tell whether it would have played.
  if (!sawContent_) host_.GetDownloads().DeliverEverything();
  CheckContent();
  return failed_ ? ExitStatus::kFailed : ExitStatus::kPlayed;
}

void Playback::CheckContent() {
  sawContent_ = sawContent_ || stage_.HasContent();
  if (!sawContent_ && host_.GetDownloads().IsIdle()) {
    Fail(options_.file.string() + ": holds nothing playable");
  }
}

void Playback::SavePicture(const std::string& file) {
  if (std::string problem; !WritePicture(stage_.GetSurface(), file, problem)) Fail(problem);
}

void Playback::Fail(const std::string& problem) {
  host_.GetTranscript().Complain(problem);
  failed_ = true;
}

bool Playback::WantsEveryFrame() const { return options_.picture.find(kFrameNumber) != std::string::npos; }

}  // namespace reelpane::host
