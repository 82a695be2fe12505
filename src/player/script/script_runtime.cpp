/*
 * Takes a movie's script state down in a fixed order, and finds its root clip and documents by
 * starting from the global "_root". With no such clip the lookups answer null.
 */
#include "player/script/script_runtime.h"

#include "foundation/text.h"
#include "player/doc/doc.h"

namespace reelpane {

ScriptRuntime::~ScriptRuntime() {
  // Loaded movies share the realm, so they must go before its use count can show whether this
  // runtime is the last user.
  loadedMovies.clear();
  // The root clip goes after the realm, and would save whatever it leads to from the realm's collection.
  DisplayInstance* root = RootClip();
  if (root && realm.use_count() == 1) root->GetSelfValue().GetObject()->Properties().Clear();
}

DisplayInstance* ScriptRuntime::RootClip() {
  const ScriptValue* root = Globals().GetOwnMember(names.root);
  return root ? root->GetInstance() : nullptr;
}

Doc* ScriptRuntime::RootDoc() {
  const DisplayInstance* root = RootClip();
  return root ? root->GetDoc() : nullptr;
}

// Climbs from the root clip to its outermost owner, while RootDoc stops at the root's own
// document.
Doc* ScriptRuntime::TopDoc() {
  DisplayInstance* root = RootClip();
  return root ? root->GetTopOwner()->GetOwningDoc() : nullptr;
}

bool IsBuiltinGlobal(std::string_view name) {
  constexpr std::string_view kNames[] = {"Infinity",
                                         "NaN",
                                         "Math",
                                         "date",
                                         "string",
                                         "mouse",
                                         "key",
                                         "this",
                                         "$version",
                                         "_root",
                                         "root",
                                         "_level0",
                                         "[LinkageFieldExport]"};
  // Case is ignored, so "nan" is as protected as "NaN".
  return std::ranges::any_of(kNames, [&](std::string_view builtin) { return EqualsNoCase(name, builtin); });
}

}  // namespace reelpane
