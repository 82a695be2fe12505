/*
 * Turns the names that scripts use for clip properties into ClipProperty values, and rounds
 * coordinates to what scripts are shown. The search compares names without regard to letter case,
 * row by row, and returns the first match.
 */
#include "player/display/clip_property.h"

#include <cmath>

#include "foundation/text.h"

namespace reelpane {
namespace {

struct PropertyName {
  std::string_view name;
  ClipProperty property;
};

constexpr PropertyName kPropertyNames[] = {
    {"x", ClipProperty::kX},
    {"y", ClipProperty::kY},
    {"root", ClipProperty::kRoot},
    {"parent", ClipProperty::kParent},
    {"alpha", ClipProperty::kAlpha},
    {"currentframe", ClipProperty::kCurrentFrame},
    {"droptarget", ClipProperty::kDropTarget},
    {"focusrect", ClipProperty::kFocusRect},
    {"framesloaded", ClipProperty::kFramesLoaded},
    {"height", ClipProperty::kHeight},
    {"level", ClipProperty::kLevel},
    {"name", ClipProperty::kName},
    {"rotation", ClipProperty::kRotation},
    {"soundbuftime", ClipProperty::kSoundBufTime},
    {"target", ClipProperty::kTarget},
    {"totalframes", ClipProperty::kTotalFrames},
    {"url", ClipProperty::kUrl},
    {"visible", ClipProperty::kVisible},
    {"width", ClipProperty::kWidth},
    {"xmouse", ClipProperty::kXMouse},
    {"xscale", ClipProperty::kXScale},
    {"ymouse", ClipProperty::kYMouse},
    {"yscale", ClipProperty::kYScale},
};

}  // namespace

std::optional<ClipProperty> FindClipProperty(std::string_view name, bool requireUnderscore) {
  // At most one underscore comes off: "_X" finds kX, while "__x" leaves "_x", which no row holds.
  if (name.starts_with('_')) {
    name.remove_prefix(1);
  } else if (requireUnderscore) {
    return std::nullopt;
  }
  for (const PropertyName& row : kPropertyNames) {
    if (EqualsNoCase(row.name, name)) return row.property;
  }
  return std::nullopt;
}

// Halves go up, also below zero: 0.125 gives 13 hundredths, and -0.125 gives -12 rather than -13.
// NaN is turned into 0 before the arithmetic.
double RoundForScript(double value) { return IsBadNumber(value) ? 0 : std::floor(value * 100 + 0.5) * 0.01; }

}  // namespace reelpane
