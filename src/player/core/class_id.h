#pragma once

#include "foundation/four_cc.h"

namespace reelpane {

/// What CharObject::GetType answers and CharObject::IsType is asked.
inline constexpr FourCC kAnyClass = 0;
inline constexpr FourCC kInstanceClass = "vist"_cc;
inline constexpr FourCC kButtonClass = "vbut"_cc;
inline constexpr FourCC kEditTextClass = "dtxt"_cc;
inline constexpr FourCC kDocClass = "vdoc"_cc;
inline constexpr FourCC kShapeClass = "vfnt"_cc;  ///< Fonts answer it too.
inline constexpr FourCC kMorphShapeClass = "vmsh"_cc;
inline constexpr FourCC kBitmapClass = "vrst"_cc;
inline constexpr FourCC kStaticTextClass = "vtxt"_cc;
inline constexpr FourCC kSvgRootClass = "srot"_cc;

}  // namespace reelpane
