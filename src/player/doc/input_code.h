#pragma once

#include <cstdint>

namespace reelpane {

/// What Doc::HandleInput is told. For the pointer, x and y are pixels of the surface. For keys, x is the
/// character and y the virtual key, or 0 to derive it from the character.
enum class InputCode : int32_t {
  kPointerMoved = 1,
  kPointerPressed,
  kPointerReleased,
  kPointerEntered,
  kPointerLeft,  ///< The pointer is ignored from here on until it enters.
  kPointerOther,
  kKeyDown,
  kKeyUp,
  kHasNextTabStop,  ///< Asks for one after the focus; before it when x is -1.
  kHasAnyTabStop,
  kTabToFirst,
  kTabAway,
  kTabToIndex,  ///< To stop number x, counted from 0; to the last when x is -1.
  kDropFocus,
};

/// What Doc::HandleInput answers. All but kNo mean that the input was taken.
enum class InputResult : int32_t {
  kNo = 0,
  kYes = 1,
  kHandled = -1,
  kTabbedToFirst = -2,
  kTabbedToIndex = -4,
  kFocusDropped = -5,
};

}  // namespace reelpane
