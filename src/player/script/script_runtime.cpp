#include "player/script/script_runtime.h"

#include "foundation/text.h"
#include "player/doc/doc.h"

namespace reelpane {

DisplayInstance* ScriptRuntime::RootClip() {
  const ScriptValue* root = Globals().GetOwnMember(names.root);
  return root ? root->GetInstance() : nullptr;
}

Doc* ScriptRuntime::RootDoc() {
  const DisplayInstance* root = RootClip();
  return root ? root->GetDoc() : nullptr;
}

Doc* ScriptRuntime::TopDoc() {
  DisplayInstance* root = RootClip();
  return root ? root->GetTopOwner()->GetOwningDoc() : nullptr;
}

bool IsBuiltinGlobal(std::string_view name) {
  constexpr std::string_view kNames[] = {
      "Infinity", "NaN",      "Math",  "date", "string",  "mouse",    "key",
      "this",     "$version", "_root", "root", "_level0", "~Library", "[LinkageFieldExport]"};
  return std::ranges::any_of(kNames, [&](std::string_view builtin) { return EqualsNoCase(name, builtin); });
}

}  // namespace reelpane
