#pragma once

#include <cstddef>
#include <cstdint>

// What content may ask of the render device. Limits count work or size, never time.

namespace reelpane {

/// Paint work for each call from the host; see PaintBudget. A unit is about a nanosecond of a current
/// processor, so this is about a second: thousands of screens of solid colour, or millions of small shapes.
inline constexpr int64_t kPaintWorkPerHostCall = 800'000'000;
/// What a shape is charged for looking at one of its styles, and a text for one of its glyphs.
inline constexpr int64_t kPaintWorkPerStyle = 20;

/// Straight edges in one fill or stroke, after its curves are flattened. A larger one is not drawn.
inline constexpr int32_t kMaxPolygonEdges = 2'000'000;

/// Polygons are cut off this many pixels from the origin, which keeps them within 20.12 fixed point.
inline constexpr int32_t kMaxDeviceCoordinate = 1 << 17;

/// Bytes of one text that are laid out; the rest is dropped. Some hundreds of pages.
inline constexpr size_t kMaxTextBytes = 1 << 20;

/// What reading one byte of a text that is being drawn costs of the paint work.
inline constexpr int64_t kPaintWorkPerTextByte = 40;

/// Open font tags, and open paragraphs, that are remembered. Deeper ones take effect, but closing them
/// returns to an outer one.
inline constexpr size_t kMaxMarkupDepth = 32;

/// Fonts that the manager keeps before further requests get the fallback face. Each style of a face is one.
inline constexpr int32_t kMaxFonts = 256;

}  // namespace reelpane
