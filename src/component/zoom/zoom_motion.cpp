/*
 * Moves and limits the pose frame by frame and fits the content into the viewport. Step applies
 * the deltas, advances an animation or else lets start and target follow the pose, refits if that
 * is due, clamps once no animation runs, and compares the pose with that of the last step. New
 * content or a new viewport leads to a fit, or to a pan when the service mode changed. A
 * fitZoomCache_ of 0 means stale, so code that alters either size must reset it before the next
 * clamp.
 */
#include <algorithm>
#include <bit>
#include <cmath>

#include "component/zoom/zoom_anim_properties.h"

namespace reelpane {
namespace {

/// An animation no longer than this is over.
constexpr float kNoDuration = 0.000001f;

/// How far the clamp may move the position before it counts as having hit that side.
constexpr float kPanTolerance = 0.0001f;

/// From this version of the scene description, leaving the service mode keeps the zoom and the position.
constexpr int32_t kServiceModeKeepsPoseFrom = 313;

bool IsUsableZoom(float zoom) { return zoom > 0 && std::isfinite(zoom); }

bool AreNearlyEqual(float a, float b) {
  constexpr int64_t kLastPlaces = 5;
  // Neighbouring positive floats have bit patterns that differ by 1, so this allows five
  // representable steps. Subtracting in 64 bits cannot overflow.
  return std::abs(int64_t{std::bit_cast<int32_t>(a)} - std::bit_cast<int32_t>(b)) <= kLastPlaces;
}

float Between(float from, float to, float share) { return from + (to - from) * share; }

Point2 CentreOf(const IntRect& rect) { return CentreOf(ToFloatRect(rect)); }

}  // namespace

void ZoomAnimProperties::SetIfFinite(float& field, float value) {
  if (std::isfinite(value)) field = value;
}

void ZoomAnimProperties::Step(float time) {
  ApplyDeltas();
  if (duration_ > 0) {
    Animate(time);
  } else {
    // A later target for one part thus leaves the other parts where they are. It also drops a
    // target that came without a duration, so both must be applied before the same step.
    start_ = target_ = pose_;
  }
  if (refit_ && !viewport_.IsEmpty() && !content_.IsEmpty()) {
    // Cleared first, because Fit calls Step again and would otherwise recurse without end.
    refit_ = false;
    FitKeepingZoom();
  }
  // During an animation Animate clamps the target instead. Its last step sets the duration to 0,
  // so the final pose is clamped here and the button events go out in that same step.
  if (duration_ <= kNoDuration) Clamp(pose_, Events::kPosted);
  changed_ |= pose_ != previous_;
  previous_ = pose_;
}

void ZoomAnimProperties::ApplyDeltas() {
  PanBy({delta_.u, delta_.v});
  // The sign picks the operation: 2 doubles the zoom, -2 halves it and 0 leaves it alone.
  if (delta_.zoom > 0) SetIfFinite(pose_.zoom, pose_.zoom * delta_.zoom);
  if (delta_.zoom < 0) SetIfFinite(pose_.zoom, pose_.zoom / -delta_.zoom);
  if (oneShotDeltas_) delta_ = kNoPose;
}

// Turns viewport pixels into fractions of the content: with content 400 wide at zoom 2, 80 pixels
// move u by 80 / 800 = 0.1. Empty content divides by zero, and the position then stays as it is.
void ZoomAnimProperties::PanBy(Point2 pixels) {
  SetIfFinite(pose_.u, pose_.u + pixels.x / (content_.Width() * pose_.zoom));
  SetIfFinite(pose_.v, pose_.v + pixels.y / (content_.Height() * pose_.zoom));
}

void ZoomAnimProperties::Animate(float time) {
  // When a limit cuts the zoom short, the pan goes only as far as the zoom does.
  const float wantedZoom = target_.zoom;
  Clamp(target_, Events::kSilent);
  if (target_.zoom != wantedZoom) {
    // From zoom 1 towards 4 with a limit of 2, a third of the way is reached, so u and v cover a
    // third of theirs. The shortened target is kept, and while target and limits stay the same,
    // later steps do not shorten it again.
    const float reached = (target_.zoom - start_.zoom) / (wantedZoom - start_.zoom);
    SetIfFinite(target_.u, Between(start_.u, target_.u, reached));
    SetIfFinite(target_.v, Between(start_.v, target_.v, reached));
  }

  if (startTime_ == 0) startTime_ = time;
  float share = (time - startTime_) / duration_;
  // Eases in and out: a quarter of the time gives 0.0625 * 2.5, about 0.16 of the way, and half
  // the time gives half.
  share = std::clamp(share * share * (3 - 2 * share), 0.0f, 1.0f);
  if (startTime_ + duration_ <= time) {
    duration_ = 0;
    share = 1;
  }
  // At a share of 0.5, u and v stand midway, while a zoom from 1 to 4 stands at 4 / 2.5 = 1.6,
  // whose inverse 0.625 is midway between 1 and 0.25.
  SetIfFinite(pose_.u, Between(start_.u, target_.u, share));
  SetIfFinite(pose_.v, Between(start_.v, target_.v, share));
  // It is the visible extent, one over the zoom, that changes evenly.
  SetIfFinite(pose_.zoom, start_.zoom * target_.zoom / Between(target_.zoom, start_.zoom, share));
}

void ZoomAnimProperties::Clamp(ViewPose& pose, Events events) {
  if (events == Events::kPosted && IsUsableZoom(pose.zoom)) {
    SetButton(Button::kOut, pose.zoom > minZoom_);
    SetButton(Button::kIn, pose.zoom < maxZoom_);
  }
  if (minZoom_ > 0 && pose.zoom < minZoom_) SetIfFinite(pose.zoom, minZoom_);
  if (maxZoom_ > 0 && pose.zoom > maxZoom_) pose.zoom = maxZoom_;
  // Without snapping the position is free, and the pan buttons keep their last state.
  if (!snap_) return;

  CacheFitZoom();
  PanStates canPan{};
  if (IsBelowFit(pose.zoom)) {
    // The share runs from 0 at the fit to -1 at minZoom_. Moving u and v away from the focus
    // carries the content's centre towards it on the screen. With a fit of 1 and both limit and
    // zoom at 0.5, the share is -0.25 / 0.25 = -1, so a focus of 0.7 makes u 0.3.
    const float share = (pose.zoom - fitZoomCache_) * minZoom_ / ((fitZoomCache_ - minZoom_) * pose.zoom);
    SetIfFinite(pose.u, Between(0.5f, zoomOutFocus_.x, share));
    SetIfFinite(pose.v, Between(0.5f, zoomOutFocus_.y, share));
  } else {
    canPan = ClampPosition(pose);
  }
  if (events == Events::kSilent) return;
  SetButton(Button::kPanLeft, canPan.left);
  SetButton(Button::kPanRight, canPan.right);
  SetButton(Button::kPanTop, canPan.top);
  SetButton(Button::kPanBottom, canPan.bottom);
}

void ZoomAnimProperties::CacheFitZoom() {
  if (fitZoomCache_ != 0 || !(minZoom_ > 0)) return;
  SetIfFinite(fitZoomCache_, FitZoom(FitMode::kInside, viewport_));
  // u and v keep their default of 0.5, so the focus is looked up as it lies over the centred
  // content at the smallest zoom.
  const ViewPose farthest{.zoom = minZoom_};
  const Point2 focus{viewport_.Width() * focusFraction_.x, viewport_.Height() * focusFraction_.y};
  if (const auto u = ScreenXToU(focus.x, farthest)) SetIfFinite(zoomOutFocus_.x, *u);
  if (const auto v = ScreenYToV(focus.y, farthest)) SetIfFinite(zoomOutFocus_.y, *v);
}

bool ZoomAnimProperties::IsBelowFit(float zoom) const {
  // A limit equal to the fit would make Clamp divide by zero, so that case does not count as
  // below.
  return zoom <= fitZoomCache_ && minZoom_ > 0 && !AreNearlyEqual(minZoom_, fitZoomCache_);
}

ZoomAnimProperties::PanStates ZoomAnimProperties::ClampPosition(ViewPose& pose) const {
  const ViewPose wanted = pose;
  const Point2 centre =
      CentreOf(FitViewToContent(ToFloatRect(viewport_), ToFloatRect(content_), pose, true).content);
  // On an axis where the content is smaller than the view, the visible part is the whole content,
  // so the position becomes 0.5.
  SetIfFinite(pose.u, (centre.x - content_.left) / content_.Width());
  SetIfFinite(pose.v, (centre.y - content_.top) / content_.Height());

  // A side closes when the position was pushed back from it, and opens when the view moves away from it.
  return {
      .left = (IsPossible(Button::kPanLeft) || pose.u > previous_.u) && pose.u <= wanted.u + kPanTolerance,
      .right = (IsPossible(Button::kPanRight) || pose.u < previous_.u) && pose.u >= wanted.u - kPanTolerance,
      .top = (IsPossible(Button::kPanTop) || pose.v > previous_.v) && pose.v <= wanted.v + kPanTolerance,
      .bottom =
          (IsPossible(Button::kPanBottom) || pose.v < previous_.v) && pose.v >= wanted.v - kPanTolerance,
  };
}

float ZoomAnimProperties::FitZoom(FitMode mode, const IntRect& viewport) const {
  const float across = static_cast<float>(viewport.Width()) / content_.Width();
  const float down = static_cast<float>(viewport.Height()) / content_.Height();
  // A viewport of 200 by 100 and content of 100 by 100 give 1 for kInside, where all of it is
  // seen, and 2 for filling.
  return (mode == FitMode::kInside ? across < down : across > down) ? across : down;
}

FloatRect ZoomAnimProperties::FitArea() const {
  const FloatRect viewport = ToFloatRect(viewport_);
  if (focusRect_.IsEmpty() || viewport.IsEmpty()) return viewport;
  if (!normalized_) return focusRect_;
  return {Between(viewport.left, viewport.right, focusRect_.left),
          Between(viewport.top, viewport.bottom, focusRect_.top),
          Between(viewport.left, viewport.right, focusRect_.right),
          Between(viewport.top, viewport.bottom, focusRect_.bottom)};
}

void ZoomAnimProperties::Fit() {
  if (fitMode_ == FitMode::kNone) return;
  const ViewPose before = pose_;
  const FloatRect area = FitArea();
  pose_ = {.zoom = FitZoom(fitMode_, area == ToFloatRect(viewport_) ? viewport_ : Round(area))};
  // The new pose has the content's centre in the middle of the viewport; this pan takes it to the
  // middle of the area.
  PanBy(CentreOf(viewport_) - CentreOf(area));

  if (IsUsableZoom(pose_.zoom)) {
    // The first usable fit becomes the lower limit. FitAfresh zeroes the limit to have it taken
    // anew.
    if (!IsUsableZoom(minZoom_)) minZoom_ = pose_.zoom;
    Clamp(pose_, Events::kSilent);
    Step(0);
  } else {
    pose_.zoom = before.zoom;
  }
  changed_ |= pose_ != before;
}

void ZoomAnimProperties::FitKeepingZoom() {
  // Exactly 1 stands for a zoom that nobody has chosen yet.
  const float zoom = pose_.zoom;
  Fit();
  if (zoom != 1) pose_.zoom = zoom;
}

void ZoomAnimProperties::FitAfresh() {
  fitZoomCache_ = minZoom_ = 0;
  // If Fit finds no usable zoom because a rectangle is still empty, this makes a later Step try
  // again.
  refit_ = true;
  Fit();
}

void ZoomAnimProperties::SetContentRect(const IntRect& content) {
  if (content == content_) return;
  content_ = content;
  fitZoomCache_ = 0;
  if (init_) FitAfresh();
}

void ZoomAnimProperties::SetViewport(const IntRect& viewport) {
  if (viewport.IsEmpty() || viewport == viewport_) return;
  changed_ = true;
  if (init_) {
    viewport_ = viewport;
    FitAfresh();
  } else if (serviceModeChanged_) {
    FollowServiceMode(viewport);
  } else if (viewport.Width() != viewport_.Width() || viewport.Height() != viewport_.Height()) {
    viewport_ = viewport;
    fitZoomCache_ = 0;
    refit_ = true;
    FitKeepingZoom();
  }
  serviceModeChanged_ = false;
}

// In a service mode the viewport is larger than the view, whose own place is the service rectangle. The
// content stays where it is on the screen when the mode begins and when it ends.
void ZoomAnimProperties::FollowServiceMode(const IntRect& viewport) {
  const Point2 place = CentreOf(serviceRect_);
  const IntRect old = std::exchange(viewport_, viewport);
  fitZoomCache_ = 0;
  if (serviceMode_ != 0) {
    focusFraction_ = {place.x / viewport.Width(), place.y / viewport.Height()};
    if (minZoom_ > 0) SetIfFinite(minZoom_, FitZoom(fitMode_, old));
    Step(0);
    // Takes what is at the centre of the large viewport to the centre of the service rectangle. On
    // leaving the mode, the pan below goes the opposite way.
    PanBy(CentreOf(viewport) - place);
    return;
  }
  focusFraction_ = {0.5f, 0.5f};
  if (version_ < kServiceModeKeepsPoseFrom) return FitAfresh();
  PanBy(place - CentreOf(old));
  if (minZoom_ > 0) SetIfFinite(minZoom_, FitZoom(fitMode_, viewport));
}

Point2 ZoomAnimProperties::ScreenToContent(Point2 point, ViewPose pose) const {
  const VisiblePart seen = FitViewToContent(ToFloatRect(viewport_), ToFloatRect(content_), pose, false);
  // A point outside the visible part is extrapolated, since MapBetween does not clamp.
  const FloatRect mapped = MapBetween(seen.viewport, seen.content, {point.x, point.y, point.x, point.y});
  return {mapped.left, mapped.top};
}

std::optional<float> ZoomAnimProperties::ScreenXToU(float x, ViewPose pose) const {
  if (viewport_.Width() <= 0) return std::nullopt;
  return (ScreenToContent({x, CentreOf(viewport_).y}, pose).x - content_.left) / content_.Width();
}

std::optional<float> ZoomAnimProperties::ScreenYToV(float y, ViewPose pose) const {
  if (viewport_.Height() <= 0) return std::nullopt;
  return (ScreenToContent({CentreOf(viewport_).x, y}, pose).y - content_.top) / content_.Height();
}

IntRect ZoomAnimProperties::ContentScreenRect() const {
  const FloatRect viewport = ToFloatRect(viewport_);
  const FloatRect content = ToFloatRect(content_);
  // The result may reach beyond the viewport: a view of 50..100 on content 0..200 in 100 pixels
  // puts the content at about -100..300.
  FloatRect onScreen = MapBetween(ComputeViewRect(viewport, content, pose_), viewport, content);
  // On a large surface the rounding errors exceed the mapping's own bias, and would move the picture a pixel.
  constexpr float kRoundingError = 1.0f / 256;
  // Left and top are floored by RoundOut, so 9.999 would become 9 and with the shift becomes 10.
  // Right and bottom are rounded up, where a shift could add a pixel.
  onScreen.left += kRoundingError;
  onScreen.top += kRoundingError;
  return RoundOut(onScreen);
}

}  // namespace reelpane
