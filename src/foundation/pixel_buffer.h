#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/int_rect.h"
#include "reelpane.h"  // PixelLayout and PixelBuffer, which embedders fill in themselves
