#include "host/services/file_url.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace reelpane::host {
namespace {

bool ConsumePrefix(std::string_view& text, std::string_view lowerCasePrefix) {
  const bool found = std::ranges::equal(text.substr(0, lowerCasePrefix.size()), lowerCasePrefix,
                                        [](unsigned char a, char b) { return std::tolower(a) == b; });
  if (found) text.remove_prefix(lowerCasePrefix.size());
  return found;
}

/// A percent sign without two hexadecimal digits stands for itself.
std::string Unescape(std::string_view text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<uint8_t>(text[i]);
    if (byte == '%' && i + 2 < text.size()) {
      const char* digits = &text[i + 1];
      if (uint8_t value = 0; std::from_chars(digits, digits + 2, value, 16).ptr == digits + 2) {
        byte = value;
        i += 2;
      }
    }
    plain += static_cast<char>(byte);
  }
  return plain;
}

}  // namespace

std::string FileUrl(const std::filesystem::path& path) {
  constexpr std::string_view kUnescaped = "/-._~";
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char byte : path.native()) {
    if (std::isalnum(byte) || kUnescaped.find(static_cast<char>(byte)) != kUnescaped.npos) {
      url += static_cast<char>(byte);
    } else {
      url += {'%', kHexDigits[byte >> 4], kHexDigits[byte & 15]};
    }
  }
  return url;
}

std::optional<std::filesystem::path> PathOfUrl(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  if (ConsumePrefix(url, "file://localhost") || ConsumePrefix(url, "file://")) {
    if (!url.starts_with('/')) return std::nullopt;
  } else if (url.find(':') < url.find('/')) {
    return std::nullopt;
  }
  const std::string path = Unescape(url);
  if (path.find('\0') != path.npos) return std::nullopt;
  return path;
}

}  // namespace reelpane::host
