/*
 * Opens the plug-in library and looks up its entry points by name, and closes it again when the
 * Plugin goes. A caller gets either a Plugin with each pointer filled in or null with a reason.
 */
#include "host/services/plugin.h"

#include <dlfcn.h>

namespace reelpane::host {

std::unique_ptr<Plugin> Plugin::Load(const std::filesystem::path& library, std::string& problem) {
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    problem = dlerror();
    return nullptr;
  }
  // From here the Plugin owns the handle, so an early return for a missing entry point also runs
  // the destructor.
  std::unique_ptr<Plugin> plugin(new Plugin(handle));
  const auto find = [&]<typename Function>(Function& function, const char* name) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function) problem = library.string() + " lacks " + name;
    return function != nullptr;
  };
  // The chain stops at the first missing name, which is the one that `problem` reports.
  const bool complete = find(plugin->canUnloadNow, "KVQCanUnloadNow") &&
                        find(plugin->canUnload, "KVQCanUnload") &&
                        find(plugin->getCreatorFunction, "KVQGetCreatorFunction") &&
                        find(plugin->registerComponent, "KVQRegisterComponent") &&
                        find(plugin->unregisterComponent, "KVQUnregisterComponent") &&
                        find(plugin->setGlobalServices, "KVQSetGlobalServices");
  return complete ? std::move(plugin) : nullptr;
}

Plugin::~Plugin() {
  if (!canUnloadNow || canUnloadNow()) dlclose(handle_);
}

std::filesystem::path DefaultPluginPath() {
  std::error_code error;
  // For /opt/x/bin/host this gives /opt/x/lib/libreelpane.so. If the link cannot be read, the
  // result is the relative lib/libreelpane.so.
  return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path() /
         "lib/libreelpane.so";
}

}  // namespace reelpane::host
