/*
 * Turns commands and scripts into transcript lines. For a command, FindCommand stores the name,
 * SetArgument collects the arguments in a message, and Invoke joins the two, so the lookup must
 * come before the call. For a script, SetScript stores the text that each later HandleEvent
 * prints.
 */
#include "host/services/page.h"

#include <cstring>
#include <sstream>

namespace reelpane::host {

bool Message::SetArgument(const char* name, FourCC type, uint32_t size, const void* value) {
  // Built apart from text_, so that a refused argument leaves the message as it was.
  std::ostringstream argument;
  argument << ' ' << name << '=';
  if (type == "str_"_cc) {
    const auto* text = static_cast<const char*>(value);
    // The text ends at its terminator or after `size` bytes, whichever comes first.
    argument << std::string_view(text, strnlen(text, size));
  } else if (float point[2]; type == "2dpt"_cc && size == sizeof point) {
    std::memcpy(point, value, sizeof point);
    argument << point[0] << ',' << point[1];
  } else {
    return type == "unkn"_cc;  // An object is accepted, but has no text.
  }
  text_ += argument.str();
  return true;
}

int32_t CommandPrinter::FindCommand(const char* name) {
  command_ = name;
  return 0;
}

bool CommandPrinter::Invoke(MessageInterface* message, SceneServiceInterface*) {
  // Every message comes from our own object factory.
  const std::string line = command_ + static_cast<Message*>(message)->Text();
  transcript_.Say("command", line);
  if (listener_) listener_(line);
  return true;
}

IUnknown* CommandPrinter::FindObject(const char* name) {
  return std::string_view(name) == IKvqCallbackInterface::kName ? callback_.Get() : nullptr;
}

Result ScriptPrinter::SetScript(const char* script, ScriptLanguage) {
  script_ = script;
  return kOk;
}

Result ScriptPrinter::HandleEvent(ScriptObjectInterface*, SceneServiceInterface*) {
  transcript_.Say("script", script_);
  return kOk;
}

}  // namespace reelpane::host
