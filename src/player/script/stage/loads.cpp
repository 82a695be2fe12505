#include "player/script/stage/loads.h"

#include "foundation/url.h"
#include "player/net/url_load_request.h"
#include "player/script/script_runtime.h"
#include "player/swf/movie_loader.h"

namespace reelpane {
namespace {

/// A document for a movie inside `parent`, with an interpreter of its own that can load in its turn.
Doc* NewChildDoc(const ScriptRuntime& loading, Doc& parent) {
  const auto context = MakeCounted<ScriptContext>();
  context->Runtime().realm = loading.realm;
  context->SetHost(loading.host.Get());
  context->SetBaseUrl(loading.baseUrl);
  context->SetXmlVersion(loading.xmlVersion);

  const auto doc = MakeCounted<SpriteDoc>();
  doc->SetId(Doc::NewLabelId());
  doc->SetScriptContext(context.Get());
  doc->GetRoot()->SetName("");
  parent.AddChildDoc(doc.Get());
  parent.GetCharacters().AddCharacter(doc.Get());
  doc->Reset();
  doc->Play();
  return doc.Get();
}

}  // namespace

std::string ResolveUrl(const ScriptRuntime& runtime, std::string_view url) {
  constexpr size_t kWorkPerUrlByte = 4;

  ChargeSteps(kWorkPerUrlByte * url.size());
  const std::string given(url);
  String resolved;
  const bool located =
      Url::IsRelative(given.c_str()) && Url::Resolve(runtime.baseUrl.c_str(), given.c_str(), resolved) == kOk;
  return located ? resolved.Text() : given;
}

bool QueueMovieLoad(ScriptRuntime& runtime, DisplayInstance& clip, std::string_view url) {
  WorkBudget::Spend(kWorkPerLoad);
  Doc* top = runtime.TopDoc();
  if (top) top->QueueLoad(clip, url);
  return top;
}

void LoadVariables(ScriptRuntime& runtime, std::string_view url, std::string_view targetPath) {
  WorkBudget::Spend(kWorkPerLoad);
  // The host may deliver at once, and the data event then runs script.
  const ScriptStateSaver saver(runtime);
  UrlLoadRequest::StartVariablesLoad(runtime.context, ResolveUrl(runtime, url), targetPath);
}

Doc* ScriptContext::LoadIntoTarget(std::string_view url, Doc* doc, MovieLoader* loader, bool fresh,
                                   DisplayInstance* clip) {
  if (!doc || !loader) return nullptr;
  const CountedPtr<ScriptContext> keepAlive = this;
  const ScriptStateSaver saver(*runtime_);
  const CountedPtr<Doc> target = fresh ? NewChildDoc(*runtime_, *doc) : doc;
  const std::string resolved = ResolveUrl(*runtime_, url);
  if (clip) {
    if (CharacterDictionary* dictionary = clip->GetPlacement().GetDictionary()) {
      dictionary->AddCharacter(target.Get());
    } else {
      clip->SetDictionary(&doc->GetCharacters());
    }
    if (target->GetId() != kNoCharacter) clip->ReplaceCharacter(target->GetId(), resolved);
  }
  UrlLoadRequest::StartMovieLoad(*this, resolved, *loader, *target, clip);
  return target.Get();
}

void ScriptContext::LoadLevel(DisplayInstance* clip, std::string_view url) {
  if (!clip || !clip->GetSelfValue().GetInstance()) return;
  const CountedPtr<ScriptContext> keepAlive = this;
  const CountedPtr<DisplayInstance> target = clip;
  const CountedPtr<Doc> doc = clip->GetOwningDoc() ? clip->GetOwningDoc() : runtime_->RootDoc();
  const auto dropHiddenMovies = [&] {
    std::erase_if(runtime_->loadedMovies, [](const auto& movie) { return !movie->IsShown(); });
  };
  dropHiddenMovies();
  if (!doc || !LoadedDoc::CanCreate()) return;

  clip->SetActive(true);
  if (clip == doc->GetRoot()) {
    // The movie takes the place of the document's own, which plays, shows and answers the pointer no more.
    doc->Stop();
    for (DisplayInstance* child : clip->GetChildren()) child->SetActive(false);
    clip->RemoveAllChildren();
  }
  const auto loader = MakeCounted<MovieLoader>();
  LoadIntoTarget(url, doc.Get(), loader.Get(), true, clip);
  runtime_->loadedMovies.push_back(std::make_unique<LoadedDoc>(*loader, *clip));
  dropHiddenMovies();
}

}  // namespace reelpane
