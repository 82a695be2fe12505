/*
 * Brings content from a URL or a scene description to a player. A URL becomes a download, started
 * once the view is active or preloading, and the type is detected from its first bytes. Movies are
 * fed to their loader as they arrive, while drawings and fonts wait for the end message.
 * AttachRenderer instead builds a drawing directly from the description's XML. These ways share
 * content_, which holds the player and possibly a movie loader, and DropPlayer has to untie
 * whatever they attached to it.
 */
#include "component/font_download.h"
#include "component/svg_dom.h"
#include "component/view.h"
#include "foundation/limit_report.h"
#include "foundation/url.h"
#include "framework/host/debug_log.h"
#include "framework/host/scene_host.h"
#include "framework/host/xml.h"
#include "framework/reflection/property_ref.h"
#include "graphics/text/font_manager.h"
#include "player/script/script_context.h"
#include "svg/core/svg_root.h"
#include "svg/elements/svg_shape.h"
#include "svg/loader/document_loader.h"

namespace reelpane {
namespace {

/// What the scene is told, with the component type, when a download starts.
constexpr uint32_t kComponentTypeArgument = 4;

/// The type of content is not guessed from fewer bytes.
constexpr int32_t kBytesToSniff = 4;
/// The definitions of the first drawing are numbered from here, those of the second from twice this.
constexpr uint32_t kCharacterIdsPerDrawing = 1024;

// The defaults for a drawing inside a scene description, by the description's version.
constexpr int32_t kFirstVersionWithSmoothing = 313;
constexpr int32_t kFirstVersionWithDirtyRects = 314;

/// A path from the root of the file system: the URL rules count it as relative, yet it needs no base.
bool IsRootedFilePath(const String& text) { return text.View().starts_with('/'); }

/// Hands `object` to the caller of HandleMessage.
template <typename Object>
bool HandOut(RefPtr<Object> object, uintptr_t out) {
  // Checked before Detach gives the reference away: without an address to store it in, `object`
  // still owns it and releases it on return.
  if (!object || !out) return false;
  *reinterpret_cast<Object**>(out) = object.Detach();
  return true;
}

}  // namespace

bool ReelpaneView::SetPath(const String& text) { return text == movie_.url || SetUrl(movie_, text); }

bool ReelpaneView::SetFont(const String& text) {
  if (text == font_.url) return true;
  FontManager* fonts = FontManager::Instance();
  if (!fonts || !fonts->HasFontNamed(text.Text())) return SetUrl(font_, text);
  // A font that is still arriving would otherwise be registered under this one's key.
  font_.Stop();
  font_.Detach();
  return font_.url.Assign(text);
}

bool ReelpaneView::SetUrl(Download& download, const String& text) {
  // Without a host nothing can be loaded, so any text is then treated like an empty one. The
  // present content is not dropped.
  if (text.IsEmpty() || !host_) {
    download.url.Clear();
    download.Stop();
    return true;
  }

  // The resolved form only shows whether the URL has changed; the host is given the text as it is.
  if (Url::IsRelative(text.Text()) && !(baseUrl_.IsEmpty() && IsRootedFilePath(text))) {
    String resolved;
    // A relative text without a base is refused before the download under way is touched.
    if (baseUrl_.IsEmpty() || Failed(Url::Resolve(baseUrl_.Text(), text.Text(), resolved))) return false;
    if (resolved == download.url) return true;
  }
  const bool hadUrl = !download.url.IsEmpty();
  if (!download.url.Assign(text)) return false;
  // The old content is not dropped yet: it stays until the first bytes of the new file reach
  // OnStreamData. With no earlier URL, content from a scene description is kept and a movie joins
  // its player.
  if (hadUrl && &download == &movie_) newContent_ = true;
  download.Stop();
  download.Detach();
  download.pending = true;
  if (IsActive() || preload_) StartDownload(download);
  return true;
}

void ReelpaneView::StartDownload(Download& download) {
  if (&download == &movie_) {
    // The type must be forgotten before new bytes arrive, or they would go to the earlier file's
    // loader.
    contentType_ = ContentType::kUnknown;
    *reserve_ = {};
    ForgetReportedLimits();
  }
  if (download.Start(host_.Get(), *this)) {
    SceneHost::InvokeWithComponentType(scene_.Get(), kSwfComponentType, kComponentTypeArgument);
  }
}

void ReelpaneView::StartPendingDownloads() {
  const HostCall call(*this);
  if (movie_.pending) StartDownload(movie_);
  if (font_.pending) StartDownload(font_);
}

bool ReelpaneView::HandleMessage(IUnknown* sender, FourCC code, uintptr_t argument, uint32_t size) {
  const HostCall call(*this);
  // A sender that is neither download gives null, and its data and end messages then return false.
  Download* download = movie_.IsSentBy(sender) ? &movie_ : font_.IsSentBy(sender) ? &font_ : nullptr;
  switch (code) {
    case StreamSink::kDataMessage:
      return download && OnStreamData(*download, static_cast<uint32_t>(argument));
    case StreamSink::kEndMessage:
      return download && OnStreamEnd(*download);
    case RenderDevice::kKind:
      return HandOut(CreateRenderDevice(), argument);
    case RenderDriver::kKind:
      return HandOut(MakeCounted<ViewRenderDriver>(), argument);
    case MovieLoader::kKind:
      return HandOut(MakeCounted<CountedMovieLoader>(), argument);
    default:
      return KVQ_BaseAnimator::HandleMessage(sender, code, argument, size);
  }
}

bool ReelpaneView::OnStreamData(Download& download, uint32_t count) {
  if (count == 0) return true;
  if (!download.Read(count)) return false;
  if (&download == &font_) return true;

  // Before the type is known, a loader can only be that of an earlier file.
  const bool earlierLoader = contentType_ == ContentType::kUnknown && content_ && content_->loader;
  if (std::exchange(newContent_, false) || earlierLoader) DropPlayer();
  // If 3 bytes arrive and then 5, the first call leaves the type unknown and the second detects it
  // from all 8. The early bytes are not lost, because the buffer is emptied only after they are
  // fed to the loader.
  if (contentType_ == ContentType::kUnknown && movie_.bytes.Count() >= kBytesToSniff) {
    contentType_ = DetectContentType(movie_.bytes);
  }
  if (IsMovie(contentType_)) FeedMovieLoader();
  return true;
}

bool ReelpaneView::OnStreamEnd(Download& download) {
  download.Detach();
  if (&download == &font_) {
    // The URL serves as the font's key, and BuildVectorDocument gives the same key to its loader.
    if (font_.IsIntact() && RegisterFont(font_.url, std::move(font_.bytes), host_.Get()) && content_) {
      content_->player->InvalidateRect(kWholeArea);
    }
    font_.bytes.RemoveAll();
    return true;
  }
  if (IsDrawing(contentType_) && movie_.IsIntact()) BuildVectorDocument(nullptr);
  // The frames that arrived play on; the host hears why the others never come.
  if (IsMovie(contentType_) && content_ && content_->loader && content_->loader->LacksBytes()) {
    LogToHost(kPlayerCategory, LogKind::kError,
              {movie_.url.View(), ": cut short: it ends before the length that its header gives"});
  }
  movie_.bytes.RemoveAll();
  // Set for a broken file too, so that the next Tick posts the same events.
  loaded_ = true;
  return true;
}

void ReelpaneView::FeedMovieLoader() {
  if (!content_ || !content_->loader) {
    const CountedPtr<MovieLoader> loader = MakeCounted<CountedMovieLoader>();
    loader->SetUrl(movie_.url);
    // Content made by BuildVectorDocument has a player but no loader, and the movie then shares
    // that player. Otherwise the loader's own timeline becomes the player.
    if (content_) {
      loader->Attach(content_->player.Get());
    } else {
      AdoptPlayer(*loader->GetTimelineControl());
      content_->player->Rewind();
      content_->player->SetOpaqueBackground(fillBackground_);
    }
    content_->loader = loader;
  }

  // Keeps the player and the loader alive should content_ be released during Parse.
  const CountedPtr<Content> content = content_;
  content->loader->AppendData(movie_.bytes);
  // Without this, the next chunk would feed the same bytes to the loader again.
  movie_.bytes.RemoveAll();
  content->loader->Parse();
}

void ReelpaneView::AdoptPlayer(Doc& player) {
  content_ = MakeCounted<Content>(player);
  player.SetHostCallback(this);
  ConfigurePlayer();
}

void ReelpaneView::ConfigurePlayer() {
  ScriptContext* context = PlayerScriptContext();
  if (!context) return;
  context->SetXmlVersion(GetVersion());
  context->SetHost(host_.Get());
  context->SetBaseUrl(baseUrl_);
}

void ReelpaneView::DropPlayer() {
  if (!content_) return;
  // Cut first, so that the player cannot call back while the view lets go of its parts.
  content_->player->SetHostCallback(nullptr);
  for (const String& name : bridgeNames_) RemoveDynamicProperty(&OwnObjectInfo(), name.Text());
  bridgeNames_.RemoveAll();
  // The map comes from the root, so the DOM gives it up before vectorRoot_ is released.
  if (svgDom_) svgDom_->SetIdMap(nullptr);
  hovered_.Release();
  vectorRoot_.Release();
  content_.Release();
  // Nothing else would have the host erase the old picture if the new content never draws.
  if (std::exchange(renderObjectsReady_, false) && HasRenderClass()) ReportDirtyRect(kWholeArea);
}

bool ReelpaneView::AttachRenderer(const XmlNodeInterface* document, RendererHostInterface* host) {
  const HostCall call(*this);
  rendererTool_.Release();
  if (host_) host_->CreateByPath(rendererTool_);
  if (!rendererTool_ || !document || !host) return false;

  quality_ = GetVersion() >= kFirstVersionWithSmoothing;
  int32_t option = 0;
  if (document->GetOption("LayerCache", &option)) useLayerCache_ = option != 0;
  // A stated option wins over the version; without one, 313 means off and 314 means on.
  useDirtyRects_ = document->GetOption("UseDirtyRects", &option)
                       ? option != 0
                       : GetVersion() >= kFirstVersionWithDirtyRects;
  return host->AdoptElement(this, document) && BuildVectorDocument(document);
}

bool ReelpaneView::BuildVectorDocument(const XmlNodeInterface* document) {
  if (!scene_) return false;
  SvgDocumentLoader loader;
  loader.SetServices(scene_->HostSceneObject());
  if (content_) {
    loader.SetRootDoc(content_->player.Get());
  } else {
    AdoptPlayer(*loader.GetRootInterface());
  }
  const CountedPtr<Content> content = content_;
  // The count rises only once a root exists, so a failed attempt leaves its numbers to the next
  // drawing.
  loader.SetFirstCharacterId((drawingsBuilt_ + 1) * kCharacterIdsPerDrawing);
  loader.SetFontKey(font_.url);
  // If the content changed during loading, the new root belongs to a player that the view no
  // longer shows.
  if (!LoadVectorDocument(loader, document) || content_ != content) return false;

  Doc& player = *content->player;
  if (SvgRoot* root = loader.GetExistingRoot()) {
    vectorRoot_ = root;
    if (svgDom_) svgDom_->SetIdMap(root->GetIdMap());
    ++drawingsBuilt_;
    // Bounds that the player already has, such as those of a movie, are kept; the drawing's extent
    // only fills in for empty ones.
    if (IntRect extent; player.GetDocBounds().IsEmpty() && loader.GetExtentTwips(extent)) {
      player.SetDocBounds(extent);
    }
  }
  // The player goes if it has no area to show, yet the call succeeds, so a description without a
  // picture can still be followed by a download.
  if (player.GetDocBounds().IsEmpty()) DropPlayer();
  return true;
}

bool ReelpaneView::LoadVectorDocument(SvgDocumentLoader& loader, const XmlNodeInterface* document) {
  if (!document) {
    String folder = movie_.url;
    Url::CutToDirectory(folder);
    loader.SetBaseUrl(folder);
    loader.SetTitle(movie_.url.View());
    return loader.SetData(movie_.bytes) && loader.Load() == LoadStatus::kComplete;
  }

  loader.SetBaseUrl(baseUrl_);
  // A further description is merged into the drawing already present instead of replacing it.
  if (vectorRoot_) {
    loader.SetExistingRoot(vectorRoot_.Get());
    loader.SetMergeMode(true);
  }
  if (loader.BuildFromXml(document)) return true;
  contentType_ = ContentType::kUnknown;
  return false;
}

}  // namespace reelpane
