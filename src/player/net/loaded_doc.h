#pragma once

#include <cstdint>

#include "player/core/ref_counted.h"

namespace reelpane {

class CharacterDictionary;
class DisplayInstance;
class MovieLoader;

/// Keeps a movie that a script loaded, through its loader, for as long as its clip shows it.
class LoadedDoc {
 public:
  /// False, and reported, once kMaxLoadedMovies are alive.
  static bool CanCreate();

  /// The movie is the character that `clip` shows at this moment.
  LoadedDoc(MovieLoader& loader, DisplayInstance& clip);
  LoadedDoc(const LoadedDoc&) = delete;
  ~LoadedDoc();

  bool IsShown() const;

 private:
  CountedPtr<MovieLoader> loader_;
  WeakPtr<DisplayInstance> clip_;
  WeakPtr<CharacterDictionary> dictionary_;
  int32_t characterId_;
};

}  // namespace reelpane
