#pragma once

#include <cstdint>
#include <string>

namespace reelpane::host {

/// Something that the user did, by the name that the component knows it by.
struct InputEvent {
  std::string name;
  int32_t a = 0;  ///< x, or the character.
  int32_t b = 0;  ///< y, or the key code.

  bool IsKey() const { return name == "KeyDown" || name == "KeyUp"; }
};

}  // namespace reelpane::host
