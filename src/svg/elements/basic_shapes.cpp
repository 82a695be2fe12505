/*
 * Describes the simple shapes by attribute tables and builds their outlines. A new dimension only
 * notes kGeometryDirty; BuildOutline then makes a path from the current fields, mostly through the
 * Append helpers, which open and close a subpath themselves. SvgPath differs: SetData parses
 * straight into the outline and finishes it at once, so there are no fields to build it from
 * again.
 */
#include "svg/elements/basic_shapes.h"

#include "svg/core/attribute_rows.h"

namespace reelpane {
namespace {

using namespace svg_rows;

// A length that shapes the outline. Setting the value it already has notes nothing, so the outline
// is not built again.
template <auto kField>
constexpr SvgAttribute Dimension(const char* name) {
  return Field<Length, kField, SvgChange::kGeometryDirty>(name);
}

/// A quarter of an ellipse from the current point to `end`, whose tangents meet at `corner`.
void AppendQuarter(Path& path, Point2 corner, Point2 end) {
  // How far each control point lies from its end of the curve towards the corner. From (0, -10) to
  // (10, 0) with the corner (10, -10), the control points are (5.523, -10) and (10, -5.523), which
  // comes close to a circle.
  constexpr float kControlFactor = 0.5523f;
  // The curve starts at the current point, so a move, line or quarter must have ended exactly
  // where this one begins.
  const Point2 start{path.GetCurrentPoint().x, path.GetCurrentPoint().y};
  path.CubicToPoint2(start + (corner - start) * kControlFactor, end + (corner - end) * kControlFactor, end);
}

void AppendEllipse(Path& path, Point2 centre, Point2 radius) {
  const Point2 min = centre - radius, max = centre + radius;
  // Goes round by way of the four extreme points. Centre (0, 0) and radius (10, 5) give (0, -5),
  // (10, 0), (0, 5), (-10, 0) and back to (0, -5).
  path.MoveToOpen(centre.x, min.y);
  AppendQuarter(path, {max.x, min.y}, {max.x, centre.y});
  AppendQuarter(path, max, {centre.x, max.y});
  AppendQuarter(path, {min.x, max.y}, {min.x, centre.y});
  AppendQuarter(path, min, {centre.x, min.y});
  path.Close();
}

void AppendRoundedRectangle(Path& path, const FloatRect& rect, Point2 radius) {
  // Marks where the straight edges end and the corners begin. A rectangle from (0, 0) to (100, 40)
  // with radius (10, 5) has the inner edges 10, 5, 90 and 35.
  const FloatRect inner{rect.left + radius.x, rect.top + radius.y, rect.right - radius.x,
                        rect.bottom - radius.y};
  path.MoveToOpen(inner.right, rect.top);
  // Quarters and lines must alternate in this order, since each one starts where the last stopped.
  AppendQuarter(path, {rect.right, rect.top}, {rect.right, inner.top});
  path.LineTo(rect.right, inner.bottom);
  AppendQuarter(path, {rect.right, rect.bottom}, {inner.right, rect.bottom});
  path.LineTo(inner.left, rect.bottom);
  AppendQuarter(path, {rect.left, rect.bottom}, {rect.left, inner.bottom});
  path.LineTo(rect.left, inner.top);
  AppendQuarter(path, {rect.left, rect.top}, {inner.left, rect.top});
  path.LineTo(inner.right, rect.top);
  path.Close();
}

}  // namespace

void AppendRectangle(Path& path, const FloatRect& rect) {
  path.MoveToOpen(rect.left, rect.top);
  path.LineTo(rect.right, rect.top);
  path.LineTo(rect.right, rect.bottom);
  path.LineTo(rect.left, rect.bottom);
  path.Close();
}

const SvgClass& SvgCircle::Class() const {
  static constexpr SvgAttribute kAttributes[] = {
      Dimension<&SvgCircle::cx_>("cx"),
      Dimension<&SvgCircle::cy_>("cy"),
      Dimension<&SvgCircle::r_>("r"),
  };
  // The qualified call is not virtual: it yields the table of the base. A plain Class() would come
  // back to this function.
  static const SvgClass kClass{kClassId, "CQX_SvgCircle", &SvgShape::Class(), kAttributes};
  return kClass;
}

void SvgCircle::BuildOutline() { AppendEllipse(NewOutlinePath(), {cx_, cy_}, {r_, r_}); }

const SvgClass& SvgEllipse::Class() const {
  static constexpr SvgAttribute kAttributes[] = {
      Dimension<&SvgEllipse::cx_>("cx"),
      Dimension<&SvgEllipse::cy_>("cy"),
      Dimension<&SvgEllipse::rx_>("rx"),
      Dimension<&SvgEllipse::ry_>("ry"),
  };
  static const SvgClass kClass{kClassId, "CQX_SvgEllipse", &SvgShape::Class(), kAttributes};
  return kClass;
}

void SvgEllipse::BuildOutline() { AppendEllipse(NewOutlinePath(), {cx_, cy_}, {rx_, ry_}); }

const SvgClass& SvgLine::Class() const {
  static constexpr SvgAttribute kAttributes[] = {
      Dimension<&SvgLine::x1_>("x1"),
      Dimension<&SvgLine::y1_>("y1"),
      Dimension<&SvgLine::x2_>("x2"),
      Dimension<&SvgLine::y2_>("y2"),
  };
  static const SvgClass kClass{kClassId, "CQX_SvgLine", &SvgShape::Class(), kAttributes};
  return kClass;
}

void SvgLine::BuildOutline() {
  Path& path = NewOutlinePath();
  // A plain move, so that the fill of the line is closed and covers nothing.
  path.MoveTo(x1_, y1_);
  path.LineTo(x2_, y2_);
}

const SvgClass& SvgRect::Class() const {
  static constexpr SvgAttribute kAttributes[] = {
      Dimension<&SvgRect::x_>("x"),         Dimension<&SvgRect::y_>("y"),
      Dimension<&SvgRect::width_>("width"), Dimension<&SvgRect::height_>("height"),
      Dimension<&SvgRect::rx_>("rx"),       Dimension<&SvgRect::ry_>("ry"),
  };
  static const SvgClass kClass{kClassId, "CQX_SvgRect", &SvgShape::Class(), kAttributes};
  return kClass;
}

void SvgRect::BuildOutline() {
  const FloatRect rect{x_, y_, x_ + width_, y_ + height_};
  if (rx_ == 0 && ry_ == 0) return AppendRectangle(NewOutlinePath(), rect);
  // At least one radius is not zero here, and it stands in for the other: 8 and 0 give (8, 8),
  // while 8 and 4 stay as they are.
  AppendRoundedRectangle(NewOutlinePath(), rect, {rx_ == 0 ? ry_ : rx_, ry_ == 0 ? rx_ : ry_});
}

const SvgClass& SvgPath::Class() const {
  static constexpr SvgAttribute kAttributes[] = {Text<&SvgPath::GetData, &SvgPath::SetData>("d")};
  static const SvgClass kClass{kClassId, "CQX_SvgPath", &SvgShape::Class(), kAttributes};
  return kClass;
}

void SvgPath::SetData(TextView text) {
  // The setter has no result, so Store reports success even for a text that parses only in part.
  SvgSyntax::ParsePathData(text, NewOutlinePath());
  // Has to follow the parsing, as it works on the finished path.
  FinishGeometry();
}

}  // namespace reelpane
