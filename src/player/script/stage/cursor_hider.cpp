#include "player/script/stage/cursor_hider.h"

#include "framework/host/element.h"

namespace reelpane {
namespace {

constexpr FourCC kCursorProperty = "curs"_cc;
constexpr size_t kLongestCursorName = 255;

void SetCursor(ElementInterface& scene, const std::string& name) {
  scene.SetProperty(kCursorProperty, name.c_str(), static_cast<uint32_t>(name.size() + 1));
}

}  // namespace

void CursorHider::SetHost(HostObjectInterface* host) {
  if (host_ != host) Show();
  host_ = host;
}

void CursorHider::Resume() {
  suspended_ = false;
  if (over_) Hide();
}

void CursorHider::Suspend() {
  suspended_ = true;
  Show();
}

void CursorHider::SetOver(bool over) {
  over_ = over;
  if (over && !suspended_) {
    Hide();
  } else {
    Show();
  }
}

void CursorHider::Hide() {
  if (std::exchange(hidden_, true)) return;
  if (const RefPtr<ElementInterface> scene = QueryElement(host_.Get())) {
    char name[kLongestCursorName + 2] = {};
    scene->GetProperty(kCursorProperty, name, kLongestCursorName + 1);
    saved_ = name;
    SetCursor(*scene, "KVQ_Invisible");
  }
}

void CursorHider::Show() {
  if (!std::exchange(hidden_, false)) return;
  if (const RefPtr<ElementInterface> scene = QueryElement(host_.Get()))
    SetCursor(*scene, std::exchange(saved_, {}));
}

}  // namespace reelpane
