/*
 * Carries a view through its life in the host's scene: ConnectServices obtains the scene service
 * and sets up a time source, ApplyActivation starts the downloads that have waited, and Shutdown
 * cuts the ties again. It also opens the content to scripts, a drawing through an SvgDOM and a
 * movie's variables through bridges that are added as dynamic properties when they are first asked
 * for.
 */
#include "component/view.h"

#include "component/svg_dom.h"
#include "component/time_base_object.h"
#include "component/variable_bridge.h"
#include "foundation/dib_surface.h"
#include "framework/host/service_lookup.h"
#include "framework/reflection/class_info.h"
#include "framework/reflection/property_ref.h"
#include "framework/reflection/reflected_class.h"
#include "svg/core/svg_root.h"
#include "svg/elements/svg_shape.h"

namespace reelpane {
namespace {

/// The version of the scene description until the host states one.
constexpr int32_t kDefaultVersion = 308;
/// From this version on, downloads wait for the element to be activated.
constexpr int32_t kFirstVersionWithoutPreload = 313;

}  // namespace

// This calls the base class directly, so preload_ keeps its initial true, which is also what 308
// gives, being below 313.
ReelpaneView::ReelpaneView() : zoom_(*this) { KVQ_BaseAnimator::SetVersion(kDefaultVersion); }

ReelpaneView::~ReelpaneView() = default;

IUnknown* ReelpaneView::FindInterface(const Guid& id) {
  if (IUnknown* face = KVQ_BaseAnimator::FindInterface(id)) return face;
  return FindFace<RendererAttachInterface, EventTargetInterface>(this, id);
}

ClassBinding ReelpaneView::Reflect() {
  using namespace reflect;
  static const ClassInfoHolder kClass(
      this, "KVQ_VectorAnimator", Base<KVQ_BaseAnimator>(), Part("ZoomAnimProperties", &ReelpaneView::zoom_),
      Field("LayerCache", &ReelpaneView::useLayerCache_),
      Field("UseDirtyRects", &ReelpaneView::useDirtyRects_),
      Accessor("FillBackground", &ReelpaneView::fillBackground_, &ReelpaneView::SetFillBackground),
      Accessor("Preload", &ReelpaneView::preload_, &ReelpaneView::SetPreload),
      Property("SVG", &ReelpaneView::GetSvgDom));
  return kClass.Bind(this);
}

Result ReelpaneView::ConnectServices(HostObjectInterface* host) {
  if (const Result result = KVQ_BaseAnimator::ConnectServices(host); Failed(result)) return result;
  // The host may still hold the time source of an earlier connection. Detached, it can no longer
  // reach the view through its uncounted pointer.
  if (timeSource_) timeSource_->Detach();
  timeSource_ = MakeComObject<TimeBaseObject>(*this);
  if (!timeSource_) return kErrOutOfMemory;
  TimeController()->SetSource(timeSource_.Get());

  host_ = host;
  const Result result =
      QueryHostService(host, SceneServiceInterface::kId, SceneServiceInterface::kPath, scene_);
  if (Succeeded(result)) zoom_.SetHost(host, scene_.Get());
  return result;
}

bool ReelpaneView::SetVersion(int32_t version) {
  // Version 312 still preloads; 313 does not. A "Preload" property set earlier is overwritten
  // here.
  preload_ = version < kFirstVersionWithoutPreload;
  zoom_.SetVersion(version);
  return KVQ_BaseAnimator::SetVersion(version);
}

void ReelpaneView::Reconnect() {
  const HostCall call(*this);
  KVQ_BaseAnimator::Reconnect();
  zoom_.SetElementName(*NameString());
  zoom_.ApplyQueue();
}

void ReelpaneView::ResetTimeService() {
  KVQ_BaseAnimator::ResetTimeService();
  newContent_ = false;
}

bool ReelpaneView::SetTime(float seconds) {
  const HostCall call(*this);
  if (const CountedPtr<Content> content = content_) content->player->SetStartTime(seconds);
  return KVQ_BaseAnimator::SetTime(seconds);
}

bool ReelpaneView::SetActive(bool active) {
  if (IsActive() == active) return true;
  if (active || !drawnOnce_) {
    pendingActivation_ = active;
    return true;
  }
  // Drops a change that is still waiting, so that it cannot undo this deactivation on a later
  // frame.
  pendingActivation_.reset();
  ApplyActivation(false);
  if (HasRenderClass()) ReportDirtyRect(zoom_.GetViewport());
  return true;
}

bool ReelpaneView::ApplyActivation(bool active) {
  // This is tested before the base class changes the state, since afterwards a change could not be
  // told from a repeat.
  if (content_ && HasRenderClass() && IsActive() != active) dirty_ = kWholeArea;
  if (!KVQ_BaseAnimator::SetActive(active)) return false;
  if (active) StartPendingDownloads();
  return true;
}

void ReelpaneView::Teardown() {
  zoom_.ReleaseHost();
  KVQ_BaseAnimator::Teardown();
}

void ReelpaneView::Shutdown() {
  // Letting go of the host's objects may release the last outside reference, so the view holds
  // itself to the end. The streams and the time source are detached early because they point to
  // the view without counting it.
  const RefPtr<ReelpaneView> self = this;
  movie_.Detach();
  font_.Detach();
  if (timeSource_) timeSource_->Detach();
  scene_.Release();
  host_.Release();
  DropPlayer();
  driver_.Release();
  device_.Release();
  KVQ_BaseAnimator::Shutdown();
}

// The event's name is the prefix and the element's name, so "Load" for an element without a name
// gives "LoadReelpane". Without a host or a scene nothing is posted and the answer is false.
bool ReelpaneView::PostHostEvent(const char* prefix) {
  RefPtr<EventInterface> event;
  if (!host_ || Failed(host_->Create(event)) || !event) return false;
  String name(prefix);
  return name.TryAppend(NameString()->IsEmpty() ? "Reelpane" : NameString()->Text()) &&
         event->SetName(name.Text()) && scene_ && scene_->PostEvent(event.Get(), 0);
}

void ReelpaneView::ReportDirtyRect(const IntRect& rect) {
  if (scene_) scene_->SetProperty(SceneServiceInterface::kDirtyRect, &rect, sizeof rect);
}

bool ReelpaneView::GetSvgDom(RefPtr<ObjectInterface>& dom) {
  if (!vectorRoot_) return false;
  if (!svgDom_) svgDom_ = MakeComObject<SvgDOM>();
  if (!svgDom_) return false;
  // The object is kept between requests, so the map is set each time to match the present drawing.
  svgDom_->SetIdMap(vectorRoot_->GetIdMap());
  dom = svgDom_;
  return true;
}

bool ReelpaneView::FindMovieVariable(MemberQuery& members, MemberSink& sink, const char* name) {
  ScriptContext* context = PlayerScriptContext();
  const std::optional<String> path = context ? VariableBridge::MapSwfName(name, *context) : std::nullopt;
  if (!path) return false;
  // The mapped name can differ from the one asked for: "SWF.score" may have become
  // "SWF._root.score", for which an earlier lookup has already added a bridge.
  if (members.FindProperty(sink, path->Text())) return true;

  const uint32_t id = OwnObjectInfo().GetClassInfo()->GetRegistry().NewMemberId();
  // content_ is not null here, because the script context was reached through it.
  const RefPtr<VariableBridge> bridge = MakeComObject<VariableBridge>(*path, id, *content_);
  // The name is recorded before the property is added, so a failed append leaves no bridge that is
  // missing from bridgeNames_. The last lookup then hands the new member to the sink.
  return bridge && bridgeNames_.Append(*path) && AddDynamicProperty(&OwnObjectInfo(), bridge.Get()) &&
         members.FindProperty(sink, path->Text());
}

}  // namespace reelpane
