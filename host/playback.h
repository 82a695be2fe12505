#pragma once

#include "host/options.h"
#include "host/services/stage.h"

namespace reelpane::host {

/// Plays a stage as the options say, one frame after another, with or without a window.
class Playback {
 public:
  /// All three must outlive the playback.
  Playback(const Options& options, Host& host, Stage& stage)
      : options_(options), host_(host), stage_(stage) {}

  /// Delivers data and scripted input, then ticks and renders. Answers what was drawn again.
  IntRect PlayFrame(double seconds);

  /// True once it is known that there is nothing to play, or a picture could not be written.
  bool HasFailed() const { return failed_; }

  /// After the last frame: writes the picture and prints the values that were asked for.
  ExitStatus Finish();

 private:
  void CheckContent();
  void SavePicture(const std::string& file);
  void Fail(const std::string& problem);
  bool WantsEveryFrame() const;

  const Options& options_;
  Host& host_;
  Stage& stage_;
  int64_t frame_ = 0;
  bool sawContent_ = false;
  bool failed_ = false;
};

}  // namespace reelpane::host
