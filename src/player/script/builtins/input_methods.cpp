// Key and Mouse.

#include "foundation/input.h"
#include "player/script/builtins/builtins.h"
#include "player/script/script_runtime.h"

namespace reelpane {
namespace {

constexpr std::pair<const char*, int32_t> kKeyConstants[] = {
    {"BACKSPACE", 8}, {"CAPSLOCK", 20}, {"CONTROL", 17}, {"DELETEKEY", 46}, {"DOWN", 40}, {"END", 35},
    {"ENTER", 13},    {"ESCAPE", 27},   {"HOME", 36},    {"INSERT", 45},    {"LEFT", 37}, {"PGDN", 34},
    {"PGUP", 33},     {"RIGHT", 39},    {"SHIFT", 16},   {"SPACE", 32},     {"TAB", 9},   {"UP", 38},
};

// Reads what the realm's input has recorded, whereas KeyState asks Input for the state of a given
// key.
template <int32_t ScriptInput::*kField>
ScriptValue LastKey(const BuiltinCall& call) {
  return ScriptValue::Integer(call.scope.Runtime().realm->input.*kField);
}

template <bool (*kTest)(int32_t)>
ScriptValue KeyState(const BuiltinCall& call) {
  return ScriptValue::Boolean(kTest(call.args[0].ToInteger()));
}

// The result is true whatever state the hider was in.
template <void (CursorHider::*kChange)()>
ScriptValue ChangeCursor(const BuiltinCall& call) {
  WorkBudget::Spend(kWorkPerClipOperation);
  (call.scope.Runtime().realm->cursorHider.*kChange)();
  return ScriptValue::Boolean(true);
}

}  // namespace

ScriptValue MakeKeyObject() {
  ScriptValue key = ScriptValue::NewObject(ValueKind::kKey);
  for (const auto& [name, code] : kKeyConstants) key.SetOwnMember(ScriptValue::Integer(code), name);
  return key;
}

const BuiltinTable& KeyMethods() {
  static const BuiltinTable table{
      {"getAscii", LastKey<&ScriptInput::keyAscii>},
      {"getCode", LastKey<&ScriptInput::keyCode>},
      {"isDown", KeyState<Input::IsKeyDown>},
      {"isToggled", KeyState<Input::IsKeyToggled>},
  };
  return table;
}

// The names run opposite to the hider's: resuming the hider hides the pointer, so hide maps to
// Resume and show to Suspend.
const BuiltinTable& MouseMethods() {
  static const BuiltinTable table{
      {"hide", ChangeCursor<&CursorHider::Resume>},
      {"show", ChangeCursor<&CursorHider::Suspend>},
  };
  return table;
}

}  // namespace reelpane
