#pragma once

#include <cstddef>
#include <cstdint>

// What a drawing may ask for. Limits count work or size, never time.

namespace reelpane {

// Building.

/// Bytes of markup, as they arrive or after unpacking. Every text and list of a drawing is bounded by it.
inline constexpr size_t kMaxSvgBytes = 16 << 20;
/// Elements on the way from the root to a leaf, counting the markup inside a text.
inline constexpr int kMaxSvgDepth = 128;
/// Nodes that one build makes.
inline constexpr int kMaxSvgNodes = 60'000;
/// Points in the outline of one path.
inline constexpr int kMaxSvgPathPoints = 1'000'000;
/// Bytes in a font family, of which every descendant keeps a copy. A longer one is cut.
inline constexpr size_t kMaxSvgFontFamilyLength = 256;
/// Searches of the whole display tree that "attach" attributes cause in one build.
inline constexpr int kMaxSvgAttachSearches = 256;
/// Images and movies that one build downloads.
inline constexpr int kMaxSvgLoads = 512;
/// The loading work that parsing and building count as, so that less is left for what the drawing uses.
inline constexpr int64_t kLoadingPerSvgByte = 16;

// Drawing.

/// The steps through the display tree that updating a node counts as, and giving it a changed gradient.
inline constexpr int64_t kVisitsPerSvgUpdate = 2;
inline constexpr int64_t kVisitsPerSvgGradient = 8;

/// Masks whose content is being drawn at once, each because the content of the one before is masked.
inline constexpr int kMaxSvgMaskDepth = 4;
/// What the device's PaintBudget is charged for each node that is drawn.
/// Masks draw their content once for every use, so nothing else bounds these.
inline constexpr int64_t kPaintWorkPerSvgNode = 200;

}  // namespace reelpane
