#pragma once

#include <cstdint>
#include <span>

#include "foundation/four_cc.h"

namespace reelpane {

enum class ContentType : FourCC {
  kUnknown = 0,
  kMovie = "swf_"_cc,
  kCompressedMovie = "swc_"_cc,
  kDrawing = "svg_"_cc,
  kGzipDrawing = "svgz"_cc,
  kHostPacked = "kvz_"_cc,  ///< The host's own compressed format, which its converter unpacks.
};

/// What the first three bytes say that the content is.
ContentType DetectContentType(std::span<const uint8_t> bytes);

constexpr bool IsMovie(ContentType type) {
  return type == ContentType::kMovie || type == ContentType::kCompressedMovie;
}
constexpr bool IsDrawing(ContentType type) { return type != ContentType::kUnknown && !IsMovie(type); }

}  // namespace reelpane
