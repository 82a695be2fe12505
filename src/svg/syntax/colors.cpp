/*
 * Reads colors as 0xRRGGBB, in hexadecimal, as "rgb(...)", as three fractions or by name.
 * ScanColor offers the same scanner to each form in turn, and the public functions are thin layers
 * over it. Text after a complete color is ignored by ParseColor and ParsePaint, while
 * ParseColorList goes on from there.
 */
#include "foundation/numeric.h"
#include "foundation/text.h"
#include "svg/syntax/svg_syntax.h"

namespace reelpane {
namespace {

// A new name must not begin with 'e' or 'd': ParseFloatColor runs earlier and would consume that
// letter as an exponent marker.
constexpr auto kColorNames = KeywordTable("white", "red", "green", "blue", "grey", "black");
// Belongs to kColorNames row by row. A value left out at the end would still compile and read as
// black.
constexpr std::array<uint32_t, kColorNames.size()> kNamedColors = {0xFFFFFF, 0xFF0000, 0x008000,
                                                                   0x0000FF, 0x808080, 0x000000};

/// Channels are not clamped: each keeps its low byte.
constexpr uint32_t AppendChannel(uint32_t color, int64_t channel) {
  return color << 8 | static_cast<uint8_t>(channel);
}

// Both readings are built together, since the number of digits is known only at the end. "#F80"
// gives 0xF80 and 0xFF8800, and its count of 3 selects the second. Any other count but 6 gives
// black, not a failure.
std::optional<uint32_t> ParseHexColor(SvgScanner& scanner) {
  if (!scanner.MatchLiteral("#")) return std::nullopt;
  uint32_t digits = 0;
  uint32_t doubledDigits = 0;
  int count = 0;
  for (; count < 6 && HexDigitValue(scanner.Peek()) >= 0; ++count, scanner.Advance()) {
    const int digit = HexDigitValue(scanner.Peek());
    digits = digits << 4 | digit;
    doubledDigits = AppendChannel(doubledDigits, digit * 0x11);
  }
  return count == 6 ? digits : count == 3 ? doubledDigits : 0;
}

std::optional<uint32_t> ParseRgbColor(SvgScanner& scanner) {
  if (!scanner.MatchLiteral("rgb") || !scanner.MatchLiteral("(")) return std::nullopt;
  uint32_t color = 0;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) scanner.SkipSeparator();
    const int64_t channel = scanner.ScanInt();
    // Integer division rounds down, so 50% gives 127. The 64-bit channel leaves room for the
    // product of a saturated number.
    color = AppendChannel(color, scanner.MatchLiteral("%") ? channel * 255 / 100 : channel);
  }
  if (!scanner.MatchLiteral(")")) return std::nullopt;
  return color;
}

// Fractions run from 0 to 1, so that 1 becomes 255.
std::optional<uint32_t> ParseFloatColor(SvgScanner& scanner) {
  std::array<float, 3> channels{};
  if (scanner.ParseNumbers(channels) != channels.size()) return std::nullopt;
  uint32_t color = 0;
  for (float channel : channels) color = AppendChannel(color, TruncToInt(channel * 255.0));
  return color;
}

std::optional<uint32_t> ParseColorName(SvgScanner& scanner) {
  const std::optional<size_t> row = scanner.MatchKeywordTable(kColorNames);
  if (!row) return std::nullopt;
  return kNamedColors[*row];
}

/// Each form starts where the one before it gave up.
std::optional<uint32_t> ScanColor(SvgScanner& scanner) {
  for (auto parse : {ParseHexColor, ParseRgbColor, ParseFloatColor, ParseColorName}) {
    if (const std::optional<uint32_t> color = parse(scanner)) return color;
  }
  return std::nullopt;
}

}  // namespace

std::optional<uint32_t> SvgSyntax::ParseColor(TextView text) {
  SvgScanner scanner(text);
  return ScanColor(scanner);
}

std::optional<SvgPaint> SvgSyntax::ParsePaint(TextView text) {
  // The test has a scanner of its own, so ParseColor starts again at the beginning of the text.
  if (SvgScanner(text).MatchLiteral("none")) return SvgPaint{.isNone = true};
  const std::optional<uint32_t> color = ParseColor(text);
  if (!color) return std::nullopt;
  return SvgPaint{*color};
}

// Keeps what it has when an entry is no color or a semicolon is missing: "red; blue; x" gives two
// colors.
std::vector<uint32_t> SvgSyntax::ParseColorList(std::string_view text) {
  std::vector<uint32_t> colors;
  SvgScanner scanner(text);
  while (const std::optional<uint32_t> color = ScanColor(scanner)) {
    colors.push_back(*color);
    if (!scanner.MatchLiteral(";")) break;
  }
  return colors;
}

}  // namespace reelpane
