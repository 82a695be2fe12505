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
    : loader_(&loader),
      clip_(&clip),
      dictionary_(clip.GetPlacement().GetDictionary()),
      characterId_(clip.GetCharacterId()) {
  ++livingMovies;
}

LoadedDoc::~LoadedDoc() {
  --livingMovies;
  const CountedPtr<Doc> doc = dictionary_ ? As<Doc>(dictionary_->Find(characterId_)) : nullptr;
  if (!doc) return;
  dictionary_->Remove(characterId_);
  doc->LeaveParentDoc();
}

bool LoadedDoc::IsShown() const { return clip_ && clip_->GetCharacterId() == characterId_; }

}  // namespace reelpane
