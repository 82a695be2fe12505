#include <algorithm>
#include <string>

#include "foundation/text.h"
#include "framework/host/debug_log.h"
#include "player/doc/doc.h"
#include "player/script/actions/handlers.h"
#include "player/script/script_runtime.h"
#include "player/script/stage/loads.h"

namespace reelpane {
namespace {

constexpr std::string_view kCommandPrefix = "FSCommand:";
constexpr std::string_view kMovieSuffix = ".swf";
constexpr std::string_view kLevelPrefix = "_level";

bool IsCommand(std::string_view url) {
  return url.size() > kCommandPrefix.size() && url.starts_with(kCommandPrefix);
}

/// Names a scheme of two letters or more, as "javascript:" and "mailto:" do: a single letter is a drive.
bool NamesScheme(std::string_view url) {
  const size_t colon = url.find(':');
  const auto inScheme = [](char ch) {
    return IsLetter(ch) || IsDigit(ch) || ch == '+' || ch == '-' || ch == '.';
  };
  return colon >= 2 && colon != url.npos && IsLetter(url.front()) &&
         std::all_of(url.begin(), url.begin() + colon, inScheme);
}

bool EndsInMovieSuffix(std::string_view url) {
  return url.size() > kMovieSuffix.size() &&
         EqualsNoCase(url.substr(url.size() - kMovieSuffix.size()), kMovieSuffix);
}

/// Whether the URL ends in ".swf", or its path does, before a query or a fragment.
bool IsMovie(std::string_view url) {
  return EndsInMovieSuffix(url) || EndsInMovieSuffix(url.substr(0, url.find_first_of("?#")));
}

/// Writes line breaks as \n and \r, and puts a backslash before each of `special`.
std::string Escaped(std::string_view text, std::string_view special = {}) {
  std::string escaped;
  for (char ch : text) {
    if (ch == '\n' || ch == '\r' || special.find(ch) != std::string_view::npos) escaped += '\\';
    escaped += ch == '\n' ? 'n' : ch == '\r' ? 'r' : ch;
  }
  return escaped;
}

/// An FSCommand with its argument, or else page script that opens the URL.
void SendUrl(ScriptActivation& scope, std::string_view url, std::string_view argument) {
  ChargeSteps(kWorkPerHostMessage + 2 * (url.size() + argument.size()));
  const Doc* top = scope.Runtime().TopDoc();
  if (!top || !top->GetHostCallback()) return;

  std::string text;
  if (IsCommand(url)) {
    text = url.substr(kCommandPrefix.size());
    if (!argument.empty()) text.append(" ").append(argument);
  } else {
    text = "KVQJavaScript func=window.open(\"" + Escaped(url, "\"\\") + "\");";
  }
  // Each argument of a command is a call into the host.
  ChargeSteps(kWorkPerHostMessage / 8 *
              std::ranges::count_if(text, [](char ch) { return ch == ',' || ch == ';'; }));
  const ScriptStateSaver saver(scope.Runtime());
  top->GetHostCallback()->Command(scope.GetTargetDoc(), text);
}

void ActionGetURL(ScriptActivation& scope) {
  const ScriptString target = scope.Stack().PopText();
  const ScriptString url = scope.Stack().PopText();
  // A level is no window: a movie goes into it, as with GetURL2, and an empty URL asks for nothing.
  if (target.Text().starts_with(kLevelPrefix) && !IsCommand(url.Text())) {
    DisplayInstance* level = url.IsEmpty() ? nullptr : scope.FindTarget(ScriptValue::String(target));
    if (level) QueueMovieLoad(scope.Runtime(), *level, url.Text());
    return;
  }
  SendUrl(scope, url.Text(), target.Text());
}

/// There is one level, the root: a path that begins with the name of any level goes on from there.
ScriptString InRootLevel(const ScriptRuntime& runtime, const ScriptString& target) {
  const std::string_view path = target.Text();
  if (!path.starts_with(kLevelPrefix)) return target;
  return runtime.names.root.Append(path.substr(std::min(path.find_first_of("./"), path.size())));
}

/// The flags of the record say what the target is: a clip that a movie is loaded into, or the place for
/// variables. Without them, the ending of the URL decides.
enum class UrlFlag : uint8_t {
  kTargetIsClip = 0x40,
  kLoadsVariables = 0x80,
};

void ActionGetURL2(ScriptActivation& scope) {
  ScriptRuntime& runtime = scope.Runtime();
  const auto flags = Flags<UrlFlag>::FromBits(static_cast<uint8_t>(scope.Stack().Pop().ToInteger()));
  ScriptString target = scope.Stack().PopText();
  const ScriptString given = scope.Stack().PopText();
  if (given.IsEmpty()) return;
  // A URL that names its scheme is complete, whatever follows the colon.
  const std::string url =
      NamesScheme(given.Text()) ? std::string(given.Text()) : ResolveUrl(runtime, given.Text());

  const bool loadsVariables = flags.Has(UrlFlag::kLoadsVariables);
  if (!loadsVariables && (flags.Has(UrlFlag::kTargetIsClip) || IsMovie(url))) {
    // A movie goes into the clip that the target names, and is never read as variables.
    if (DisplayInstance* clip = scope.FindTarget(ScriptValue::String(target))) {
      QueueMovieLoad(runtime, *clip, url);
    } else if (target.IsEmpty() && !flags.Has(UrlFlag::kTargetIsClip)) {
      SendUrl(scope, url, {});
    }
    return;
  }
  // A command is never a download: its target, if any, is its argument, as with GetURL.
  if (target.IsEmpty() || IsCommand(url)) return SendUrl(scope, url, target.Text());

  target = InRootLevel(runtime, target);
  const ScriptValue* holder = scope.FindVariable(target).value;
  if (!holder) return;
  // The variables are set from the globals, where a path relative to this scope would lead astray.
  if (holder->GetInstance()) target = holder->ToString();
  LoadVariables(runtime, url, target.Text());
}

void ActionTrace(ScriptActivation& scope) {
  const ScriptValue value = scope.Stack().Pop();
  const ScriptString text = value.IsUndefined() ? "undefined" : value.ToString();
  ChargeSteps(kWorkPerHostMessage + 2 * text.Length());
  if (IsLogging(kPlayerCategory))
    LogToHost(kPlayerCategory, LogKind::kMessage, {"Trace='", Escaped(text.Text()), "'"});
}

constexpr ActionHandler kHandlers[] = {
    {ActionCode::kGetUrl, ActionGetURL},
    {ActionCode::kGetUrl2, ActionGetURL2, 3},
    {ActionCode::kTrace, ActionTrace, 1},
};

}  // namespace

std::span<const ActionHandler> HostActions() { return kHandlers; }

}  // namespace reelpane
