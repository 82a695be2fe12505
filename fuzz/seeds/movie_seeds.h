#pragma once

#include <vector>

#include "support/movie_builder.h"

namespace reelpane::fuzz {

/// Small movies that between them have every tag and every kind of paint.
std::vector<MovieBuilder> MovieSeeds();

}  // namespace reelpane::fuzz
