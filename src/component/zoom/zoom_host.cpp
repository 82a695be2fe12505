/*
 * Connects the zoom to its host: it posts an event when a zoom or pan direction opens or closes,
 * and reads the service mode from an element of the scene. SetHost supplies the two interfaces,
 * and events are dropped while either is absent.
 */
#include "component/zoom/zoom_anim_properties.h"
#include "framework/host/events.h"

namespace reelpane {
namespace {

constexpr const char* kViewName = "Reelpane";
// Indexed by Button, so the order must match that enum.
constexpr const char* kButtonNames[] = {"In", "Out", "PanLeft", "PanRight", "PanTop", "PanBottom"};

ElementInterface* FindServiceElement(SceneServiceInterface* scene) {
  RepoInterface* repo = RepoOf(scene ? scene->SceneRoot() : nullptr);
  return repo ? repo->FindElement("KVQBaseComponent") : nullptr;
}

}  // namespace

void ZoomAnimProperties::SetHost(HostObjectInterface* host, SceneServiceInterface* scene) {
  host_ = host;
  scene_ = scene;
}

void ZoomAnimProperties::ReleaseHost() { SetHost(nullptr, nullptr); }

void ZoomAnimProperties::SetButton(Button button, bool possible) {
  // The flag changes even when no event can be posted, so a change made without a host is not
  // announced later.
  if (std::exchange(buttons_[static_cast<size_t>(button)], possible) != possible) {
    PostButtonEvent(button, possible);
  }
}

void ZoomAnimProperties::PostButtonEvent(Button button, bool possible) {
  RefPtr<EventInterface> event;
  if (!host_ || !scene_ || Failed(host_->CreateByPath(event)) || !event) return;
  String name;
  // Closing the left pan gives "ReelpanePanLeftOFF:Reelpane" when no element name is set.
  if (name.Format("%s%s%s:", kViewName, kButtonNames[static_cast<size_t>(button)], possible ? "ON" : "OFF") &&
      name.TryAppend(elementName_.IsEmpty() ? kViewName : elementName_.Text()) &&
      event->SetName(name.Text())) {
    scene_->PostEvent(event.Get(), 0);
  }
}

bool ZoomAnimProperties::PollServiceMode() {
  if (!serviceElement_) serviceElement_ = FindServiceElement(scene_.Get());
  uint32_t mode = 0;
  if (!serviceElement_ || !serviceElement_->ReadProperty("smod"_cc, mode)) return false;
  if (std::exchange(serviceMode_, mode) == mode) return false;
  // Leaving the mode keeps the last rectangle, which FollowServiceMode still needs to pan back.
  if (mode != 0) serviceElement_->ReadProperty("hyrt"_cc, serviceRect_);
  return true;
}

}  // namespace reelpane
