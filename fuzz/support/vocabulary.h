/*
 * Holds the word lists of the fuzz writers and cuts them from one string.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace reelpane::fuzz {

using Words = std::vector<std::string>;

/// The words between the separators.
inline Words Split(std::string_view text, char separator = ' ') {
  Words words;
  for (size_t end; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1)) {
    words.emplace_back(text.substr(0, end));
  }
  // What follows the last separator counts too, so empty text gives one empty word.
  words.emplace_back(text);
  return words;
}

}  // namespace reelpane::fuzz
