#pragma once

// Functions between REELPANE_BEGIN_TARGET and REELPANE_END_TARGET may use further instruction sets. The
// stages include nothing but what is included here first, so that no inline function that other files
// share is ever compiled for those sets.

// GCC 12 warns of the undefined vectors in its own intrinsics.
#pragma GCC diagnostic push
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "graphics/fill/dither.h"
#include "graphics/fill/simd/tile_filler.h"

#define REELPANE_PRAGMA(text) _Pragma(#text)

#ifdef __clang__
#define REELPANE_BEGIN_TARGET(sets) \
  REELPANE_PRAGMA(clang attribute push(__attribute__((target(sets))), apply_to = function))
#define REELPANE_END_TARGET REELPANE_PRAGMA(clang attribute pop)
#else
#define REELPANE_BEGIN_TARGET(sets) REELPANE_PRAGMA(GCC push_options) REELPANE_PRAGMA(GCC target(sets))
#define REELPANE_END_TARGET REELPANE_PRAGMA(GCC pop_options)
#endif
