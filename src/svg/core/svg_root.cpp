/*
 * Reads the size of the drawing and runs the time step of the whole tree. AnimateTo lets the nodes
 * animate, then inherits, updates and posts repaints, in that order, since later passes use what
 * earlier ones leave.
 */
#include "svg/core/svg_root.h"

#include "svg/core/attribute_rows.h"

namespace reelpane {

std::optional<SvgRoot::Side> SvgRoot::Side::Parse(TextView text) {
  const std::optional<float> length = SvgSyntax::ParseLength(text);
  if (!length) return std::nullopt;
  return Side{*length, text.find('%') != std::string_view::npos};
}

std::string SvgRoot::Side::Format(Side side) { return SvgFormat::FormatNumber(side.length); }

const SvgClass& SvgRoot::Class() const {
  using namespace svg_rows;
  using SideSyntax = Syntax<Side::Parse, Side::Format>;
  static constexpr SvgAttribute kAttributes[] = {
      Field<SideSyntax, &SvgRoot::width_>("width"),
      Field<SideSyntax, &SvgRoot::height_>("height"),
  };
  static const SvgClass kClass{kClassId, "CQX_SvgRoot", &SvgNode::Class(), kAttributes};
  return kClass;
}

bool SvgRoot::AnimateTo(double time) {
  SvgNode::AnimateTo(time);
  // The passes of the outer root reach a nested one as an ordinary child.
  if (isNested_) return true;
  InheritAll();
  UpdateNode();
  SvgRepaintPass pass;
  PostRepaints(pass);
  if (pass.hasMaskChanged) {
    // Waits until the whole tree is visited, since a mask may follow its users in the document.
    // One changed mask repaints all the noted nodes.
    for (SvgNode* node : pass.maskedNodes) node->Repaint();
  }
  return true;
}

}  // namespace reelpane
