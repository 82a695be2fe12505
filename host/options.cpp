#include "host/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <sstream>

namespace reelpane::host {
namespace {

constexpr int32_t kMaxSide = 16384;
constexpr double kMinFps = 0.001;
constexpr double kMaxFps = 100000;

void ParseSize(const std::string& text, SurfaceFormat& format) {
  std::istringstream fields(text);
  char times = 0;
  if (!(fields >> format.width >> times >> format.height) || times != 'x' || !fields.eof() ||
      std::min(format.width, format.height) < 1 || std::max(format.width, format.height) > kMaxSide) {
    throw CLI::ValidationError("--size", "expected WxH, each from 1 to " + std::to_string(kMaxSide));
  }
}

/// Takes decimal numbers alone, where CLI11 would take "010" as 8 and "" as 0.
template <typename Number>
std::optional<Number> ParseNumber(const std::string& text) {
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size() ? std::optional(number) : std::nullopt;
}

uint32_t ParseCount(const char* option, const std::string& text) {
  if (const uint32_t count = ParseNumber<uint32_t>(text).value_or(0); count > 0) return count;
  throw CLI::ValidationError(option, "expected a whole number from 1 to " + std::to_string(UINT32_MAX));
}

double ParseFps(const std::string& text) {
  if (const double fps = ParseNumber<double>(text).value_or(0); fps >= kMinFps && fps <= kMaxFps) return fps;
  throw CLI::ValidationError("--fps", "expected a number from 0.001 to 100000");
}

int32_t ParseDepth(const std::string& text) {
  if (text == "8" || text == "16" || text == "32") return std::stoi(text);
  throw CLI::ValidationError("--depth", "expected 8, 16 or 32");
}

Setting ParseSetting(const std::string& text) {
  const size_t equals = text.find('=');
  if (equals == 0 || equals == text.npos) throw CLI::ValidationError("--set", "expected NAME=VALUE");
  return {text.substr(0, equals), text.substr(equals + 1)};
}

InputScript LoadInput(const std::string& file) {
  std::string problem;
  if (std::optional<InputScript> script = ReadInputScript(file, problem)) return *script;
  throw CLI::ValidationError("--input", problem);
}

void Declare(CLI::App& app, Options& options) {
  const auto add = [&](const char* name, const char* valueName, const char* help, auto store) {
    return app.add_option_function<std::string>(name, store, help)->type_name(valueName);
  };
  app.add_option("FILE", options.file, "The movie or drawing to play")->required();
  add("--frames", "N", "No window: play this many frames on a simulated clock",
      [&](const std::string& text) { options.frames = ParseCount("--frames", text); });
  add("--fps", "F", "The host's frames a second (60)",
      [&](const std::string& text) { options.fps = ParseFps(text); });
  add("--size", "WxH", "The surface (640x480)",
      [&](const std::string& text) { ParseSize(text, options.format); });
  add("--depth", "8|16|32", "Its bits per pixel (32)",
      [&](const std::string& text) { options.format.depth = ParseDepth(text); });
  app.add_option("--out", options.picture, "Write the last frame; with %d in the name, every frame")
      ->type_name("FILE.png");
  add("--set", "NAME=VALUE", "Set a property, by four-character id or name, before loading",
      [&](const std::string& text) { options.settings.push_back(ParseSetting(text)); })
      ->trigger_on_parse();
  add("--get", "NAME", "Print a property, SWF.variable or SWF.call(1,2) after the last frame",
      [&](const std::string& name) { options.queries.push_back(name); })
      ->trigger_on_parse();
  add("--input", "FILE", "Deliver its lines of FRAME EventName A B",
      [&](const std::string& file) { options.input = LoadInput(file); });
  add("--chunk", "BYTES", "Streams deliver pieces of this size",
      [&](const std::string& text) { options.pieceSize = ParseCount("--chunk", text); });
  app.add_flag("--trickle", options.trickle, "One piece for each frame: the content plays while it loads");
}

}  // namespace

std::variant<Options, ExitStatus> ParseOptions(int argc, char** argv) {
  Options options;
  CLI::App app("Plays an SWF movie or an SVG document through the Reelpane plug-in.", "reelpane-host");
  Declare(app, options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? ExitStatus::kPlayed : ExitStatus::kBadUsage;
  }
  return options;
}

}  // namespace reelpane::host
