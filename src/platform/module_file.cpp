/*
 * Asks the dynamic linker which loaded object holds an address, and releases library handles.
 */
#include "platform/module_file.h"

#include <dlfcn.h>

namespace reelpane {

std::string GetModuleFileName(const void* address) {
  Dl_info info{};
  return dladdr(address, &info) && info.dli_fname ? info.dli_fname : "";
}

void FreeLibrary(void* handle) { dlclose(handle); }

}  // namespace reelpane
