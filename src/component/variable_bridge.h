#pragma once

#include <optional>

#include "component/content.h"
#include "foundation/string.h"
#include "framework/com/query.h"
#include "framework/reflection/members.h"

namespace reelpane {

/// A variable of a movie as a text member, named "SWF." and the variable's path. Reading or writing a path
/// with an argument list calls that function. Both fail once the movie has been replaced.
class VariableBridge : public PropertyMemberInterface {
 public:
  /// The member name for the variable that `name` asks for, preferring one of the root clip.
  /// Nothing when the name does not begin "SWF." or the movie has no such variable.
  static std::optional<String> MapSwfName(std::string_view name, ScriptContext& context);

  VariableBridge(String name, uint32_t id, Content& content)
      : name_(std::move(name)), id_(id), content_(&content) {}

  IUnknown* FindInterface(const Guid&) { return nullptr; }

  const char* GetName() override { return name_.Text(); }
  uint32_t GetId() override { return id_; }
  TypeDescriptor* GetType() override;
  uint32_t GetFlags() override { return 0; }
  bool SetValue(ObjectInfo* owner, const void* source) override;
  bool GetValue(ObjectInfo* owner, void* destination) override;

 private:
  /// Runs `access` on the script context and the variable's path, and holds all that a command may release.
  template <typename Access>
  bool WithVariable(ObjectInfo* owner, Access access);

  String name_;
  uint32_t id_;
  WeakPtr<Content> content_;
};

}  // namespace reelpane
