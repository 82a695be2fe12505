/*
 * Answers a script's property lookup with the element whose id is the name asked for, and fails
 * while there is no id map.
 */
#include "component/svg_dom.h"

#include "framework/reflection/reflected_class.h"
#include "svg/core/svg_node.h"

namespace reelpane {

ClassBinding SvgDOM::Reflect() {
  static const ClassInfoHolder kClass(this, "SvgDOM");
  return kClass.Bind(this);
}

bool SvgDOM::FindProperty(MemberSink& sink, const char* name) {
  SvgNode* node = idMap_ ? idMap_->Find(name) : nullptr;
  if (!node) return false;
  sink.SetOwner(nullptr);
  sink.Accept(&node->Interface());
  return true;
}

}  // namespace reelpane
