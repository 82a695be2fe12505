#pragma once

#include <span>

#include "support/swf/writer.h"

namespace reelpane::swf {

/// Writes the edge records of `figures`, numbering their fills and lines from 1 in order.
void WriteEdges(Writer& out, std::span<const Figure> figures);

}  // namespace reelpane::swf
