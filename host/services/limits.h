#pragma once

#include <cstddef>
#include <cstdint>

// What the host's own services grant to content. The component has its limits too.

namespace reelpane::host {

/// The pixels of the largest surface. Beside the content, the component may keep surfaces of the same
/// size for a layer cache and for the mask and content of a masked layer, 12 bytes a pixel in all: at
/// this size they take 384 MiB of the 640 MiB that it may allocate. The host's own picture, and its copy
/// for a PNG file, take 224 MiB more, and the process stays below 1 GiB.
inline constexpr int64_t kMaxSurfacePixels = int64_t{1} << 25;
/// The longest side of a surface.
inline constexpr int32_t kMaxSurfaceSide = 16384;

/// Downloads that may be under way at once; a further one does not open.
inline constexpr size_t kMaxOpenStreams = 1024;
/// A download with a longer URL does not open.
inline constexpr size_t kMaxUrlLength = 16 << 10;
/// The largest piece that a stream delivers, and the size of its pieces unless another is chosen.
inline constexpr uint32_t kMaxPieceSize = 16 << 20;
/// Larger files are not delivered.
inline constexpr uint64_t kMaxFileSize = 256 << 20;
/// Once this much has been delivered in one frame, the remaining streams wait for the next.
inline constexpr uint64_t kMaxBytesPerFrame = 256 << 20;

/// Elements nested deeper are left out of a parsed document.
inline constexpr size_t kMaxXmlDepth = 1024;
/// Deeper still, the parser's own record of open elements grows too large, and the text is refused.
inline constexpr size_t kMaxXmlOpenElements = 1 << 20;
/// The memory of one parsed document, with its entities expanded; a larger one is refused.
inline constexpr size_t kMaxXmlBytes = 256 << 20;
/// What entities may add to a text.
inline constexpr size_t kMaxXmlExpansion = 16 << 20;
/// Entities and attributes that one document may declare. Entities nest no deeper than their number,
/// and every element costs as much as it has declared attributes.
inline constexpr size_t kMaxXmlDeclarations = 512;

}  // namespace reelpane::host
