/*
 * Lets the host read and write the zoom through four-character ids. A table pairs each id with its
 * type, which fixes the size that SetProperty accepts. Settings and converter inputs are stored at
 * once, while changes to the pose, the animation and the limits wait in a locked queue for
 * ApplyQueue, so a read before that returns the old value. A jump or a delta ends a running
 * animation, and an accepted target clears the deltas.
 */
#include <algorithm>

#include "component/zoom/zoom_anim_properties.h"
#include "foundation/numeric.h"
#include "framework/elements/property_buffer.h"
#include "framework/reflection/reflected_class.h"

namespace reelpane {
namespace {

constexpr FourCC kReal = "real"_cc;
constexpr FourCC kBool = "bool"_cc;

/// From this version of the scene description a running animation takes new targets.
constexpr int32_t kRedirectableFrom = 309;

struct ZoomProperty {
  FourCC id;
  FourCC type;
};

// PropertyIdAt exposes this order by index. Too few rows would leave value-initialised entries at
// the end without an error, so kPropertyCount must change together with the table.
constexpr std::array<ZoomProperty, ZoomAnimProperties::kPropertyCount> kProperties{{
    {"PosU"_cc, kReal},     {"PosV"_cc, kReal},     {"Zoom"_cc, kReal},  // Jump there.
    {"TarU"_cc, kReal},     {"TarV"_cc, kReal},     {"TarZ"_cc, kReal},  // The end of an animation,
    {"IncU"_cc, kReal},     {"IncV"_cc, kReal},     {"IncZ"_cc, kReal},  // the same as a distance,
    {"TimT"_cc, kReal},                                                  // and its duration.
    {"DelU"_cc, kReal},     {"DelV"_cc, kReal},     {"DelZ"_cc, kReal},  // A move for the next step,
    {"Del0"_cc, kBool},                                                  // or with this clear for every step.
    {"ScrX"_cc, kReal},     {"ScrY"_cc, kReal},                          // A target in viewport pixels.
    {"ZMin"_cc, kReal},     {"ZMax"_cc, kReal},                          // The limits of the zoom.
    {"Zfit"_cc, "it32"_cc}, {"Irec"_cc, "rect"_cc},                      // How to fit, and into what.
    {"UMin"_cc, kReal},     {"VMin"_cc, kReal},                          // Where zooming out leads.
    {"Init"_cc, kBool},                                                  // Fit again on every change of size.
    {"OveZ"_cc, kReal},                                                  // One over the zoom.
    {"zi_x"_cc, kReal},     {"zi_y"_cc, kReal},  // Write content, read viewport coordinates,
    {"iz_x"_cc, kReal},     {"iz_y"_cc, kReal},  // and the other way,
    {"Norm"_cc, kBool},                          // as fractions when this is set.
    {"Snap"_cc, kBool},                          // Keep the view on the content.
}};

}  // namespace

ClassBinding ZoomAnimProperties::Reflect() {
  static const ClassInfoHolder kClass(this, "ZoomAnimProperties");
  return kClass.Bind(this);
}

FourCC ZoomAnimProperties::PropertyIdAt(uint32_t index) {
  return index < kPropertyCount ? kProperties[index].id : kNoPropertyId;
}

FourCC ZoomAnimProperties::PropertyType(FourCC id) {
  const auto found = std::ranges::find(kProperties, id, &ZoomProperty::id);
  return found == kProperties.end() ? kUnknown : found->type;
}

uint32_t ZoomAnimProperties::PropertySize(FourCC id) {
  const FourCC type = PropertyType(id);
  return type == kUnknown ? kUnknown : TypeFromCode(type)->Size();
}

bool ZoomAnimProperties::GetProperty(FourCC id, void* buffer, uint32_t size) const {
  switch (id) {
    case "Del0"_cc:
      return WriteBuffer(oneShotDeltas_, buffer, size);
    case "Init"_cc:
      return WriteBuffer(init_, buffer, size);
    case "Norm"_cc:
      return WriteBuffer(normalized_, buffer, size);
    case "Snap"_cc:
      return WriteBuffer(snap_, buffer, size);
    case "Zfit"_cc:
      return WriteBuffer(static_cast<int32_t>(fitMode_), buffer, size);
    case "Irec"_cc:
      // An empty rectangle means that none is set, and the read then returns false.
      return !focusRect_.IsEmpty() && WriteBuffer(focusRect_, buffer, size);
    default: {
      const std::optional<float> value = ReadReal(id);
      return value && WriteBuffer(*value, buffer, size);
    }
  }
}

std::optional<float> ZoomAnimProperties::ReadReal(FourCC id) const {
  switch (id) {
    case "PosU"_cc:
      return pose_.u;
    case "PosV"_cc:
      return pose_.v;
    case "Zoom"_cc:
      return pose_.zoom;
    case "TarU"_cc:
      return target_.u;
    case "TarV"_cc:
      return target_.v;
    case "TarZ"_cc:
      return target_.zoom;
    case "IncU"_cc:
      // Reads as a distance in fractions of the content, whereas a write of the same id counts in
      // viewport widths.
      return target_.u - start_.u;
    case "IncV"_cc:
      return target_.v - start_.v;
    case "IncZ"_cc:
      return target_.zoom / start_.zoom;
    case "TimT"_cc:
      return duration_ - startTime_;
    case "DelU"_cc:
      return delta_.u;
    case "DelV"_cc:
      return delta_.v;
    case "DelZ"_cc:
      return delta_.zoom;
    case "ZMin"_cc:
      return minZoom_;
    case "ZMax"_cc:
      return maxZoom_;
    case "UMin"_cc:
      return focusFraction_.x;
    case "VMin"_cc:
      return focusFraction_.y;
    case "OveZ"_cc:
      return pose_.zoom > 0 ? std::optional(1 / pose_.zoom) : std::nullopt;
    case "zi_x"_cc:
      return ContentToViewX();
    case "zi_y"_cc:
      return ContentToViewY();
    case "iz_x"_cc:
      return ViewToContentX();
    case "iz_y"_cc:
      return ViewToContentY();
    default:
      return std::nullopt;
  }
}

float ZoomAnimProperties::ContentToViewX() const {
  // Counts from the viewport's left edge. With content 200 wide, u 0.5, zoom 2 and a viewport of
  // 100, the point 110 gives (110 - 100) * 2 + 50 = 70, or 0.7 when normalized.
  const float x = (contentPoint_.x - content_.Width() * pose_.u) * pose_.zoom + viewport_.Width() * 0.5f;
  return normalized_ ? x / viewport_.Width() : x;
}

float ZoomAnimProperties::ContentToViewY() const {
  const float y = (contentPoint_.y - content_.Height() * pose_.v) * pose_.zoom + viewport_.Height() * 0.5f;
  return normalized_ ? y / viewport_.Height() : y;
}

float ZoomAnimProperties::ViewToContentX() const {
  // The inverse of ContentToViewX: with the same numbers, 70 gives (70 - 50) / 2 + 100 = 110. A
  // fraction is measured from the content's corner, so content_.left is added just to the absolute
  // coordinate.
  const float x = (viewPoint_.x - viewport_.Width() * 0.5f) / pose_.zoom + pose_.u * content_.Width();
  return normalized_ ? x / content_.Width() : x + content_.left;
}

float ZoomAnimProperties::ViewToContentY() const {
  const float y = (viewPoint_.y - viewport_.Height() * 0.5f) / pose_.zoom + pose_.v * content_.Height();
  return normalized_ ? y / content_.Height() : y + content_.top;
}

bool ZoomAnimProperties::SetProperty(FourCC id, const void* buffer, uint32_t size) {
  // The exact size is required because the loads below are not told how long the buffer is.
  if (!buffer || !HasProperty(id) || size != PropertySize(id)) return false;
  if (SetImmediately(id, buffer)) return true;
  // A queued change holds a float, so a bool travels as 0 or 1 and Apply turns it back.
  return Enqueue(id, PropertyType(id) == kBool ? LoadValue<bool>(buffer) : LoadValue<float>(buffer));
}

bool ZoomAnimProperties::SetImmediately(FourCC id, const void* buffer) {
  const auto coordinate = [&](int32_t extent) {
    // With normalized_ set, 0.25 of an extent of 400 becomes 100. The flag and the size at the
    // time of the write count; changing them later does not convert the stored point.
    return LoadValue<float>(buffer) * (normalized_ ? extent : 1);
  };
  // A point of the content is kept as measured from the content's top left corner.
  const auto contentCoordinate = [&](int32_t origin, int32_t extent) {
    // An absolute 80 with the content starting at 50 is kept as 30; a fraction is relative to the
    // corner already.
    return normalized_ ? coordinate(extent) : LoadValue<float>(buffer) - origin;
  };
  switch (id) {
    case "Zfit"_cc:
      fitMode_ = LoadValue<FitMode>(buffer);
      break;
    case "Del0"_cc:
      oneShotDeltas_ = LoadValue<bool>(buffer);
      break;
    case "Norm"_cc:
      normalized_ = LoadValue<bool>(buffer);
      break;
    case "Snap"_cc:
      snap_ = LoadValue<bool>(buffer);
      break;
    case "zi_x"_cc:
      contentPoint_.x = contentCoordinate(content_.left, content_.Width());
      break;
    case "zi_y"_cc:
      contentPoint_.y = contentCoordinate(content_.top, content_.Height());
      break;
    case "iz_x"_cc:
      viewPoint_.x = coordinate(viewport_.Width());
      break;
    case "iz_y"_cc:
      viewPoint_.y = coordinate(viewport_.Height());
      break;
    case "Irec"_cc:
      focusRect_ = LoadValue<FloatRect>(buffer);
      // Snapping would pull the content away from the chosen area, so setting one turns it off. An
      // empty rectangle does not turn it on again.
      if (!focusRect_.IsEmpty()) snap_ = false;
      // The fit itself is left to the next Step that finds both viewport and content with an
      // extent.
      changed_ = refit_ = true;
      break;
    default:
      // Tells SetProperty to queue the value instead.
      return false;
  }
  return true;
}

bool ZoomAnimProperties::Enqueue(FourCC id, float value) {
  const ScopedLock lock(queueLock_);
  return queue_.Append({id, value});
}

bool ZoomAnimProperties::ApplyQueue() {
  // Applying a change can post an event, whose handler may queue more.
  DynArray<Change> changes;
  {
    const ScopedLock lock(queueLock_);
    // Apply then runs on the local list without the lock, and writes that arrive meanwhile wait
    // for the next call.
    changes.Swap(queue_);
  }
  for (const Change& change : changes) Apply(change.id, change.value);
  return !changes.IsEmpty();
}

void ZoomAnimProperties::Apply(FourCC id, float value) {
  switch (id) {
    case "PosU"_cc:
      return JumpTo(&ViewPose::u, value);
    case "PosV"_cc:
      return JumpTo(&ViewPose::v, value);
    case "Zoom"_cc:
      return JumpTo(&ViewPose::zoom, value);
    case "TarU"_cc:
      return AimAt(&ViewPose::u, value);
    case "TarV"_cc:
      return AimAt(&ViewPose::v, value);
    case "TarZ"_cc:
      return AimAt(&ViewPose::zoom, value);
    case "IncU"_cc:
      // A value of 1 moves by one viewport width: with a viewport of 100, content of 400 and zoom
      // 2 it adds 100 / 800 = 0.125 to u. It counts from the present pose, so two writes before
      // the pose moves do not add up.
      return AimAt(&ViewPose::u, pose_.u + value * viewport_.Width() / (content_.Width() * pose_.zoom));
    case "IncV"_cc:
      return AimAt(&ViewPose::v, pose_.v + value * viewport_.Height() / (content_.Height() * pose_.zoom));
    case "IncZ"_cc:
      return AimAtZoomFactor(value);
    case "DelU"_cc:
      return SetDelta(&ViewPose::u, value);
    case "DelV"_cc:
      return SetDelta(&ViewPose::v, value);
    case "DelZ"_cc:
      return SetDelta(&ViewPose::zoom, value);
    case "ZMin"_cc:
      return SetLimit(minZoom_, value);
    case "ZMax"_cc:
      return SetLimit(maxZoom_, value);
    case "UMin"_cc:
    case "VMin"_cc:
      // The drift's end point is derived from these fractions and cached along with the fit zoom,
      // so both have to be computed anew.
      fitZoomCache_ = 0;
      return SetLimit(id == "UMin"_cc ? focusFraction_.x : focusFraction_.y, value);
    case "OveZ"_cc:
      if (value > 0) JumpTo(&ViewPose::zoom, 1 / value);
      return;
    case "ScrX"_cc:
      // Aims the viewport's centre at the content that lies under this pixel now; it takes a
      // duration to get there.
      if (const auto u = ScreenXToU(value, pose_)) AimAt(&ViewPose::u, *u);
      return;
    case "ScrY"_cc:
      if (const auto v = ScreenYToV(value, pose_)) AimAt(&ViewPose::v, *v);
      return;
    case "TimT"_cc:
      // Before version 309 the targets must be applied ahead of the duration, since a positive
      // duration makes AcceptsTargets refuse them.
      if (!AcceptsTargets()) return;
      startTime_ = 0;
      duration_ = value;
      delta_ = kNoPose;
      return;
    case "Init"_cc:
      init_ = TruncToInt(value) != 0;
      // Every write of a true value fits again, even if the flag was set already; clearing it
      // leaves the pose alone.
      if (init_) FitAfresh();
      return;
  }
}

bool ZoomAnimProperties::AcceptsTargets() const { return duration_ <= 0 || version_ >= kRedirectableFrom; }

void ZoomAnimProperties::JumpTo(float ViewPose::*part, float value) {
  changed_ |= value != pose_.*part;
  // ClampPosition reads the direction of the move from previous_, so it has to hold the value from
  // just before the jump.
  previous_.*part = pose_.*part;
  SetIfFinite(pose_.*part, value);
  // The zeros are no real target: with the duration at 0, the next Step replaces them with the
  // pose.
  delta_ = target_ = kNoPose;
  duration_ = 0;
}

void ZoomAnimProperties::AimAt(float ViewPose::*part, float value) {
  if (!AcceptsTargets()) return;
  start_.*part = pose_.*part;
  SetIfFinite(target_.*part, value);
  delta_ = kNoPose;
}

void ZoomAnimProperties::AimAtZoomFactor(float value) {
  if (!AcceptsTargets()) return;
  // A negative value divides, and 0 changes nothing.
  const float factor = value > 0 ? value : value < 0 ? -1 / value : 1;
  // At zoom 1.5, a value of 2 aims at 3, and -4 gives the factor 0.25 and aims at 0.375.
  AimAt(&ViewPose::zoom, factor * pose_.zoom);
  // AimAt renews the start of the zoom alone; zooming out renews that of u and v as well.
  if (factor < 1) start_ = pose_;
}

void ZoomAnimProperties::SetDelta(float ViewPose::*part, float value) {
  // The other parts stay, so a DelU and a DelV written before the same step combine.
  delta_.*part = value;
  target_ = kNoPose;
  duration_ = 0;
}

void ZoomAnimProperties::SetLimit(float& limit, float value) {
  // The focus fractions pass through here too, so a new focus also counts as a visible change.
  changed_ |= value != limit;
  limit = value;
}

}  // namespace reelpane
