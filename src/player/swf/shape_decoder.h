#pragma once

#include "player/characters/morph_shape.h"
#include "player/characters/shape.h"
#include "player/swf/shape_records.h"

// Each fills a new shape from the stream, adding every edge to the outline of each style that it touches.

namespace reelpane {

/// Lists of styles, then edges.
void DecodeShape(const DefinitionSource& source, Shape& shape, bool withAlpha);

/// Edges alone, whose fill falls to the base style.
void DecodeGlyph(const DefinitionSource& source, Shape& shape);

/// Lists of styles, the start edges, then the end edges.
void DecodeMorphShape(const DefinitionSource& source, MorphShape& morph);

}  // namespace reelpane
