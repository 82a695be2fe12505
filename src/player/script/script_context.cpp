/*
 * Lets a loader, a host and a view work one movie's interpreter, whose state sits in the
 * ScriptRuntime that the context owns. Reset takes the bytes and defines the globals; a run then
 * goes through Attach, SetThisFromClip, RunAt and ClearThis, and RunAt decodes a range once and
 * keeps the result. Host paths split on "(": calls go to CallThroughPath, which saves scope, pool
 * and target around the script, and plain paths to FindVariable or StoreVariable. Pointer, key and
 * drag state goes to the realm, so movies that share it see the same input.
 */
#include "player/script/script_context.h"

#include "foundation/clock.h"
#include "player/doc/doc.h"
#include "player/render/render_driver.h"
#include "player/script/actions/call_string.h"
#include "player/script/actions/interpreter.h"
#include "player/script/builtins/builtins.h"
#include "player/script/script_runtime.h"
#include "player/swf/swf_stream.h"

namespace reelpane {
namespace {

void InitGlobals(ScriptRuntime& runtime) {
  runtime.startMs = Clock::NowSeconds() * 1000;
  const std::string version = "WIN 5,0,0,0\nZPX 3, 2, 2, 26\nXML " + std::to_string(runtime.xmlVersion);
  const std::pair<const char*, ScriptValue> globals[] = {
      {"Infinity", ScriptValue::Number(kScriptInfinity)},
      {"NaN", ScriptValue::Number(kScriptNaN)},
      {"Math", ScriptValue::Builtin(ValueKind::kMath)},
      {"date", ScriptValue::Builtin(ValueKind::kDate)},
      {"string", ScriptValue::String({})},
      {"mouse", ScriptValue::Builtin(ValueKind::kMouse)},
      {"key", MakeKeyObject()},
      {"$version", ScriptValue::String(version)},
  };
  for (const auto& [name, value] : globals) runtime.context.DefineNamedValue(name, value);
  runtime.context.SetThisFromClip(runtime.timeline.GetTargetClip());
  // Content also asks for it as "/:$version".
  runtime.timeline.DefineVariable("$version", ScriptValue::String(version));
}

/// Between runs there is no target, and the root clip stands in for it.
class TargetOrRoot : TargetSaver {
 public:
  // The base class records the target before this body attaches the root clip, so its destructor
  // brings back the empty target as well.
  explicit TargetOrRoot(ScriptRuntime& runtime) : TargetSaver(runtime.timeline) {
    if (!runtime.timeline.GetTargetDoc()) runtime.timeline.Attach(runtime.RootClip());
  }
};

bool IsCall(std::string_view path) { return path.find('(') != std::string_view::npos; }

/// Runs a path such as "_root.clip.add(2, 3)" on the value that holds the function.
std::optional<ScriptValue> CallThroughPath(ScriptRuntime& runtime, std::string_view path,
                                           const ScriptValue& extra) {
  // Declared first and so released last: the destructors of the two savers below still write to
  // the runtime, which the context owns.
  const CountedPtr<ScriptContext> keepAlive = &runtime.context;
  const ScriptStateSaver saver(runtime);
  const TargetOrRoot target(runtime);
  const ScriptString objectPart = path.substr(0, path.find('('));
  const PathMatch match = runtime.timeline.FindVariable(objectPart);
  if (!match.owner) return std::nullopt;
  // Cuts the path down to what the owner must resolve. For "_root.clip.add(2, 3)" the object part
  // has 14 characters; if the rest is "add", 14 - 3 = 11 are removed and "add(2, 3)" remains.
  if (match.rest) path.remove_prefix(objectPart.Length() - match.rest->size());
  return RunCallString(runtime.timeline, path, *match.owner, extra);
}

bool IsPointerOverMovie(ScriptRuntime& runtime) {
  DisplayInstance* root = runtime.RootClip();
  if (!root || !root->GetDoc()) return false;
  const IntRect& bounds = root->GetDoc()->GetDocBounds();
  // The bounds are in twips, so the pointer is scaled from pixels first. A pointer exactly on an
  // edge counts as over the movie.
  const double x = NumericProperty(*root, ClipProperty::kXMouse) * kTwipsPerPixel;
  const double y = NumericProperty(*root, ClipProperty::kYMouse) * kTwipsPerPixel;
  return x >= bounds.left && x <= bounds.right && y >= bounds.top && y <= bounds.bottom;
}

}  // namespace

ScriptContext::ScriptContext() : runtime_(std::make_unique<ScriptRuntime>(*this)) {
  PrepareBuiltins();
  runtime_->startMs = Clock::NowSeconds() * 1000;
}

// Defaulted here because the header only declares ScriptRuntime, and unique_ptr needs the complete
// type to delete it.
ScriptContext::~ScriptContext() = default;

void ScriptContext::SetMovie(Doc* movie) { runtime_->movie = movie; }

void ScriptContext::Reset(std::shared_ptr<const SwfStream> stream) {
  if (stream && stream != runtime_->stream) {
    runtime_->stream = std::move(stream);
    // The keys are offsets into the old bytes and would find the wrong actions in the new ones. A
    // Reset with the same stream, or with null, keeps both the lists and the pools.
    runtime_->decoded.clear();
    runtime_->pools = MakeCounted<ConstantPools>();
  }
  InitGlobals(*runtime_);
}

void ScriptContext::SetXmlVersion(int32_t version) { runtime_->xmlVersion = version; }

int32_t ScriptContext::GetXmlVersion() const { return runtime_->xmlVersion; }

void ScriptContext::SetHost(HostObjectInterface* host) {
  runtime_->host = host;
  runtime_->realm->cursorHider.SetHost(host);
}

void ScriptContext::SetBaseUrl(std::string_view url) { runtime_->baseUrl = url; }

void ScriptContext::Attach(DisplayInstance* clip, Doc* doc) { runtime_->timeline.Attach(clip, doc); }

// With neither a clip nor a root clip, `this` stays as it was.
void ScriptContext::SetThisFromClip(DisplayInstance* clip) {
  if (!clip) clip = runtime_->RootClip();
  if (clip) runtime_->timeline.SetThis(clip->GetSelfValue());
}

bool ScriptContext::RunAt(uint32_t offset, uint32_t length) {
  ScriptRuntime& runtime = *runtime_;
  // Added in 64 bits, since offset 0xFFFFFFF0 with length 0x20 would wrap to 0x10 in 32 bits and
  // pass the range check.
  const uint64_t end = uint64_t{offset} + length;
  if (runtime.realm->halted || !runtime.stream || end > runtime.stream->Bytes().size()) return false;

  const WorkBudget::Scope budget;
  const CountedPtr<ScriptContext> keepAlive = this;
  // The realm's destructor collects cycles only when this is set.
  runtime.realm->hasRun = true;
  WorkBudget::Spend(kWorkPerClipOperation);
  // The offset fills the upper 32 bits of the key and the length the lower, so offset 16 with
  // length 5 gives 68719476741, and ranges that differ only in length stay apart.
  CountedPtr<DecodedActions>& cached = runtime.decoded[uint64_t{offset} << 32 | length];
  if (!cached)
    cached = DecodedActions::Decode(runtime.stream->Bytes().subspan(offset, length), offset, *runtime.pools);
  // Holds its own count on the list, because a Reset with another stream during the run clears the
  // map.
  const CountedPtr<DecodedActions> actions = cached;

  // Pool 0 is the default, and must be selected before the target clip can bring back its own.
  runtime.pools->Select(0);
  if (DisplayInstance* clip = runtime.timeline.GetTargetClip())
    runtime.pools->RestoreFrom(clip->GetSelfValue());
  const bool completed = DoActions(runtime.timeline, *actions).completed;
  ScriptObject::CollectCyclesIfGrown();
  return completed;
}

void ScriptContext::ClearThis() {
  runtime_->timeline.ClearThis();
  runtime_->timeline.Attach(nullptr);
}

ScriptValue* ScriptContext::GetVariable(std::string_view path) {
  ScriptValue* value = ReadVariable(path);
  // A missing plain variable stays null; only a failed call is turned into NaN.
  return value || !IsCall(path) ? value : &runtime_->KeepTemporary(ScriptValue::Number(kScriptNaN));
}

ScriptValue* ScriptContext::ReadVariable(std::string_view path) {
  const WorkBudget::Scope budget;
  if (!IsCall(path)) return FindVariable(path);
  std::optional<ScriptValue> result = CallThroughPath(*runtime_, path, {});
  // The result is a local value, so it moves into one of the runtime's eight temporary slots to
  // give the caller something to point to.
  return result ? &runtime_->KeepTemporary(std::move(*result)) : nullptr;
}

// For a call, true means that it gave a result, which is then discarded.
bool ScriptContext::SetVariable(const ScriptValue& value, std::string_view path) {
  const WorkBudget::Scope budget;
  return IsCall(path) ? CallThroughPath(*runtime_, path, value).has_value() : StoreVariable(value, path);
}

// A call path answers true at once, without being run or looked up.
bool ScriptContext::Exists(std::string_view path) { return IsCall(path) || GetVariable(path); }

ScriptValue* ScriptContext::FindVariable(const ScriptString& path) {
  const TargetOrRoot target(*runtime_);
  return runtime_->timeline.FindVariable(path).value;
}

bool ScriptContext::StoreVariable(const ScriptValue& value, const ScriptString& path) {
  return runtime_->Globals().SetMember(value, path);
}

void ScriptContext::DefineNamedValue(const ScriptString& name, const ScriptValue& value) {
  runtime_->Globals().SetOwnMember(value, name);
}

void ScriptContext::MouseMoved(RenderDriver* driver, int32_t x, int32_t y) {
  ScriptRealm& realm = *runtime_->realm;
  // When the pointer leaves, the last driver and position stay: after a move to 40, 30 and then a
  // null driver, MouseX still answers 40.
  if (driver) {
    realm.input.driver = driver;
    realm.input.mouse = {x, y};
  }
  realm.cursorHider.SetOver(driver && IsPointerOverMovie(*runtime_));
}

int32_t ScriptContext::MouseX() const { return runtime_->realm->input.mouse.x; }

int32_t ScriptContext::MouseY() const { return runtime_->realm->input.mouse.y; }

void ScriptContext::KeyEvent(RenderDriver* driver, int32_t ascii, int32_t code) {
  ScriptInput& input = runtime_->realm->input;
  input.driver = driver;
  input.keyAscii = ascii;
  input.keyCode = code;
}

bool ScriptContext::DragUpdate() { return runtime_->realm->drag.Update(); }

DisplayInstance* ScriptContext::GetDraggedClip() const { return runtime_->realm->drag.GetClip(); }

int32_t ScriptContext::ExportId(std::string_view name) {
  // IsBuiltinGlobal lists the same name, so the two must change together. A missing table and a
  // missing entry both end in kNoCharacter.
  ScriptValue* exports = FindVariable("[LinkageFieldExport]");
  const ScriptValue* id = exports ? exports->GetOwnMember(name) : nullptr;
  return id ? id->ToInteger() : kNoCharacter;
}

}  // namespace reelpane
