#include <algorithm>

#include "foundation/limit_report.h"
#include "player/core/limits.h"
#include "player/render/clip_layer.h"
#include "player/render/render_driver.h"

namespace reelpane {

DriverState RenderDriver::GetState() const {
  if (hitTesting_) return DriverState::kHitTest;
  if (clipStack_.empty()) return DriverState::kDirect;
  if (InnermostLayer().HasContent()) return DriverState::kMaskedContent;
  return clipStack_.back().luminance ? DriverState::kLuminanceMask : DriverState::kMask;
}

void RenderDriver::BeginClip(int32_t clipDepth, int32_t depth, const IntRect& screenRect,
                             const DisplayInstance* owner) {
  if (!CanClip()) return;
  while (IsInnermostOwner(owner) && depth > clipStack_.back().clipDepth) CloseLayer();

  // The content begins with the first sibling above the mask; the mask's own children are part of it.
  if (!clipStack_.empty() &&
      (InnermostLayer().HasContent() || (IsInnermostOwner(owner) && depth > clipStack_.back().maskDepth))) {
    AddContent(screenRect);
  }
  if (clipDepth >= 1) OpenLayer({.owner = owner, .maskDepth = depth, .clipDepth = clipDepth}, screenRect);
}

void RenderDriver::EndClip(const DisplayInstance* owner) {
  while (CanClip() && IsInnermostOwner(owner)) CloseLayer();
}

void RenderDriver::EndAllClips() {
  while (CanClip() && !clipStack_.empty()) CloseLayer();
}

void RenderDriver::SetMaskPhase(MaskPhase phase, const IntRect* rect) {
  if (!CanClip()) return;
  const IntRect area = rect ? *rect : device_->GetBounds();
  if (phase == MaskPhase::kMask) return OpenLayer({.luminance = true}, area);

  const auto isLuminance = [](const ClipRecord& record) { return record.luminance; };
  if (std::none_of(clipStack_.rbegin(), clipStack_.rend(), isLuminance)) return;
  while (!clipStack_.back().luminance) CloseLayer();
  if (phase == MaskPhase::kContent) AddContent(area);
  if (phase == MaskPhase::kEnd) CloseLayer();
}

void RenderDriver::OpenLayer(const ClipRecord& record, const IntRect& maskRect) {
  clipStack_.push_back(record);
  const size_t count = clipStack_.size();
  const int64_t bytes = ClipLayer::SurfaceBytes(device_->GetTarget()) * static_cast<int64_t>(count);
  // The outermost layer is always allowed, since only the host decides how large the target is.
  const bool allowed = count == 1 || (count <= kMaxClipLayers && bytes <= kMaxClipLayerBytes);
  if (!allowed) ReportLimit("mask nesting");

  if (layers_.size() < count) layers_.push_back(std::make_unique<ClipLayer>());
  InnermostLayer().BeginMask(*device_, maskRect, allowed);
  targetBase_ = device_->GetTarget().base;
}

void RenderDriver::AddContent(const IntRect& rect) {
  InnermostLayer().AddContent(*device_, rect);
  targetBase_ = device_->GetTarget().base;
}

void RenderDriver::CloseLayer() {
  InnermostLayer().End(
      *device_, clipStack_.back().luminance ? ClipLayer::Weight::kLuminance : ClipLayer::Weight::kAlpha);
  clipStack_.pop_back();
  targetBase_ = device_->GetTarget().base;
}

}  // namespace reelpane
