#pragma once

#include <gmock/gmock.h>

#include "player/swf/movie_loader.h"
#include "support/movie_builder.h"
#include "support/swf/tag_codes.h"

namespace reelpane {

/// A movie that has been parsed and not played, for looking at what the loader made.
class LoadedMovie {
 public:
  explicit LoadedMovie(const swf::Bytes& file) {
    loader->AppendData(file);
    status = loader->Parse();
  }
  explicit LoadedMovie(const MovieBuilder& movie) : LoadedMovie(movie.Bytes()) {}

  Doc& GetDoc() const { return *loader->GetTimelineControl(); }
  DisplayInstance& Root() const { return *GetDoc().GetRoot(); }

  template <typename Character>
  Character* Find(int32_t id) const {
    return dynamic_cast<Character*>(GetDoc().GetCharacters().Find(id));
  }

  CountedPtr<MovieLoader> loader = MakeCounted<MovieLoader>();
  LoadStatus status;
};

}  // namespace reelpane
