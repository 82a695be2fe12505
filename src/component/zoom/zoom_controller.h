#pragma once

#include "component/zoom/zoom_anim_properties.h"
#include "framework/elements/element_part.h"

namespace reelpane {

/// The zoom and pan as a part of a view.
using ZoomController = ElementPart<ZoomAnimProperties>;

}  // namespace reelpane
