#pragma once

#include <functional>
#include <string>

#include "framework/host/events.h"
#include "framework/host/scripting.h"
#include "host/services/transcript.h"

// The scripting side of the host. It accepts every command and script, prints it, and runs nothing.

namespace reelpane::host {

/// Keeps its arguments as the text " name=value name=value".
class Message : public MessageInterface {
 public:
  IUnknown* FindInterface(const Guid& id) { return FindFace<MessageInterface>(this, id); }
  bool SetArgument(const char* name, FourCC type, uint32_t size, const void* value) override;

  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

class CommandPrinter : public CommandTargetInterface, public ScriptObjectInterface {
 public:
  explicit CommandPrinter(Transcript& transcript) : transcript_(transcript) {}

  /// Lets an embedder act on a command, given as "NAME name=value ...", after it has been printed.
  void SetListener(std::function<void(const std::string&)> listener) { listener_ = std::move(listener); }

  /// Has the component give its commands to `callback` instead.
  void SetCallback(IKvqCallbackInterface* callback) { callback_ = callback; }

  IUnknown* FindInterface(const Guid&) { return nullptr; }

  int32_t FindCommand(const char* name) override;
  ScriptObjectInterface* Receiver() override { return this; }
  Result ReleaseCommand(int32_t) override { return kOk; }

  bool Invoke(MessageInterface* message, SceneServiceInterface* scene) override;
  void EndInvoke() override {}
  const char* FindText(const char*) override { return nullptr; }
  bool FindInteger(const char*, int32_t*) override { return false; }
  IUnknown* FindObject(const char* name) override;

 private:
  Transcript& transcript_;
  std::string command_;
  std::function<void(const std::string&)> listener_;
  RefPtr<IKvqCallbackInterface> callback_;
};

class ScriptPrinter : public PageScriptEngineInterface, public EventTargetInterface {
 public:
  explicit ScriptPrinter(Transcript& transcript) : transcript_(transcript) {}

  IUnknown* FindInterface(const Guid& id) {
    return FindFace<PageScriptEngineInterface, EventTargetInterface>(this, id);
  }

  Result SetScript(const char* script, ScriptLanguage language) override;
  Result HandleEvent(ScriptObjectInterface* arguments, SceneServiceInterface* scene) override;
  Result RegisterEventTarget(EventTargetContainerInterface*) override { return kOk; }

 private:
  Transcript& transcript_;
  std::string script_;
};

}  // namespace reelpane::host
