#pragma once

#include <optional>

#include "foundation/string.h"
#include "framework/host/scripting.h"

namespace reelpane {

/// A command from a movie: a name, and after white space its arguments.
struct CommandLine {
  /// Nothing when `text` has no name in it.
  static std::optional<CommandLine> Parse(std::string_view text);

  /// The language when the command is a script for the page.
  std::optional<ScriptLanguage> Language() const;
  /// What follows "func=" in the arguments of such a command; null when they do not begin so.
  const char* Script() const;

  String name;
  String arguments;
};

/// Sets each name=value pair of `text` on `message` as a text. Commas and semicolons part the pairs, unless
/// a backslash precedes them. A pair without a value is left out.
void FillMessage(const String& text, MessageInterface& message);

}  // namespace reelpane
