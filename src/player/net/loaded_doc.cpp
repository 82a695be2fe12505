#include "player/net/loaded_doc.h"

#include "foundation/limit_report.h"
#include "player/swf/movie_loader.h"

namespace reelpane {
namespace {

int livingMovies = 0;

}  // namespace

bool LoadedDoc::CanCreate() {
  if (livingMovies >= kMaxLoadedMovies) ReportLimit("loaded movies");
  return livingMovies < kMaxLoadedMovies;
}

LoadedDoc::LoadedDoc(MovieLoader& loader, DisplayInstance& clip)
    : loader_(&loader), clip_(&clip), characterId_(clip.GetCharacterId()) {
  ++livingMovies;
}

LoadedDoc::~LoadedDoc() { --livingMovies; }

bool LoadedDoc::IsShown() const { return clip_ && clip_->GetCharacterId() == characterId_; }

}  // namespace reelpane
