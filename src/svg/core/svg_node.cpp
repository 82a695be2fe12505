#include "svg/core/svg_node.h"

#include "player/doc/doc.h"
#include "svg/core/attribute_rows.h"

namespace reelpane {

const SvgClass& SvgNode::Class() const {
  using namespace svg_rows;
  static constexpr SvgAttribute kAttributes[] = {
      {"id", [](SvgNode& node) { return std::optional(node.id_); }, [](SvgNode&, TextView) { return false; },
       SvgAttributeGroup::kReflectedOnly},
      Accessor<Transform, &SvgNode::baseTransform_, &SvgNode::SetBaseTransform>("transform")
          .In(SvgAttributeGroup::kTransform),
  };
  static const SvgClass kClass{kClassId, "CQX_SvgNode", nullptr, kAttributes, AddMembers};
  return kClass;
}

bool SvgNode::IsType(FourCC id) const {
  for (const SvgClass* level = &Class(); level; level = level->base) {
    if (level->id == id) return true;
  }
  return id == kInstanceClass || id == kAnyClass;
}

const SvgAttribute* SvgNode::FindAttribute(std::string_view name) const {
  for (const SvgClass* level = &Class(); level; level = level->base) {
    for (const SvgAttribute& attribute : level->attributes) {
      if (attribute.name == name) return &attribute;
    }
  }
  return nullptr;
}

bool SvgNode::SetAttribute(const SvgAttribute& attribute, TextView text) {
  if (!attribute.set(*this, text)) return false;
  StopInheriting(attribute.inherited);
  return true;
}

bool SvgNode::TakeChange(SvgChange change) {
  const bool wasNoted = changes_.Has(change);
  changes_.Clear(change);
  return wasNoted;
}

bool SvgNode::SetIdText(std::string_view id) {
  if (id.empty() || !id_.empty()) return false;
  id_ = id;
  if (idMap_) idMap_->Register(*this);
  return true;
}

void SvgNode::SetBaseTransform(const Matrix34& transform) {
  if (transform == baseTransform_) return;
  baseTransform_ = transform;
  NoteChange(SvgChange::kTransformChanged);
  SetLocalMatrix(transform);
}

bool SvgNode::AnimateTo(double time) {
  currentTransform_ = baseTransform_;
  return DisplayInstance::UpdateDirtyRect(time);
}

void SvgNode::InheritAll() {
  InheritFromParent();
  ForEachChild([](SvgNode& child) { child.InheritAll(); });
}

void SvgNode::UpdateNode() {
  if (!IsHidden()) ForEachChild([](SvgNode& child) { child.UpdateNode(); });
}

void SvgNode::PostRepaints(SvgRepaintPass& pass) {
  const bool isMoved =
      pass.isInMovedNode || HasChange({SvgChange::kGeometryChanged, SvgChange::kTransformChanged});
  const bool isChanged = isMoved || (HasChange(SvgChange::kRepaintPending) && IsDrawable());
  changes_.Clear(kVisibleChanges);
  if (pass.isInMask) {
    pass.hasMaskChanged |= isChanged;
  } else if (isChanged) {
    Repaint();
  } else {
    paintedRect_ = CurrentRect();
  }
  if (IsHidden() && !isMoved) return;
  const bool wasInMovedNode = std::exchange(pass.isInMovedNode, isMoved);
  ForEachChild([&pass](SvgNode& child) { child.PostRepaints(pass); });
  pass.isInMovedNode = wasInMovedNode;
}

void SvgNode::Repaint() {
  Doc* doc = GetOwningDoc();
  if (!doc) return;
  doc->InvalidateRect(paintedRect_);
  paintedRect_ = CurrentRect();
  doc->InvalidateRect(paintedRect_);
}

IntRect SvgNode::CurrentRect() { return ComputeScreenRect() ? GetScreenRect() : IntRect(); }

void SvgNode::NotePainted() {
  if (!HasChange(kVisibleChanges)) paintedRect_ = CurrentRect();
}

}  // namespace reelpane
