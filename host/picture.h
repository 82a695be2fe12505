#pragma once

#include <string>

#include "host/services/surface.h"

namespace reelpane::host {

/// Writes `surface` as a PNG file. On failure `problem` says why.
bool WritePicture(Surface& surface, const std::string& file, std::string& problem);

}  // namespace reelpane::host
