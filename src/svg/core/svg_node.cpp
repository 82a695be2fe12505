/*
 * Holds what all elements share: attribute lookup along the class chain, noted changes and the
 * passes of a time step. Setters store a value and set bits in changes_; the passes use them up.
 * UpdateNode must run before PostRepaints, which reads the overhangs and matrices it leaves,
 * compares with where the node was last and clears the visible changes.
 */
#include "svg/core/svg_node.h"

#include <algorithm>
#include <cmath>

#include "foundation/numeric.h"
#include "player/doc/doc.h"
#include "svg/core/attribute_rows.h"

namespace reelpane {
namespace {

/// The most by which `matrix` widens a margin around a box.
float Magnification(const Matrix34& matrix) {
  // Adds up what both input axes contribute to each output axis and takes the larger sum. A turn
  // by 45 degrees gives 0.707 + 0.707, so a margin of 10 becomes about 14.1.
  const Point3 x = matrix.Row(0), y = matrix.Row(1);
  return std::max(std::abs(x.x) + std::abs(y.x), std::abs(x.y) + std::abs(y.y));
}

}  // namespace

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
  // A text that does not parse leaves the attribute inherited.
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
  // The map must be set before the id, as SetIdMap does not enter the node. With a duplicate id
  // this node keeps its text, but the map goes on finding the other one.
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
  // Without this reset, MultiplyCurrentTransform would pile up from one time step to the next.
  currentTransform_ = baseTransform_;
  isPaintAnimated_ = false;
  return DisplayInstance::UpdateDirtyRect(time);
}

void SvgNode::InheritAll() {
  InheritFromParent();
  ForEachChild([](SvgNode& child) { child.InheritAll(); });
}

void SvgNode::UpdateNode() {
  if (IsHidden()) return;
  overhang_ = GetOverhang();
  ForEachChild([this](SvgNode& child) {
    child.UpdateNode();
    // The child is updated first because its overhang and matrix are read here. An overhang of 3
    // in a child scaled by 2 counts as 6 in this node.
    overhang_ = std::max(overhang_, child.overhang_ * Magnification(child.GetMatrix()));
  });
}

void SvgNode::PostRepaints(SvgRepaintPass& pass) {
  // Children of a moved node count as moved too, although they noted nothing themselves.
  const bool isMoved =
      pass.isInMovedNode || HasChange({SvgChange::kGeometryChanged, SvgChange::kTransformChanged});
  const bool isChanged = isMoved || (HasChange(SvgChange::kRepaintPending) && IsDrawable());
  changes_.Clear(kVisibleChanges);
  if (pass.isInMask) {
    // Nodes in a mask are not repainted where they stand; they report the change, and SvgRoot
    // repaints the nodes that use masks.
    pass.hasMaskChanged |= isChanged;
  } else if (isChanged) {
    Repaint();
  } else {
    paintedRect_ = CurrentRect();
  }
  if (IsHidden() && !isMoved) return;
  // Holds for the children only. Restoring it keeps the next sibling from being taken as moved.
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

IntRect SvgNode::CoveredPixels(const Matrix34& matrix) {
  Box box;
  if (!GetBounds(box)) return {};
  const Point3 margin{overhang_, overhang_, 0};
  box = {box.min - margin, box.max + margin};
  matrix.TransformBox(box, true);
  // Rounds outwards with one more pixel on each side: an extent from 10.2 to 19.5 becomes 9 to 21.
  return {FloorToInt(box.min.x - 1), FloorToInt(box.min.y - 1), CeilToInt(box.max.x + 1),
          CeilToInt(box.max.y + 1)};
}

IntRect SvgNode::CurrentRect() {
  if (overhang_ > 0) return CoveredPixels(GetWorldMatrix());
  return ComputeScreenRect() ? GetScreenRect() : IntRect();
}

void SvgNode::NotePainted() {
  // While a visible change is pending the old rectangle stays, because PostRepaints still needs it
  // to have the former place drawn again.
  if (!HasChange(kVisibleChanges)) paintedRect_ = CurrentRect();
}

}  // namespace reelpane
