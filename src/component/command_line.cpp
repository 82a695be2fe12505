/*
 * Takes apart the commands that a movie sends. Parse cuts a text into name and arguments, and
 * Language and Script then tell whether it holds a script and where that begins. FillMessage uses
 * the same splitting helper for name=value pairs.
 */
#include "component/command_line.h"

#include "foundation/text.h"

namespace reelpane {
namespace {

constexpr const char* kWhiteSpace = " \t\n\r";

/// Splits `text` into its first token and what follows the delimiter after it, both trimmed.
bool Split(const String& text, const char* delimiters, String& first, String& rest) {
  uint32_t next = 0;
  if (!first.NextToken(text, 0, &next, delimiters)) return false;
  // substr throws when its start lies past the end, hence the min.
  if (!rest.Assign(text.View().substr(std::min(next, text.Length())))) return false;
  first.Trim(kWhiteSpace);
  rest.Trim(kWhiteSpace);
  return true;
}

}  // namespace

std::optional<CommandLine> CommandLine::Parse(std::string_view text) {
  CommandLine line;
  if (!Split(String(text), kWhiteSpace, line.name, line.arguments)) return std::nullopt;
  return line;
}

std::optional<ScriptLanguage> CommandLine::Language() const {
  if (name.Equals("KVQJavaScript")) return ScriptLanguage::kJavaScript;
  if (name.Equals("KVQVBScript")) return ScriptLanguage::kVbScript;
  return std::nullopt;
}

// The result points into `arguments` and is valid only while that stays unchanged. Case is
// ignored, and white space may precede the equals sign.
const char* CommandLine::Script() const {
  constexpr std::string_view kKeyword = "func";
  if (!StartsWithNoCase(arguments, kKeyword)) return nullptr;
  const char* equals = SkipWhitespace(arguments.Text() + kKeyword.size());
  return *equals == '=' ? equals + 1 : nullptr;
}

void FillMessage(const String& text, MessageInterface& message) {
  String pair;
  for (uint32_t position = 0;
       position + 1 < text.Length() && pair.NextToken(text, position, &position, ",;");) {
    String name;
    String value;
    if (Split(pair, "=", name, value) && !value.IsEmpty()) {
      // The length counts the terminating null as well.
      message.SetArgument(name.Text(), "str_"_cc, value.Length() + 1, value.Text());
    }
  }
}

}  // namespace reelpane
