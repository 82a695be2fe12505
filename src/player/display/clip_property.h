#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace reelpane {

/// The properties of a clip, with the numbers that byte code gives them. Any other number is allowed.
enum class ClipProperty : int32_t {
  kX,
  kY,
  kXScale,
  kYScale,
  kCurrentFrame,
  kTotalFrames,
  kAlpha,
  kVisible,
  kWidth,
  kHeight,
  kRotation,
  kTarget,
  kFramesLoaded,
  kName,
  kDropTarget,
  kUrl,
  kHighQuality,
  kFocusRect,
  kSoundBufTime,
  kQuality,
  kXMouse,
  kYMouse,

  // These can only be read.
  kParent = 0x0FF00001,
  kRoot = 0x0FF00003,
  kLevel = 0x0FF00004,
};

/// The property called `name`, in any letter case, with or without its leading underscore.
std::optional<ClipProperty> FindClipProperty(std::string_view name, bool requireUnderscore);

/// True for NaN and for magnitudes beyond 1e100, which properties turn into 0.
constexpr bool IsBadNumber(double value) { return !(value >= -1e100 && value <= 1e100); }

/// To two decimals, as coordinates are reported to scripts; 0 for a bad number.
double RoundForScript(double value);

}  // namespace reelpane
