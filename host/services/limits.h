#pragma once

#include <cstddef>
#include <cstdint>

// What the host's own services grant to content. The component has its limits too.

namespace reelpane::host {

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
