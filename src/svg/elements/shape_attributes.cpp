/*
 * Connects a shape's attributes with the style, flags and references that hold their values. The
 * table in Class() leads to the getters and setters below, and InheritFromParent runs the same
 * setters with the parent's values. Setters note what has to follow: a repaint for colour and
 * opacity, a geometry change for whatever alters the area covered. Fill and mask references are
 * kept as entries of the id map and resolved at each use, so the element they name may turn up
 * later.
 */
#include "foundation/numeric.h"
#include "framework/reflection/reflected_class.h"
#include "player/doc/doc.h"
#include "svg/core/attribute_rows.h"
#include "svg/elements/containers.h"
#include "svg/elements/gradients.h"

namespace reelpane {
namespace {

constexpr SvgAttribute Presentation(SvgAttribute row) { return row.In(SvgAttributeGroup::kPresentation); }
// For attributes that children take from their parent. The bit is the one that InheritFromParent
// tests, so a new inherited row needs a branch there too.
constexpr SvgAttribute Presentation(SvgAttribute row, SvgInherited bit) {
  return Presentation(row).Inherited(bit).Styled();
}

// An element of the wrong class counts as none: a fill that names a mask gives no gradient.
template <typename Node>
Node* Resolve(const SvgIdMap::Entry* entry) {
  return entry ? As<Node>(entry->node.Get()) : nullptr;
}

}  // namespace

// The event is a template argument because the row holds plain functions, and a lambda that
// captured it would not convert to one.
template <SvgEvent kEvent>
constexpr SvgAttribute SvgShape::Handler(const char* name) {
  return Presentation(
      {name, [](SvgNode& node) { return std::optional(static_cast<SvgShape&>(node).GetHandlerText(kEvent)); },
       [](SvgNode& node, TextView text) {
         static_cast<SvgShape&>(node).SetHandlerText(kEvent, text);
         return true;
       }});
}

const SvgClass& SvgShape::Class() const {
  using namespace svg_rows;
  using enum SvgInherited;
  using Self = SvgShape;
  static constexpr SvgAttribute kAttributes[] = {
      Presentation(Field<Keyword<SvgDisplay>, &Self::display_>("display")),
      Presentation(Accessor<Keyword<SvgVisibility>, &Self::GetVisibility, &Self::SetVisibility>("visibility"),
                   kVisibility),
      Presentation(Text<&Self::GetMaskText, &Self::SetMaskText>("mask")),
      Presentation(Text<&Self::GetFillText, &Self::SetFillText>("fill"), kFill),
      Presentation(Accessor<Number, &Self::GetFillOpacity, &Self::SetFillOpacity>("fill-opacity"),
                   kFillOpacity),
      Presentation(Accessor<Paint, &Self::GetStroke, &Self::SetStroke>("stroke"), kStroke),
      Presentation(Accessor<Number, &Self::GetStrokeOpacity, &Self::SetStrokeOpacity>("stroke-opacity"),
                   kStrokeOpacity),
      Presentation(Accessor<Length, &Self::GetStrokeWidth, &Self::SetStrokeWidth>("stroke-width"),
                   kStrokeWidth),
      Handler<SvgEvent::kClick>("onclick"),
      Handler<SvgEvent::kMouseDown>("onmousedown"),
      Handler<SvgEvent::kMouseUp>("onmouseup"),
      Handler<SvgEvent::kMouseOver>("onmouseover"),
      Handler<SvgEvent::kMouseMove>("onmousemove"),
      Handler<SvgEvent::kMouseOut>("onmouseout"),
      Field<Keyword<SvgLayout>, &Self::layout_>("layout").In(SvgAttributeGroup::kLayout),
      Field<Length, &Self::tileWidth_>("tile-width").In(SvgAttributeGroup::kLayout),
      Field<Length, &Self::tileHeight_>("tile-height").In(SvgAttributeGroup::kLayout),
  };
  static const SvgClass kClass{kClassId, "CQX_SvgShape", &SvgNode::Class(), kAttributes, AddMembers};
  return kClass;
}

// "bounds" has no setter, and is an empty rectangle for a node without bounds. "Matrix" is the
// base transform, without the place that a frame gives the shape.
void SvgShape::AddMembers(SvgNode& first, ClassDefinition& definition) {
  const auto getBounds = [](SvgNode& node) {
    Box box;
    return node.GetBounds(box) ? FloatRect{box.min.x, box.min.y, box.max.x, box.max.y} : FloatRect();
  };
  const auto getMatrix = [](SvgNode& node) { return node.GetBaseTransform(); };
  reflect::Property("bounds", getBounds)(first, definition);
  reflect::Property("Matrix", getMatrix, &SvgNode::SetBaseTransform)(first, definition);
}

// Copies the parent's present values, so the parent must have its own before its children ask.
void SvgShape::InheritFromParent() {
  const SvgShape* parent = As<SvgShape>(GetParent());
  if (!parent) return;
  if (Inherits(SvgInherited::kVisibility)) SetVisibility(parent->GetVisibility());
  if (Inherits(SvgInherited::kFill)) {
    if (parent->fillRef_) {
      // The reference is passed on rather than the finished paint, so that the child fits the
      // gradient to its own bounds.
      SetFillRef(parent->fillRef_);
    } else {
      SetFill(parent->GetFill());
    }
  }
  // The stored integer is copied, which spares it the division and truncation of a trip through
  // the opacity.
  if (Inherits(SvgInherited::kFillOpacity)) SetFillAlpha(parent->fillAlpha_);
  if (Inherits(SvgInherited::kStroke)) SetStroke(parent->GetStroke());
  if (Inherits(SvgInherited::kStrokeOpacity)) SetStrokeAlpha(parent->strokeAlpha_);
  if (Inherits(SvgInherited::kStrokeWidth)) SetStrokeWidth(parent->GetStrokeWidth());
}

// Two flags hold three states: active is visible, hidden is collapsed, and neither is "hidden". A
// collapsed shape takes no room in a frame, while a "hidden" one keeps its place.
SvgVisibility SvgShape::GetVisibility() const {
  return IsActive()   ? SvgVisibility::kVisible
         : IsHidden() ? SvgVisibility::kCollapse
                      : SvgVisibility::kHidden;
}

void SvgShape::SetVisibility(SvgVisibility visibility) {
  if (visibility == GetVisibility()) return;
  SetActive(visibility == SvgVisibility::kVisible);
  SetHidden(visibility == SvgVisibility::kCollapse);
  NoteChange(SvgChange::kGeometryChanged);
}

// "none" leaves the old colour in the style. The reference has to go, or ApplyPaint would lay the
// gradient over the new paint.
void SvgShape::SetFill(SvgPaint paint) {
  SetFillRef(nullptr);
  Assign(style_->fillKind, paint.isNone ? PaintKind::kNone : PaintKind::kSolid, SvgChange::kRepaintPending);
  if (!paint.isNone) Assign(style_->fillColor, paint.color, SvgChange::kRepaintPending);
}

void SvgShape::SetStroke(SvgPaint paint) {
  // Having a line or not changes the area that is repainted, as CurrentRect shows; its colour does
  // not.
  Assign(style_->hasLine, !paint.isNone, SvgChange::kGeometryChanged);
  if (!paint.isNone) Assign(style_->lineColor, paint.color, SvgChange::kRepaintPending);
}

// An opacity of 0.5 is stored as 127 and reads back as 127 / 255, about 0.498. An opacity of 2 is
// stored as 510, paints as 255 and reads back as 2.
void SvgShape::SetFillOpacity(float opacity) { SetFillAlpha(TruncToInt(opacity * 255.0)); }

void SvgShape::SetStrokeOpacity(float opacity) { SetStrokeAlpha(TruncToInt(opacity * 255.0)); }

void SvgShape::SetFillAlpha(int32_t alpha) {
  fillAlpha_ = alpha;
  Assign(style_->fillAlpha, SaturateToByte(alpha), SvgChange::kRepaintPending);
}

void SvgShape::SetStrokeAlpha(int32_t alpha) {
  strokeAlpha_ = alpha;
  Assign(style_->lineAlpha, SaturateToByte(alpha), SvgChange::kRepaintPending);
}

// The style holds half the width, the reach to each side of the outline: 3 is stored as 1.5, and
// GetStrokeWidth doubles it again.
void SvgShape::SetStrokeWidth(float width) {
  Assign(style_->lineWidth, width / 2, SvgChange::kGeometryChanged);
}

void SvgShape::SetHandlerText(SvgEvent event, std::string_view text) {
  // Empty text leaves the present handler in place.
  if (text.empty()) return;
  if (Doc* doc = GetOwningDoc()) doc->NotifyFlags();
  handlers_[HandlerIndex(event)] = text;
}

// An unknown id gets an entry of its own, which lets a reference come before its element. Callers
// keep the address, so entries must stay where they are while shapes refer to them.
const SvgIdMap::Entry* SvgShape::ParseReference(TextView text) const {
  const std::optional<std::string_view> id = SvgSyntax::ParseUrlRef(text);
  return id && GetIdMap() ? &GetIdMap()->FindOrAddEntry(*id) : nullptr;
}

std::string SvgShape::GetFillText() const {
  const SvgGradient* gradient = GetFillGradient();
  return gradient ? SvgFormat::FormatUrlRef(gradient->GetIdText()) : SvgFormat::FormatPaint(GetFill());
}

// Plain paint is tried first, then a reference. Text that is neither returns false and leaves the
// fill as it was. A gradient reaches the style later, in ApplyPaint.
bool SvgShape::SetFillText(TextView text) {
  if (const std::optional<SvgPaint> paint = SvgSyntax::ParsePaint(text)) {
    SetFill(*paint);
    return true;
  }
  const SvgIdMap::Entry* entry = ParseReference(text);
  if (entry) SetFillRef(entry);
  return entry != nullptr;
}

void SvgShape::SetFillRef(const SvgIdMap::Entry* entry) {
  // Each gradient counts its own revisions, so a new one may stand at the same number as the old.
  // Forgetting the number makes ApplyPaint run; setting the same entry again costs nothing.
  if (std::exchange(fillRef_, entry) != entry) appliedRevision_.reset();
}

SvgGradient* SvgShape::GetFillGradient() const { return Resolve<SvgGradient>(fillRef_); }

std::optional<std::string> SvgShape::GetMaskText() const {
  const SvgMask* mask = GetMask();
  if (!mask) return std::nullopt;
  return SvgFormat::FormatUrlRef(mask->GetIdText());
}

bool SvgShape::SetMaskText(TextView text) {
  const SvgIdMap::Entry* entry = ParseReference(text);
  if (entry) Assign(maskRef_, entry, SvgChange::kGeometryChanged);
  return entry != nullptr;
}

SvgMask* SvgShape::GetMask() const { return Resolve<SvgMask>(maskRef_); }

}  // namespace reelpane
