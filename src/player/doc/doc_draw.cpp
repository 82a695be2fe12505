// Drawing a document, and finding what lies under a point by drawing it.

#include <array>

#include "player/core/work_budget.h"
#include "player/doc/doc.h"
#include "player/render/render_driver.h"

namespace reelpane {
namespace {

/// A hit test draws into a square of this many pixels a side, with the point at its centre.
constexpr int32_t kProbeSize = 4;
constexpr int32_t kProbeCentre = kProbeSize / 2;

}  // namespace

const Doc::Backdrop& Doc::GetBackdrop() const {
  static const Backdrop kNone;
  return topLevel_ ? topLevel_->backdrop : kNone;
}

Doc::Backdrop& Doc::MakeBackdrop() { return GetTopLevel().backdrop; }

void Doc::SetDocBounds(const IntRect& bounds) {
  MakeBackdrop().docBounds = bounds;
  ResetVisibleRect();
}

void Doc::SetRootMatrix(const Matrix34& matrix) {
  if (matrix == GetRootMatrix()) return;
  root_->SetLocalMatrix(matrix);
  // The items remember where they were under the old matrix, and may be drawn under the new one first.
  root_->RepaintEverything();
}

void Doc::InvalidateRect(const IntRect& rect) {
  if (!rect.IsEmpty()) invalidRect_ = invalidRect_.IsEmpty() ? rect : invalidRect_.Union(rect);
}

bool Doc::TakeInvalidRect(IntRect& rect) {
  rect = std::exchange(invalidRect_, {});
  return !rect.IsEmpty();
}

void Doc::ResetBreakPoll(std::optional<BreakMode> mode) {
  drawnPathCount_ = drawnPointCount_ = 0;
  if (mode) breakPoll_.SetMode(*mode);
  breakPoll_.Reset();
}

bool Doc::DrawFrame(RenderDriver& driver, const IntRect* clip) {
  const WorkBudget::Scope budget;
  ResetBreakPoll();
  const Backdrop& backdrop = GetBackdrop();
  IntRect area = std::exchange(invalidRect_, {}).Intersection(backdrop.visibleRect);
  if (area.IsEmpty()) return false;
  RenderDevice* const device = driver.GetDevice();
  if (device) {
    if (clip) area = area.Intersection(*clip);
    if (backdrop.fullRedraw) area = backdrop.docBounds;
    if (area.IsEmpty()) return false;
    // Clipping to the area itself would leave seams along its sides.
    device->SetClip(backdrop.fullRedraw ? backdrop.docBounds : backdrop.visibleRect);
    device->SetUpdateRect(&area);
  }

  const bool draws = !PollUserBreak();
  if (draws) {
    DrawDocument(driver);
    driver.EndAllClips();
  }
  if (device) {
    device->SetUpdateRect(nullptr);
    device->SetClip(area);  // What there is to present.
  }
  invalidRect_ = breakPoll_.WasDetected() ? area : IntRect{};
  return draws;
}

void Doc::DrawDocument(RenderDriver& driver) {
  DrawBackground(driver);
  root_->Render(driver, Matrix34());
}

void Doc::DrawBackground(RenderDriver& driver) {
  const Point3 background = GetBackdrop().color;
  FloatColor color = {background.x, background.y, background.z};
  if (GetBackdrop().opaque) {
    color = {-1 - color.r, -1 - color.g, -1 - color.b};
    MakeBackdrop().fill = true;
  }
  RenderDevice* const device = driver.GetDevice();
  if (!device) return;
  device->SetBackgroundColor(color);
  if (!GetBackdrop().fill) return;

  Flags<DriverFlag> flags;
  flags.Set(DriverFlag::kOutlines, TestFlags(CharFlag::kDrawOutlines));
  flags.Set(DriverFlag::kQuarterOpacity, TestFlags(CharFlag::kDrawQuarterOpacity));
  driver.SetFlags(flags);
  device->Clear();
}

void Doc::Render(RenderDriver& driver, const Matrix34& matrix) {
  ResetBreakPoll();
  root_->SetLocalMatrix(matrix);
  root_->Render(driver, Matrix34());
}

bool Doc::HitTest(RenderDriver& driver, int32_t x, int32_t y) {
  const WorkBudget::Scope budget;
  RenderDevice* const device = driver.GetDevice();
  if (!device || !device->GetTarget().valid) return false;

  std::array<uint32_t, kProbeSize * kProbeSize> pixels{};
  PixelBuffer probe;
  probe.SetSameDepth(pixels.data(), kProbeSize * sizeof(uint32_t), kProbeSize, kProbeSize, 32,
                     sizeof(uint32_t), true);

  const PixelBuffer target = device->GetTarget();
  const IntRect clip = device->GetClipRect();
  const BreakMode breakMode = breakPoll_.GetMode();
  if (device->SetTarget(probe)) {
    ResetBreakPoll(BreakMode::kNever);
    driver.SetHitTest(true, WrapSub(kProbeCentre, x), WrapSub(kProbeCentre, y));
    DrawDocument(driver);
    driver.SetHitTest(false);
    device->SetTarget(target);
    device->SetClip(clip);
    breakPoll_.SetMode(breakMode);
  }
  return driver.GetHitObject() != nullptr;
}

}  // namespace reelpane
