#include "player/script/stage/drag_state.h"

#include "player/doc/doc.h"
#include "player/render/render_driver.h"

namespace reelpane {
namespace {

ScriptString DropTarget(const RenderDriver& driver, const DisplayInstance& dragged) {
  const auto hits = driver.GetHitList();
  for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit) {
    DisplayInstance* clip = *hit ? (*hit)->GetEnclosingClip() : nullptr;
    if (!clip || !clip->GetOwner() || clip->IsWithin(&dragged)) continue;
    if (!clip->GetName().empty() && !clip->GetName().starts_with('~')) return TargetPathOf(*clip, false);
  }
  return {};
}

}  // namespace

double NumericProperty(DisplayInstance& clip, ClipProperty property) {
  ScriptValue value;
  clip.GetProperty(property, value);
  return value.ToNumber();
}

void DragState::Start(DisplayInstance* clip, bool lockCenter, std::optional<IntRect> bounds) {
  clip_ = clip;
  if (bounds) bounds = IntRect::FromPoints({bounds->left, bounds->top}, {bounds->right, bounds->bottom});
  bounds_ = bounds;
  offsetPending_ = !lockCenter;
  offsetX_ = offsetY_ = 0;
}

DisplayInstance* DragState::GetClip() const {
  return clip_ && clip_->GetSelfValue().GetInstance() ? clip_.Get() : nullptr;
}

bool DragState::Update() {
  DisplayInstance* clip = GetClip();
  DisplayInstance* parent = clip ? clip->GetParentClip() : nullptr;
  if (!parent) return false;

  double x = NumericProperty(*parent, ClipProperty::kXMouse);
  double y = NumericProperty(*parent, ClipProperty::kYMouse);
  if (std::exchange(offsetPending_, false)) {
    offsetX_ = NumericProperty(*clip, ClipProperty::kX) - x;
    offsetY_ = NumericProperty(*clip, ClipProperty::kY) - y;
  }
  x += offsetX_;
  y += offsetY_;
  if (bounds_) {
    x = std::clamp<double>(x, bounds_->left, bounds_->right);
    y = std::clamp<double>(y, bounds_->top, bounds_->bottom);
  }
  clip->SetProperty(ClipProperty::kX, ScriptValue::Number(x));
  clip->SetProperty(ClipProperty::kY, ScriptValue::Number(y));
  return true;
}

bool DragState::End(Doc* doc, RenderDriver* driver, IntPoint pointer) {
  const CountedPtr<DisplayInstance> clip = GetClip();
  if (!clip) return true;
  if (!doc || !driver) return false;
  WorkBudget::Spend(kWorkPerHitTest);
  doc->HitTest(*driver, pointer.x, pointer.y);
  clip->GetSelfValue().SetOwnMember(ScriptValue::String(DropTarget(*driver, *clip)), "_droptarget");
  clip_ = nullptr;
  return true;
}

}  // namespace reelpane
