#pragma once

#include <cstdint>

#include "player/core/ref_counted.h"

namespace reelpane {

class Doc;
class MovieLoader;

/// The tag that made an instance, and the loader's state at the time: enough to read that tag again.
struct ParseContext {
  enum class Kind : uint8_t { kNone, kPlacement, kSprite, kButton, kEditText };

  WeakPtr<MovieLoader> loader;
  WeakPtr<Doc> doc;
  uint32_t position = 0;  ///< Of the tag's body.
  uint32_t tagEnd = 0;
  int32_t frameNumber = 0;
  Kind kind = Kind::kNone;  ///< kNone only names the loader.
};

}  // namespace reelpane
