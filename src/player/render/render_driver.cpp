#include "player/render/render_driver.h"

#include <utility>

#include "foundation/string.h"
#include "player/display/display_instance.h"
#include "player/render/clip_layer.h"

namespace reelpane {

RenderDriver::RenderDriver() = default;

RenderDriver::~RenderDriver() = default;

void RenderDriver::SetSurface(RenderDevice* device) {
  if (device == device_) return;
  device_ = device;
  targetBase_ = nullptr;
  clipStack_.clear();
}

RenderDevice* RenderDriver::GetDevice() {
  if (!device_ || hitTesting_) return device_;
  const uint8_t* const known = std::exchange(targetBase_, device_->GetTarget().base);
  if (!known || known == targetBase_) return device_;
  clipStack_.clear();
  return nullptr;
}

void RenderDriver::SetHitTest(bool on, int32_t offsetX, int32_t offsetY) {
  hitTesting_ = on;
  hitOffset_ = on ? IntPoint{offsetX, offsetY} : IntPoint{};
  if (!on) return;
  hitObject_ = hitShape_ = nullptr;
  hitStyle_ = nullptr;
  hitList_.clear();
}

void RenderDriver::ReportHit(CharObject* object) {
  hitObject_ = object;
  if (auto* instance = As<DisplayInstance>(object)) hitList_.emplace_back(instance);
}

DisplayInstance* RenderDriver::GetFirstHitInstance() const {
  return hitList_.empty() ? nullptr : hitList_.front().Get();
}

bool RenderDriver::IsHit(const DisplayInstance* instance) const {
  for (const WeakPtr<DisplayInstance>& hit : hitList_) {
    for (const DisplayInstance* item = hit.Get(); item; item = item->GetOwner()) {
      if (item == instance) return true;
    }
  }
  return false;
}

void RenderDriver::PopPath() {
  if (!pathStack_.empty()) pathStack_.pop_back();
}

void RenderDriver::GetPathString(String& out) const {
  out.Clear();
  for (const CharObject* item : pathStack_) {
    const std::string_view name = item->GetName();
    if (name.empty() || name.starts_with('~')) continue;
    if (!out.IsEmpty()) out.Append('.');
    out.Append(name);
  }
}

}  // namespace reelpane
