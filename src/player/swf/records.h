#pragma once

#include "foundation/matrix34.h"
#include "player/render/color_transform.h"
#include "player/swf/swf_stream.h"

// The small records that many tags share.

namespace reelpane {

/// The translation is in twips.
Matrix34 ReadMatrix(SwfStream& stream);

/// The terms stay as the file gives them, so a multiplier of 256 is not the identity.
ColorTransform ReadColorTransform(SwfStream& stream, bool withAlpha);

/// As 0xAARRGGBB; opaque when no alpha is stored.
uint32_t ReadColor(SwfStream& stream, bool withAlpha);

}  // namespace reelpane
