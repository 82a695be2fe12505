#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/input_script.h"
#include "host/picture.h"
#include "host/services/limits.h"
#include "host/services/settings.h"

namespace reelpane::host {

enum class ExitStatus { kPlayed = 0, kFailed = 1, kBadUsage = 2 };

struct Options {
  std::filesystem::path file;
  std::optional<int64_t> frames;  ///< Without a number of frames there is a window.
  double fps = 60;
  SurfaceFormat format;
  std::optional<PictureName> picture;
  std::vector<Setting> settings;
  std::vector<std::string> queries;
  InputScript input;
  uint32_t pieceSize = kMaxPieceSize;
  bool trickle = false;
};

/// The options; or the status to exit with, once help or a complaint has been printed.
std::variant<Options, ExitStatus> ParseOptions(int argc, char** argv);

}  // namespace reelpane::host
