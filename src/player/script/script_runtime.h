#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/int_rect.h"
#include "player/net/loaded_doc.h"
#include "player/script/script_activation.h"
#include "player/script/script_context.h"
#include "player/script/stage/cursor_hider.h"
#include "player/script/stage/drag_state.h"

namespace reelpane {

/// The last that the view reported of the pointer and the keys.
struct ScriptInput {
  WeakPtr<RenderDriver> driver;
  IntPoint mouse;
  int32_t keyCode = -1;
  int32_t keyAscii = -1;
};

/// What a movie shares with the movies that it loads.
struct ScriptRealm {
  /// Frees the objects that only refer to each other.
  ~ScriptRealm() {
    if (hasRun) ScriptObject::CollectCycles();
    ScriptMemory::Settle();
  }

  bool hasRun = false;  ///< Every loader begins with a realm that it may never use.
  bool halted = false;  ///< Their scripts have exhausted a budget.

  // The view reports to the outermost movie only, and there is one pointer for them all.
  ScriptInput input;
  DragState drag;
  CursorHider cursorHider;
};

/// The names that the interpreter itself looks up.
struct ScriptNames {
  ScriptString self = "this";
  ScriptString root = "_root";
  ScriptString arguments = "arguments";
  ScriptString callee = "callee";
  ScriptString caller = "caller";
  ScriptString length = "length";
};

/// The inside of a ScriptContext, which its actions and built-ins share.
struct ScriptRuntime {
  explicit ScriptRuntime(ScriptContext& owner) : context(owner) {}
  ~ScriptRuntime();

  ScriptValue& Globals() { return timeline.Variables(); }
  /// The clip that the global "_root" names, and its document. A loaded movie shares them with the one
  /// around it. Both may be null.
  DisplayInstance* RootClip();
  Doc* RootDoc();
  /// The document that the host ticks and draws, or null.
  Doc* TopDoc();

  /// Keeps a computed value for a caller that expects a pointer; the ninth overwrites the first.
  ScriptValue& KeepTemporary(ScriptValue value) {
    return temps[nextTemp++ % temps.size()] = std::move(value);
  }

  /// First, so that it goes after every value below.
  std::shared_ptr<ScriptRealm> realm = std::make_shared<ScriptRealm>();
  ScriptContext& context;
  const ScriptNames names;

  ScriptStack stack;
  std::vector<ScriptValue> spareLocals;  ///< Emptied objects that the next calls use again.
  ScriptActivation timeline{*this};
  std::array<ScriptValue, 8> temps;
  size_t nextTemp = 0;

  WeakPtr<Doc> movie;
  std::shared_ptr<const SwfStream> stream;
  CountedPtr<ConstantPools> pools = MakeCounted<ConstantPools>();
  std::unordered_map<uint64_t, CountedPtr<DecodedActions>> decoded;  ///< By offset and length.

  RefPtr<HostObjectInterface> host;
  std::string baseUrl;
  int32_t xmlVersion = 0;
  double startMs = 0;
  std::vector<std::unique_ptr<LoadedDoc>> loadedMovies;
};

/// True for the globals that the player defines, which scripts cannot delete.
bool IsBuiltinGlobal(std::string_view name);

/// Brackets something that may run more of the movie's script, and then puts back what that disturbs.
class ScriptStateSaver {
 public:
  explicit ScriptStateSaver(ScriptRuntime& runtime)
      : runtime_(runtime), scope_(runtime.timeline.SaveScope()), pool_(runtime.pools->Current()) {}
  ScriptStateSaver(const ScriptStateSaver&) = delete;
  ~ScriptStateSaver() {
    runtime_.timeline.RestoreScope(std::move(scope_));
    runtime_.pools->Select(pool_);
  }

 private:
  ScriptRuntime& runtime_;
  ScriptActivation::SavedScope scope_;
  const int32_t pool_;
};

/// Puts the target of an activation back when it goes.
class TargetSaver {
 public:
  explicit TargetSaver(ScriptActivation& scope) : scope_(scope), target_(scope.GetTarget()) {}
  TargetSaver(const TargetSaver&) = delete;
  ~TargetSaver() { scope_.RestoreTarget(target_); }

 private:
  ScriptActivation& scope_;
  const ScriptActivation::Target target_;
};

}  // namespace reelpane
