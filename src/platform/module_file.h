#pragma once

#include <string>

namespace reelpane {

/// The path of the program or shared library that holds `address`; empty when there is none.
std::string GetModuleFileName(const void* address);

}  // namespace reelpane
