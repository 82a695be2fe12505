#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "framework/com/class_table.h"

namespace reelpane::host {

/// The loaded library and its six entry points. It is unloaded on destruction, if it agrees.
class Plugin {
 public:
  /// Null, with the reason in `problem`, when the library or one of its entry points is missing.
  static std::unique_ptr<Plugin> Load(const std::filesystem::path& library, std::string& problem);
  ~Plugin();

  uint32_t (*canUnloadNow)() = nullptr;
  uint32_t (*canUnload)() = nullptr;
  CreatorFunction (*getCreatorFunction)(const Guid* classId) = nullptr;
  Result (*registerComponent)(IUnknown* host) = nullptr;
  Result (*unregisterComponent)(IUnknown* host) = nullptr;
  uint32_t (*setGlobalServices)(IUnknown* host) = nullptr;

 private:
  explicit Plugin(void* handle) : handle_(handle) {}

  void* handle_;
};

/// Where the build puts the plug-in: in lib/ beside the folder of the running program.
std::filesystem::path DefaultPluginPath();

}  // namespace reelpane::host
