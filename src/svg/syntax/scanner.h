#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace reelpane {

/// A position that moves through the text of an attribute.
/// Every reader skips white space first, and stays behind that white space when it fails.
class SvgScanner {
 public:
  explicit SvgScanner(std::string_view text) : rest_(text) {}

  bool AtEnd() const { return rest_.empty(); }
  /// The next character, or NUL at the end.
  char Peek() const { return AtEnd() ? '\0' : rest_.front(); }
  void Advance() { Take(1); }
  std::string_view Rest() const { return rest_; }

  void SkipWhiteSpace();
  /// Skips white space and at most one comma.
  void SkipSeparator();
  /// Moves behind the next `character`; false, at the end, when there is none.
  bool SkipPast(char character);
  /// What lies before the next `character`, which is passed too; nothing when there is none.
  std::optional<std::string_view> ReadUntil(char character);

  /// Matches a prefix: "none" matches the start of "nonesuch".
  bool MatchLiteral(std::string_view literal);
  /// The row of the longest keyword that matches, the earliest of equals.
  std::optional<size_t> MatchKeywordTable(std::span<const std::string_view> keywords);

  /// A decimal number in any locale, with 'e' or 'd' before its exponent; 0 without digits.
  /// The result is finite, also as a float.
  double ScanNumber();
  /// Fails only when not even a sign, a point or an exponent marker is there.
  std::optional<float> ParseNumber();
  /// Saturates; 0 without digits.
  int32_t ScanInt();
  /// Reads separated numbers until `numbers` is full or one fails, and answers how many it read.
  size_t ParseNumbers(std::span<float> numbers);
  /// The same between parentheses; 0 when one of them is missing.
  size_t ParseArgList(std::span<float> numbers);

  /// Up to white space, ';' or a parenthesis.
  std::string_view ReadToken();
  /// Letters, '_' and, except at the start, digits.
  std::string_view ReadIdentifier();

 private:
  std::string_view Take(size_t count);
  /// Takes the next character when it is one of `characters`, and answers it; else NUL.
  char TakeOneOf(std::string_view characters);
  std::string_view TakeDigits();

  std::string_view rest_;
};

}  // namespace reelpane
