#pragma once

#include "graphics/path.h"
#include "player/core/ref_counted.h"

namespace reelpane {

/// A path that several paint styles can share.
class CountedPath final : public RefCounted, public Path {};

}  // namespace reelpane
