#include "host/playback.h"

#include "host/picture.h"

namespace reelpane::host {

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
  for (auto [line, end] = options_.input.events.equal_range(frame_); line != end; ++line) {
    stage_.Send(line->second.event);
  }

  const IntRect drawn = stage_.Frame(seconds);
  CheckContent();
  if (WantsEveryFrame() && !failed_) SavePicture(options_.picture->ForFrame(frame_));
  ++frame_;
  return drawn;
}

ExitStatus Playback::Finish() {
  if (!failed_ && options_.picture && !WantsEveryFrame()) SavePicture(options_.picture->ForFrame(frame_));
  if (failed_) return ExitStatus::kFailed;

  // A name that nothing answers to is a mistake of the command line, as it is for --set.
  Transcript& transcript = host_.GetTranscript();
  bool answered = true;
  for (const std::string& name : options_.queries) {
    if (const std::optional<std::string> value = stage_.Get(name)) {
      transcript.Say("value", name + "=" + *value);
    } else {
      transcript.Complain("cannot get " + name);
      answered = false;
    }
  }

  // Only the rest of a trickling file can tell whether it would have played.
  if (!sawContent_) host_.GetDownloads().DeliverEverything();
  CheckContent();
  if (failed_) return ExitStatus::kFailed;
  return answered ? ExitStatus::kPlayed : ExitStatus::kBadUsage;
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

bool Playback::WantsEveryFrame() const { return options_.picture && options_.picture->HasFrameNumber(); }

}  // namespace reelpane::host
