#pragma once

#include <span>

#include "framework/values/variant.h"

// Conversions between numbers, points, rectangles, quaternions, matrices and their text forms. `destination`
// is a constructed value of the built-in type `code`, and is left as it was on failure.

namespace reelpane {

inline constexpr float kDegreesPerRadian = 57.29578f;

/// A single number fills every component; longer values are cut, or filled up with zeros. Integers are
/// truncated and keep their low bits. A point and a quaternion meet as Euler angles in degrees. Text is
/// "%d" or "%f" for each component, with one space between them.
bool ConvertValue(TypedRef source, void* destination, FourCC code);

/// Reads a text form. Booleans are numbers too, and a 'dble' cannot be read. A 'str_' only shows `text`,
/// read-only, so it must not outlive it.
bool ParseText(const char* text, void* destination, FourCC code);

/// True when `text` is exactly so many numbers, with nothing but white space or a sign between them.
bool ParseFloats(const char* text, std::span<float> numbers);

/// Whether `value` is a single number that is zero, and so may stand for a null pointer.
bool IsZeroScalar(TypedRef value);

}  // namespace reelpane
