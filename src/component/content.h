#pragma once

#include "player/doc/doc.h"
#include "player/swf/movie_loader.h"

namespace reelpane {

/// The player of a view, and the loader that feeds it. A command can lead the host to replace both while
/// they run, so every call into them is made under a reference to this.
class Content final : public RefCounted {
 public:
  explicit Content(Doc& document) : player(&document) {}
  ~Content() override { player->Clear(); }

  const CountedPtr<Doc> player;
  CountedPtr<MovieLoader> loader;  ///< Null as long as there has been only a drawing.
};

}  // namespace reelpane
