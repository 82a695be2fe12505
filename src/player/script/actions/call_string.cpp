#include "player/script/actions/call_string.h"

#include <string>

#include "foundation/text.h"
#include "player/script/actions/calls.h"

namespace reelpane {
namespace {

bool IsIdentifierStart(char ch) { return IsLetter(ch) || ch == '_'; }
bool IsIdentifierPart(char ch) { return IsIdentifierStart(ch) || IsDigit(ch) || ch == '.'; }
bool IsQuote(char ch) { return ch == '\'' || ch == '"'; }

/// Each reading skips white space first.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : rest_(text) {}

  /// NUL at the end.
  char Peek() {
    TakeWhile(IsSpace);
    return rest_.empty() ? '\0' : rest_.front();
  }

  bool Skip(std::string_view token) {
    if (!Peek() || !rest_.starts_with(token)) return false;
    rest_.remove_prefix(token.size());
    return true;
  }

  std::string_view Identifier() { return IsIdentifierStart(Peek()) ? TakeWhile(IsIdentifierPart) : ""; }

  /// From the quote at hand to its partner. A backslash stands for the character after it.
  std::optional<std::string> Quoted() {
    const char quote = Take(1).front();
    std::string text;
    while (!rest_.empty() && rest_.front() != quote) {
      if (rest_.front() == '\\') Take(1);
      text += Take(1);
    }
    return Take(1).empty() ? std::nullopt : std::optional(text);
  }

  /// The text between "(" and the first ")" outside quotes.
  std::optional<std::string_view> Parenthesized() {
    if (!Skip("(")) return std::nullopt;
    const char* start = rest_.data();
    while (Peek() != ')') {
      if (rest_.empty()) return std::nullopt;
      if (IsQuote(Peek())) {
        Quoted();
      } else {
        Take(1);
      }
    }
    return std::string_view(start, Take(1).data());
  }

  std::optional<ScriptValue> Argument() {
    if (IsIdentifierStart(Peek())) return ScriptValue::String(Identifier());
    if (!IsQuote(Peek())) return Number();
    const std::string text = Quoted().value_or("");
    return text.empty() ? std::nullopt : std::optional(ScriptValue::String(text));
  }

 private:
  std::optional<ScriptValue> Number() {
    std::string text = Skip("-") ? "-" : "";
    text += TakeWhile(IsDigit);
    if (!rest_.starts_with('.')) {
      int32_t integer = 0;
      return ParseInt(text.c_str(), &integer) ? std::optional(ScriptValue::Integer(integer)) : std::nullopt;
    }
    text += Take(1);
    text += TakeWhile(IsDigit);
    float number = 0;
    return ParseFloat(text.c_str(), &number) ? std::optional(ScriptValue::Number(number)) : std::nullopt;
  }

  std::string_view Take(size_t count) {
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(taken.size());
    return taken;
  }
  std::string_view TakeWhile(bool (*accepts)(char)) {
    return Take(std::ranges::find_if_not(rest_, accepts) - rest_.begin());
  }

  std::string_view rest_;
};

/// Commas between them are optional. False when one is not well formed.
bool TokenizeArgs(std::string_view list, std::vector<ScriptValue>& arguments) {
  for (Scanner scanner(list); scanner.Peek(); scanner.Skip(",")) {
    std::optional<ScriptValue> argument = scanner.Argument();
    if (!argument) return false;
    arguments.push_back(std::move(*argument));
  }
  return true;
}

}  // namespace

std::optional<CallString> CallString::Parse(std::string_view text) {
  Scanner scanner(text);
  CallString call{scanner.Identifier()};
  if (!call.name.empty() && scanner.Skip(":")) {
    scanner.Skip("//");
    call.name = scanner.Identifier();
  }
  std::optional<std::string_view> list = scanner.Parenthesized();
  if (list && call.name == "Target") {
    scanner.Skip(";");
    scanner.Skip("?");
    call.name = scanner.Identifier();
    list = scanner.Parenthesized();
  }
  if (!list || call.name.empty() || !TokenizeArgs(*list, call.arguments)) return std::nullopt;
  return call;
}

std::optional<ScriptValue> RunCallString(ScriptActivation& scope, std::string_view text, ScriptValue object,
                                         const ScriptValue& extra) {
  std::optional<CallString> call = CallString::Parse(text);
  if (!call) return std::nullopt;
  std::vector<ScriptValue>& arguments = call->arguments;
  if (!extra.ToString().IsEmpty()) arguments.insert(arguments.begin(), extra);

  ScriptStack& stack = scope.Stack();
  const ScriptStack::Frame frame(stack);
  const auto pushArguments = [&] {
    for (auto argument = arguments.rbegin(); argument != arguments.rend(); ++argument) stack.Push(*argument);
    stack.Push(ScriptValue::Integer(static_cast<int32_t>(arguments.size())));
  };
  pushArguments();
  CallResult result = CallMethod(scope, object.Read(), call->name);
  if (!result.found) {
    pushArguments();
    result = CallFunction(scope, ScriptValue::String(call->name));
  }
  return result.found && result.completed ? std::optional(result.value) : std::nullopt;
}

}  // namespace reelpane
