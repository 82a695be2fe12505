#include "svg/core/svg_root.h"

#include "svg/core/attribute_rows.h"

namespace reelpane {

const SvgClass& SvgRoot::Class() const {
  using namespace svg_rows;
  static constexpr SvgAttribute kAttributes[] = {
      Field<Length, &SvgRoot::width_>("width"),
      Field<Length, &SvgRoot::height_>("height"),
  };
  static const SvgClass kClass{kClassId, "CQX_SvgRoot", &SvgNode::Class(), kAttributes};
  return kClass;
}

bool SvgRoot::AnimateTo(double time) {
  SvgNode::AnimateTo(time);
  if (isNested_) return true;
  InheritAll();
  UpdateNode();
  SvgRepaintPass pass;
  PostRepaints(pass);
  if (pass.hasMaskChanged) {
    for (SvgNode* node : pass.maskedNodes) node->Repaint();
  }
  return true;
}

}  // namespace reelpane
