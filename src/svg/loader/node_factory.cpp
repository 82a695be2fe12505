/*
 * Looks up an element by name in a constant table that gives its class id, a function to create
 * its node and the groups of attributes it accepts. The same class may stand behind several names.
 */
#include "svg/loader/node_factory.h"

#include <algorithm>

#include "svg/animation/animate.h"
#include "svg/core/svg_root.h"
#include "svg/elements/basic_shapes.h"
#include "svg/elements/containers.h"
#include "svg/elements/filters.h"
#include "svg/elements/gradients.h"
#include "svg/elements/image.h"
#include "svg/elements/use.h"

namespace reelpane {
namespace {

using enum SvgAttributeGroup;
using Groups = Flags<SvgAttributeGroup>;

// Both sets are starting points; entries in the table add groups to them where an element takes
// more.
constexpr Groups kUndrawn = {kOwn, kTransform};
constexpr Groups kDrawn = {kOwn, kTransform, kPresentation, kLayout};

template <typename Node>
constexpr SvgElement Element(std::string_view name, Groups groups) {
  // The lambda captures nothing, which lets the table stay constexpr.
  return {name, Node::kClassId, []() -> CountedPtr<SvgNode> { return MakeCounted<Node>(); }, groups};
}

// Containers such as "g" and "mask" take the font group to hand it down to the text inside them,
// but not the text layout group. Since "text" and "tspan" share a class, the class id alone cannot
// tell them apart.
constexpr SvgElement kElements[] = {
    Element<SvgRoot>("svg", kOwn),
    Element<SvgGroup>("g", kDrawn | kFont),
    Element<SvgRect>("rect", kDrawn),
    Element<SvgCircle>("circle", kDrawn),
    Element<SvgEllipse>("ellipse", kDrawn),
    Element<SvgLine>("line", kDrawn),
    Element<SvgPolygon>("polygon", kDrawn),
    Element<SvgPath>("path", kDrawn),
    Element<SvgText>("text", kDrawn | kFont | kTextLayout),
    Element<SvgText>("tspan", kDrawn | kFont | kTextLayout),
    Element<SvgImage>("image", kDrawn),
    Element<SvgLinearGradient>("linearGradient", kUndrawn),
    Element<SvgRadialGradient>("radialGradient", kUndrawn),
    Element<SvgStop>("stop", kUndrawn),
    Element<SvgMask>("mask", kDrawn | kFont),
    Element<SvgFilter>("filter", kUndrawn),
    Element<SvgFeBlend>("feBlend", kUndrawn),
    Element<SvgAnimateFloat>("animate", kOwn),
    Element<SvgAnimateTransform>("animateTransform", kOwn),
    Element<SvgAnimateColor>("animateColor", kOwn),
    Element<SvgUse>("use", {kTransform, kPresentation, kLayout}),
    Element<SvgFrame>("frame", kDrawn | kFont),
    Element<SvgFrameAnchor>("frame-anchor", kUndrawn | kLayout),
};

}  // namespace

const SvgElement* SvgNodeFactory::Find(std::string_view name) {
  // Names are compared exactly, so "lineargradient" finds nothing.
  const auto found = std::ranges::find(kElements, name, &SvgElement::name);
  // Points into the static table, so it stays valid and the caller must not free it.
  return found == std::end(kElements) ? nullptr : found;
}

}  // namespace reelpane
