#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/limits.h"

// What content may ask of the render device. Limits count work or size, never time.

namespace reelpane {

/// Paint work for each call from the host; see PaintBudget. A unit is about a nanosecond of a current
/// processor, so this is about a second: thousands of screens of solid colour, or millions of small shapes.
inline constexpr int64_t kPaintWorkPerHostCall = 800'000'000 / kWorkDivisor;
/// What a shape is charged for looking at one of its styles, and a text for one of its glyphs.
inline constexpr int64_t kPaintWorkPerStyle = 20;

/// Straight edges in one fill or stroke, after its curves are flattened. A larger one is not drawn.
inline constexpr int32_t kMaxPolygonEdges = 2'000'000;

/// Polygons are cut off this many pixels from the origin, which keeps them within 20.12 fixed point.
inline constexpr int32_t kMaxDeviceCoordinate = 1 << 17;

/// Bytes of one text that are laid out; the rest is dropped. Some hundreds of pages.
inline constexpr size_t kMaxTextBytes = 1 << 20;

/// Work on measuring texts for each call from the host, in the units of paint work: a few of the longest.
inline constexpr int64_t kMeasuringWorkPerHostCall = 250'000'000 / kWorkDivisor;
/// What a text is charged, drawn or measured: once, for each byte whenever it is read, and for each font
/// that its tags ask the manager for.
inline constexpr int64_t kPaintWorkPerText = 1'500;
inline constexpr int64_t kPaintWorkPerTextByte = 40;
inline constexpr int64_t kPaintWorkPerFontRequest = 1'500;

/// Open font tags, and open paragraphs, that are remembered: the outermost and the latest ones.
inline constexpr size_t kMaxMarkupDepth = 32;

/// Fonts that the manager keeps before further requests get the fallback face. Each style of a face is one.
inline constexpr int32_t kMaxFonts = 256;

/// Glyphs with codes above 255 that all fonts together keep from installed faces. Further characters have
/// no glyph.
inline constexpr int32_t kMaxWideGlyphs = 1 << 16;

}  // namespace reelpane
