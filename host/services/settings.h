#pragma once

#include <cstdint>
#include <string>

namespace reelpane::host {

struct SurfaceFormat {
  int32_t width = 640;
  int32_t height = 480;
  int32_t depth = 32;  ///< 8 for grey levels, 16 for 5-6-5, or 32.
};

/// A property, by four-character id or reflected name, and its value as text.
struct Setting {
  std::string name;
  std::string value;
};

}  // namespace reelpane::host
