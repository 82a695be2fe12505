#include <algorithm>

#include "foundation/text.h"
#include "foundation/url.h"
#include "framework/host/scripting.h"
#include "svg/syntax/svg_syntax.h"

namespace reelpane {
namespace {

/// Hands one key='value' pair to `arguments`.
bool ParseArgPair(SvgScanner& scanner, MessageInterface& arguments) {
  const std::string name(scanner.ReadIdentifier());
  if (!name.empty() && !scanner.MatchLiteral("=")) return false;
  if (!scanner.MatchLiteral("'")) return false;
  const std::string value(scanner.ReadUntil('\'').value_or(""));
  if (name.empty() || value.empty()) return false;
  arguments.SetArgument(name.c_str(), "str_"_cc, static_cast<uint32_t>(value.size() + 1), value.c_str());
  return true;
}

std::string JoinWords(std::string_view text) {
  std::string words;
  bool isAfterSpace = false;
  for (char c : text) {
    if (!IsSpace(c)) {
      if (isAfterSpace && !words.empty()) words += ' ';
      words += c;
    }
    isAfterSpace = IsSpace(c);
  }
  return words;
}

}  // namespace

std::optional<float> SvgSyntax::ParseFloat(TextView text) {
  if (text.IsNull()) return std::nullopt;
  return static_cast<float>(SvgScanner(text).ScanNumber());
}

std::optional<float> SvgSyntax::ParseLength(TextView text) {
  SvgScanner scanner(text);
  const std::optional<float> number = scanner.ParseNumber();
  return number && scanner.MatchLiteral("%") ? *number * 0.01f : number;
}

std::optional<Point2> SvgSyntax::ParsePoint2(TextView text) {
  std::array<float, 2> numbers{};
  const size_t count = SvgScanner(text).ParseNumbers(numbers);
  if (count == 0) return std::nullopt;
  return Point2{numbers[0], numbers[count - 1]};
}

std::vector<float> SvgSyntax::ParseNumberList(std::string_view text) {
  std::vector<float> numbers;
  for (SvgScanner scanner(text); !scanner.AtEnd();) {
    numbers.push_back(static_cast<float>(scanner.ScanNumber()));
    if (!scanner.MatchLiteral(";")) break;
  }
  return numbers;
}

std::optional<std::string_view> SvgSyntax::ParseUrlRef(TextView text) {
  SvgScanner scanner(text);
  if (!scanner.MatchLiteral("url") || !scanner.MatchLiteral("(") || !scanner.MatchLiteral("#")) {
    return std::nullopt;
  }
  const std::string_view id = scanner.ReadToken();
  if (id.empty() || !scanner.MatchLiteral(")")) return std::nullopt;
  return id;
}

std::optional<String> SvgSyntax::ResolveHref(const char* baseUrl, const char* href) {
  if (!href) return std::nullopt;
  if (!Url::IsRelative(href)) return String(href);
  String url;
  if (Failed(Url::Resolve(baseUrl, href, url))) return std::nullopt;
  return url;
}

std::optional<SvgMovieHref> SvgSyntax::ParseMovieHref(TextView text) {
  SvgScanner scanner(text);
  scanner.MatchLiteral("swf");
  const bool isSymbol = scanner.MatchLiteral("#");
  const std::string_view name = isSymbol ? scanner.ReadToken() : SvgScanner(text).ReadToken();
  if (name.empty()) return std::nullopt;
  return SvgMovieHref{std::string(name), isSymbol};
}

std::optional<std::string> SvgSyntax::ParseHandlerCall(TextView text, MessageInterface& arguments) {
  SvgScanner scanner(text);
  const std::string_view function = scanner.ReadIdentifier();
  if (function.empty()) return std::nullopt;
  if (scanner.MatchLiteral("(")) {
    while (ParseArgPair(scanner, arguments) && scanner.MatchLiteral(",")) continue;
    if (!scanner.MatchLiteral(")")) return std::nullopt;
  }
  return std::string(function);
}

std::optional<std::string> SvgSyntax::CollapseWhiteSpace(TextView text) {
  std::string words = JoinWords(text.substr(0, text.find(';')));
  if (words.empty()) return std::nullopt;
  return words;
}

std::string SvgSyntax::ApplyXmlSpace(std::string_view text, SvgXmlSpace mode) {
  if (mode == SvgXmlSpace::kDefault) return JoinWords(text);
  std::string spaced(text);
  std::ranges::replace_if(spaced, IsSpace, ' ');
  return spaced;
}

std::string_view SvgSyntax::FindInStyle(std::string_view style, std::string_view name) {
  SvgScanner scanner(style);
  while (!scanner.MatchLiteral(name) || !scanner.MatchLiteral(":")) {
    if (!scanner.SkipPast(';')) return {};
  }
  scanner.SkipWhiteSpace();
  return scanner.Rest();
}

}  // namespace reelpane
