#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "player/core/ref_counted.h"
#include "player/script/values/script_object.h"

namespace reelpane {

class Doc;
class HostCallback;
class HostObjectInterface;
class MovieLoader;
class RenderDriver;
class ScriptActivation;
class SwfStream;
struct ScriptRuntime;

/// The script interpreter of one movie, as its loader, its timelines and its host see it.
///
/// Scripts draw on the WorkBudget. Once they have exhausted it, neither this movie nor those that it
/// loaded run any more script. A value that is answered by pointer is good until the next call.
class ScriptContext final : public RefCounted {
 public:
  ScriptContext();
  ~ScriptContext() override;

  /// The document whose actions these are, and from whose definitions they attach clips. Not kept alive.
  void SetMovie(Doc* movie);
  /// Takes the movie's bytes, unless `stream` is null, and defines the built-in globals.
  void Reset(std::shared_ptr<const SwfStream> stream);
  /// The number that "$version" reports from the next Reset on.
  void SetXmlVersion(int32_t version);
  int32_t GetXmlVersion() const;
  /// The factory of the streams that loads use, and the owner of the cursor.
  void SetHost(HostObjectInterface* host);
  void SetBaseUrl(std::string_view url);

  // Running a list of actions: Attach, SetThisFromClip, RunAt, ClearThis.

  /// Sets the current target. Either may be null, and is then derived from the other.
  void Attach(DisplayInstance* clip, Doc* doc);
  /// Null stands for the root clip.
  void SetThisFromClip(DisplayInstance* clip);
  /// Runs the actions in that range of the movie. False when they could not run or were cut short.
  bool RunAt(uint32_t offset, uint32_t length);
  /// Forgets `this` and the target.
  void ClearThis();

  // Variables, for the host. A path that holds "(" is a call, such as "_root.add(2, 3)".

  /// Null when there is no such variable. A call that fails answers NaN.
  ScriptValue* GetVariable(std::string_view path);
  /// The same, but null for a call that fails, so that the host can tell it from one that answers NaN.
  ScriptValue* ReadVariable(std::string_view path);
  /// A call receives `value` as its first argument.
  bool SetVariable(const ScriptValue& value, std::string_view path);
  bool Exists(std::string_view path);

  // Variables, for names that come from content: these never call anything.

  ScriptValue* FindVariable(const ScriptString& path);
  /// Writes a global or, through a leading "_root" or "_level0", a variable of a clip.
  bool StoreVariable(const ScriptValue& value, const ScriptString& path);
  /// Defines a global; `name` is not taken as a path.
  void DefineNamedValue(const ScriptString& name, const ScriptValue& value);

  // Input, which a movie shares with those that it loads.

  /// The pointer is at x, y in surface pixels, or has left when `driver` is null. The driver is not kept
  /// alive.
  void MouseMoved(RenderDriver* driver, int32_t x, int32_t y);
  int32_t MouseX() const;
  int32_t MouseY() const;
  /// Records a key that went down, for the Key object.
  void KeyEvent(RenderDriver* driver, int32_t ascii, int32_t code);
  /// Brings the dragged clip to the pointer. False when nothing is dragged.
  bool DragUpdate();
  /// Null when nothing is dragged.
  DisplayInstance* GetDraggedClip() const;

  // Symbols and loads.

  /// The id of the character that the movie exports under `name`, or -1.
  int32_t ExportId(std::string_view name);
  /// Starts loading `url` through `loader` into `doc` or, when `fresh`, into a new child document of it,
  /// which `clip` then shows. Answers the document that the movie goes into.
  Doc* LoadIntoTarget(std::string_view url, Doc* doc, MovieLoader* loader, bool fresh,
                      DisplayInstance* clip = nullptr);
  /// Carries out a queued loadMovie.
  void LoadLevel(DisplayInstance* clip, std::string_view url);

  /// For the interpreter.
  ScriptRuntime& Runtime() { return *runtime_; }

 private:
  std::unique_ptr<ScriptRuntime> runtime_;
};

}  // namespace reelpane
