#pragma once

#include <string>

namespace reelpane {

/// The path of the program or shared library that holds `address`; empty when there is none.
std::string GetModuleFileName(const void* address);

/// Gives up one hold on a shared library that was loaded at run time.
void FreeLibrary(void* handle);

}  // namespace reelpane
