#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/movie_builder.h"

namespace reelpane::fuzz {

/// What content can load: child.swf, vars.txt, photo.jpg and face.font.
std::vector<std::pair<std::string, swf::Bytes>> SideFiles();

/// A movie whose first frame runs `byteCode` among clips, fields, a button and exported symbols. Their
/// events call the functions `f` and `g`, if the byte code defines them.
MovieBuilder ScriptStage(std::span<const uint8_t> byteCode);

swf::Picture SmallPicture(bool withAlpha);
/// Has the letters a, b and c, and the space.
swf::Font SmallFont();
/// The face "Mine", with a glyph for each code below `glyphCount`.
swf::Bytes SmallFontFile(uint32_t glyphCount);

inline std::string_view AsText(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace reelpane::fuzz
