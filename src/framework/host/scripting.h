#pragma once

#include <cstdint>

#include "foundation/four_cc.h"
#include "framework/com/query.h"

namespace reelpane {

class SceneServiceInterface;

/// The named arguments of a command, made by HostObjectInterface::Create and filled by the component.
class MessageInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("A9C650C1-4047-45B8-9A8D-8A3C92BC3630");
  static constexpr Guid kClassId = MakeGuid("BF8BA078-AFA6-4A06-A7C1-D7764DDD9409");

  /// Copies `name` and the `size` bytes at `value`: for 'str_' a text with its NUL, for '2dpt' two
  /// floats, for 'unkn' one IUnknown pointer, to which the message takes a reference if it keeps it.
  virtual bool SetArgument(const char* name, FourCC type, uint32_t size, const void* value) = 0;

 protected:
  ~MessageInterface() = default;
};

/// One call in the host's scripting world: it has named values, and it receives commands.
/// While it runs a command the host may call back into the component, and even release it.
class ScriptObjectInterface : public IUnknown {
 public:
  /// Runs the command that CommandTargetInterface::FindCommand found last. Both objects are borrowed.
  virtual bool Invoke(MessageInterface* message, SceneServiceInterface* scene) = 0;
  /// The command is over.
  virtual void EndInvoke() = 0;

  /// The value called `name`: null or false when there is none. Texts and objects are borrowed.
  virtual const char* FindText(const char* name) = 0;
  virtual bool FindInteger(const char* name, int32_t* out) = 0;
  virtual IUnknown* FindObject(const char* name) = 0;

 protected:
  ~ScriptObjectInterface() = default;
};

/// Takes the place of ScriptObjectInterface::Invoke when the script object holds one under kName.
/// All objects are borrowed.
class IKvqCallbackInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("4CB82D32-1C05-4ED2-9E05-0F6300671E66");
  static constexpr const char* kName = "IKvqCallbackInterface";

  /// A movie's command; `version` is that of the scene description that made the component.
  virtual bool CallCommand(MessageInterface* message, SceneServiceInterface* scene, int32_t version) = 0;
  /// A drawing's event handler; `timeSourceClient` is the component's time controller.
  virtual bool CallHandler(MessageInterface* message, SceneServiceInterface* scene,
                           IUnknown* timeSourceClient) = 0;

 protected:
  ~IKvqCallbackInterface() = default;
};

/// The callback that `object` holds; null when it has none or is null itself.
inline RefPtr<IKvqCallbackInterface> QueryKvqCallbackInterface(ScriptObjectInterface* object) {
  return Query<IKvqCallbackInterface>(object ? object->FindObject(IKvqCallbackInterface::kName) : nullptr);
}

/// The scene's script engine, which knows the host's commands and functions by name.
/// A command runs as FindCommand, Receiver and its Invoke, ReleaseCommand, and the receiver's EndInvoke.
class CommandTargetInterface : public IUnknown {
 public:
  static constexpr int32_t kUnknownCommand = -1;

  /// A handle for the command called `name`, or kUnknownCommand.
  virtual int32_t FindCommand(const char* name) = 0;
  /// The current script object; borrowed.
  virtual ScriptObjectInterface* Receiver() = 0;
  /// Gives the handle back and answers the command's result.
  virtual Result ReleaseCommand(int32_t handle) = 0;

 protected:
  ~CommandTargetInterface() = default;
};

enum class ScriptLanguage : int32_t { kJavaScript = 0, kVbScript = 1 };

/// Runs script in the web page around the host; made by HostObjectInterface::Create and kept by the
/// component. It also answers EventTargetInterface, whose HandleEvent runs the script that was set last.
class PageScriptEngineInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("4EF36EC2-D78C-4AA5-9C61-9B1B13C04C85");
  static constexpr Guid kClassId = MakeGuid("D1AA8FE1-9F16-11D4-8EAB-0001031CB0AB");

  /// Copies `script`, which comes straight from the content: whether to run it is the host's decision.
  virtual Result SetScript(const char* script, ScriptLanguage language) = 0;

 protected:
  ~PageScriptEngineInterface() = default;
};

}  // namespace reelpane
