/*
 * Turns the command line into Options with CLI11. Declare ties each option to a function that
 * parses its text and stores the result, and the parsers report bad text by throwing
 * CLI::ValidationError. ParseOptions catches that together with CLI11's own errors, so messages
 * and exit statuses are made in one place. Rules that involve two options are checked after the
 * whole line has been parsed.
 */
#include "host/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <sstream>
#include <utility>

namespace reelpane::host {
namespace {

// ParseFps spells out both limits in its message, so they have to change together.
constexpr double kMinFps = 0.001;
constexpr double kMaxFps = 100000;

void ParseSize(const std::string& text, SurfaceFormat& format) {
  std::istringstream fields(text);
  char times = 0;
  // Reading the height stops at the end of the text only if nothing follows it, so eof() refuses
  // "640x480p". The sides are checked before they are multiplied below.
  if (!(fields >> format.width >> times >> format.height) || times != 'x' || !fields.eof() ||
      std::min(format.width, format.height) < 1 || std::max(format.width, format.height) > kMaxSurfaceSide) {
    throw CLI::ValidationError("--size", "expected WxH, each from 1 to " + std::to_string(kMaxSurfaceSide));
  }
  // Both limits matter: 16384x2048 has exactly as many pixels as 8192x4096, the size that the
  // message names, while 16384x4096 has twice as many.
  if (const int64_t pixels = int64_t{format.width} * format.height; pixels > kMaxSurfacePixels) {
    throw CLI::ValidationError("--size", text + " has " + std::to_string(pixels) + " pixels, and at most " +
                                             std::to_string(kMaxSurfacePixels) +
                                             " (8192x4096) fit in the memory that drawing may use");
  }
}

/// Takes decimal numbers alone, where CLI11 would take "010" as 8 and "" as 0.
template <typename Number>
std::optional<Number> ParseNumber(const std::string& text) {
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The number has to use up the whole text, so "12x" is refused. Empty text, a leading space or
  // plus sign, and a value out of range give nothing as well.
  return error == std::errc() && end == text.data() + text.size() ? std::optional(number) : std::nullopt;
}

uint32_t ParseCount(const char* option, const std::string& text) {
  // Text that is no number becomes 0, which is refused just like a real 0. So does 4294967296,
  // which is one too large for 32 bits.
  if (const uint32_t count = ParseNumber<uint32_t>(text).value_or(0); count > 0) return count;
  throw CLI::ValidationError(option, "expected a whole number from 1 to " + std::to_string(UINT32_MAX));
}

double ParseFps(const std::string& text) {
  // A failed parse becomes 0, which is below the minimum. "nan" parses, but it fails both
  // comparisons and is refused too.
  if (const double fps = ParseNumber<double>(text).value_or(0); fps >= kMinFps && fps <= kMaxFps) return fps;
  throw CLI::ValidationError("--fps", "expected a number from 0.001 to 100000");
}

int32_t ParseDepth(const std::string& text) {
  // Comparing the whole text first means that std::stoi cannot throw here.
  if (text == "8" || text == "16" || text == "32") return std::stoi(text);
  throw CLI::ValidationError("--depth", "expected 8, 16 or 32");
}

Setting ParseSetting(const std::string& text) {
  // The first '=' separates, so "a=b=c" sets a to "b=c". An empty value is allowed, an empty name
  // is not.
  const size_t equals = text.find('=');
  if (equals == 0 || equals == text.npos) throw CLI::ValidationError("--set", "expected NAME=VALUE");
  return {text.substr(0, equals), text.substr(equals + 1)};
}

PictureName ParsePictureName(const std::string& pattern) {
  std::string problem;
  if (std::optional<PictureName> name = PictureName::Parse(pattern, problem)) return *name;
  throw CLI::ValidationError("--out", pattern + ": " + problem);
}

InputScript LoadInput(const std::string& file) {
  std::string problem;
  if (std::optional<InputScript> script = ReadInputScript(file, problem)) return *script;
  throw CLI::ValidationError("--input", problem);
}

/// Frames are counted from 0, so an event of the frame that --frames names would never arrive.
void CheckInputIsPlayed(const Options& options) {
  if (!options.frames || options.input.events.empty()) return;
  // The map is ordered by frame, so its last entry is the latest event. With --frames 10, an event
  // of frame 9 passes and one of frame 10 is refused.
  const auto& [frame, last] = *options.input.events.rbegin();
  if (frame < *options.frames) return;
  throw CLI::ValidationError("--input", options.input.file.string() + ":" + std::to_string(last.line) +
                                            ": frame " + std::to_string(frame) + " comes after the last, " +
                                            std::to_string(*options.frames - 1));
}

constexpr const char* kInputHelp =
    "An input file has a line for each event, FRAME EventName A B, which is delivered before that frame's\n"
    "tick; the first frame is 0. For the mouse, A and B are x and y in pixels of the surface, from its top\n"
    "left. For KeyDown and KeyUp, A is the character's code and B the key code that a movie's Key.getCode()\n"
    "gives (37 is Left), or 0 for the key that types the character. Blank lines and lines that begin with #\n"
    "are skipped. The events are:\n";

/// The help's list of events, in lines of at most `width` characters.
std::string WrapEventNames(size_t width) {
  std::istringstream names(InputEventNames());
  std::string lines, line = " ", name;
  while (names >> name) {
    // The 1 is for the space before the name. A full line is moved out and a fresh one begins with
    // the indent. The comma is part of the name that is read, so it counts towards the width.
    if (line.size() + 1 + name.size() > width) lines += std::exchange(line, " ") + "\n";
    line += " " + name;
  }
  return lines + line + "\n";
}

void Declare(CLI::App& app, Options& options) {
  // The functions handed to `add` refer to `options` and run during parsing, so the Options must
  // outlive app.parse.
  const auto add = [&](const char* name, const char* valueName, const char* help, auto store) {
    return app.add_option_function<std::string>(name, store, help)->type_name(valueName);
  };
  app.add_option("FILE", options.file, "The movie or drawing to play")->required();
  add("--frames", "N", "No window: play this many frames on a simulated clock",
      [&](const std::string& text) { options.frames = ParseCount("--frames", text); });
  add("--fps", "F", "The host's frames a second (60)",
      [&](const std::string& text) { options.fps = ParseFps(text); });
  add("--size", "WxH", "The surface (640x480), of up to 16384 a side and 8192x4096 in all",
      [&](const std::string& text) { ParseSize(text, options.format); });
  add("--depth", "8|16|32", "Its bits per pixel (32)",
      [&](const std::string& text) { options.format.depth = ParseDepth(text); });
  add("--out", "FILE.png", "Write the last frame; with %d or %03d in the name, every frame",
      [&](const std::string& pattern) { options.picture = ParsePictureName(pattern); });
  // Triggering on parse calls the function at each occurrence, so the option can be repeated and
  // the settings keep their order.
  add("--set", "NAME=VALUE", "Set a property, by four-character id or name, before loading",
      [&](const std::string& text) { options.settings.push_back(ParseSetting(text)); })
      ->trigger_on_parse();
  add("--get", "NAME", "Print a property, SWF.variable or SWF.call(1,2) after the last frame",
      [&](const std::string& name) { options.queries.push_back(name); })
      ->trigger_on_parse();
  add("--input", "FILE", "Deliver its lines of FRAME EventName A B, each before its frame (below)",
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
  app.footer(kInputHelp + WrapEventNames(104));
  try {
    app.parse(argc, argv);
    // Done after parsing because --frames and --input may come in either order. What it throws is
    // handled below like any other parse error.
    CheckInputIsPlayed(options);
  } catch (const CLI::ParseError& error) {
    // CLI11 also reports a request for help by throwing. exit() prints the text and returns 0 for
    // help, which counts as success here.
    return app.exit(error) == 0 ? ExitStatus::kPlayed : ExitStatus::kBadUsage;
  }
  return options;
}

}  // namespace reelpane::host
