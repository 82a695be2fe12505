#pragma once

#include <string>
#include <vector>

#include "framework/reflection/reflected.h"
#include "player/display/display_instance.h"
#include "svg/core/id_map.h"
#include "svg/core/node_interface.h"
#include "svg/core/svg_class.h"

namespace reelpane {

/// What a setter leaves for the next time step to do.
enum class SvgChange : uint32_t {
  kRepaintPending = 1 << 0,   ///< The node's own look.
  kGeometryChanged = 1 << 1,  ///< The area that the node and its children cover.
  kTransformChanged = 1 << 2,
  kGeometryDirty = 1 << 3,  ///< The outline must be built again.
  kPaintDirty = 1 << 4,     ///< A gradient must be applied again.
  kFontDirty = 1 << 5,
};

/// The last pass of a time step, which tells the document what to draw again.
struct SvgRepaintPass {
  bool isInMask = false;
  bool hasMaskChanged = false;
  bool isInMovedNode = false;
  std::vector<SvgNode*> maskedNodes;
};

/// The base of every element: a display instance with an id, a transform and attributes.
///
/// Setters only record. Each time step then runs over the whole tree: AnimateTo, InheritAll, UpdateNode and
/// PostRepaints; see SvgRoot.
class SvgNode : public DisplayInstance, public Reflected {
 public:
  static constexpr FourCC kClassId = "snod"_cc;

  virtual const SvgClass& Class() const;
  FourCC GetType() const final { return Class().id; }
  bool IsType(FourCC id) const final;

  // Attributes.

  /// That of the most derived class, or null.
  const SvgAttribute* FindAttribute(std::string_view name) const;
  /// `attribute` is one of this node's. Once it is set, it is no longer inherited.
  bool SetAttribute(const SvgAttribute& attribute, TextView text);
  void StopInheriting(Flags<SvgInherited> attributes) { inherited_.Clear(attributes); }
  /// Whether an animation has written a colour or an opacity of the node in this time step.
  bool IsPaintAnimated() const { return isPaintAnimated_; }
  void NotePaintAnimated() { isPaintAnimated_ = true; }

  /// Stores `value` in one of the node's fields and, when it is new, notes `changes`.
  template <typename Value>
  void Assign(Value& field, const std::type_identity_t<Value>& value, Flags<SvgChange> changes) {
    if (field == value) return;
    field = value;
    NoteChange(changes);
  }
  virtual void NoteChange(Flags<SvgChange> changes) { changes_.Set(changes); }

  /// A node gets one id, which is not empty, and enters its map under it.
  bool SetIdText(std::string_view id);
  const std::string& GetIdText() const { return id_; }
  void SetIdMap(SvgIdMap* map) { idMap_ = map; }
  SvgIdMap* GetIdMap() const { return idMap_.Get(); }

  const Matrix34& GetBaseTransform() const { return baseTransform_; }
  void SetBaseTransform(const Matrix34& transform);
  /// The current transform starts every time step as the base transform; animations then change it.
  void SetCurrentTransform(const Matrix34& transform) { currentTransform_ = transform; }
  void MultiplyCurrentTransform(const Matrix34& first) {
    currentTransform_ = currentTransform_.PreConcat(first);
  }

  // The time step.

  /// The player's pass over its display tree is what advances a drawing.
  bool UpdateDirtyRect(double time) final { return AnimateTo(time); }
  /// Resets the current transform and lets the children animate.
  virtual bool AnimateTo(double time);
  /// Parents before children.
  void InheritAll();
  virtual void InheritFromParent() {}
  /// Brings outline, paint and matrix up to date, children first. Skips the children of a hidden node.
  virtual void UpdateNode();
  /// Parents before children.
  virtual void PostRepaints(SvgRepaintPass& pass);
  /// Has the document draw again where the node was last, and where it is now.
  void Repaint();
  /// The pixels that the node and its children can touch when their space is drawn through `matrix`.
  IntRect CoveredPixels(const Matrix34& matrix);

  // Reflection.

  SvgNodeInterface& Interface() { return interface_; }
  ClassBinding Reflect() final;
  IUnknown* OwnerFace() final { return static_cast<ObjectInterface*>(&interface_); }

 protected:
  static constexpr auto kAllInherited = Flags<SvgInherited>::FromBits(~0u);

  bool Inherits(SvgInherited attribute) const { return inherited_.Has(attribute); }
  bool HasChange(Flags<SvgChange> changes) const { return changes_.Has(changes); }
  /// Answers whether `change` was noted, and forgets it.
  bool TakeChange(SvgChange change);
  /// Notes where the node is about to be drawn, which a change of zoom moves without a time step.
  void NotePainted();
  /// The pixels that the node and its children may touch.
  virtual IntRect CurrentRect();
  /// How far the node itself may paint beyond its bounds.
  virtual float GetOverhang() const { return 0; }
  /// False for a node whose paint shows only through others.
  virtual bool IsDrawable() const { return true; }

  const Matrix34& GetCurrentTransform() const { return currentTransform_; }

  /// Calls `visit` with each child that is a `Node`, in document order.
  template <typename Node = SvgNode, typename Visit>
  void ForEachChild(Visit visit) {
    for (DisplayInstance* child : GetChildren()) {
      if (Node* node = As<Node>(child)) visit(*node);
    }
  }

 private:
  static constexpr Flags<SvgChange> kVisibleChanges = {
      SvgChange::kRepaintPending, SvgChange::kGeometryChanged, SvgChange::kTransformChanged};

  static void AddMembers(SvgNode& first, ClassDefinition& definition);

  SvgNodeInterface interface_{*this};
  CountedPtr<SvgIdMap> idMap_;
  std::string id_;
  Flags<SvgInherited> inherited_ = kAllInherited;
  Flags<SvgChange> changes_ = {SvgChange::kGeometryDirty, SvgChange::kPaintDirty, SvgChange::kFontDirty};
  Matrix34 baseTransform_;
  Matrix34 currentTransform_;
  IntRect paintedRect_;  ///< Where the surface shows the node.
  float overhang_ = 0;   ///< The largest of the node and its children, in the node's units.
  bool isPaintAnimated_ = false;
};

}  // namespace reelpane
