/*
 * Turns the moves, lines and curves of an outline into the edges of its stroke. StrokeWalk takes
 * one step at a time from ForEachStep, flattens the cubics, and tells a Stroker where segments,
 * joins and caps go. It keeps the first two and the last two points of a subpath, since joins and
 * caps need directions on both ends. The Stroker's width is shared state, to be set before a join
 * or cap.
 */
#include "graphics/outline/stroke_outline.h"

#include <algorithm>

#include "graphics/outline/flatten.h"
#include "graphics/outline/stroker.h"

namespace reelpane {
namespace {

// Round joins and caps are not worth their edges on strokes up to these widths.
constexpr float kWidestWithPlainJoins = 2.5f;
constexpr float kWidestWithPlainCaps = 1.0f;

// At a width of 2, round joins become bevels while the caps stay as the pen has them.
Stroker MakeStroker(const Pen& pen, Polygon& outline) {
  const bool round = pen.join == LineJoin::kRound;
  return {outline, round && pen.width <= kWidestWithPlainJoins ? LineJoin::kBevel : pen.join,
          round && pen.width <= kWidestWithPlainCaps ? LineCap::kButt : pen.cap};
}

/// Leads a Stroker along the steps of a list.
class StrokeWalk {
 public:
  StrokeWalk(const Pen& pen, Polygon& outline) : pen_(pen), stroker_(MakeStroker(pen, outline)) {
    stroker_.SetWidth(width_);
  }

  void Visit(const PathStep& step) {
    // Each step takes one width, a cubic included. width_ changes only after the step is drawn, so
    // a move still caps the old subpath with its own width.
    const float width = WidthAt(vertexIndex_++);
    const int pieces = step.kind == PathStep::Kind::kCubic
                           ? CountCurveSegments(step.start, step.control1, step.control2, step.end)
                           : 1;
    if (step.kind == PathStep::Kind::kMove) {
      Move(step.end, width);
    } else if (pieces == 1) {
      Line(step.end, width);
    } else {
      Curve(step, pieces, width);
    }
    if (step.closes && vertices_ >= 3 && pen_.vertexWidths.empty()) Close();
    width_ = width;
    stroker_.SetWidth(width);
  }

  /// Ends the subpath, unless it was closed.
  void AddCaps() {
    if (vertices_ < 2) return;
    stroker_.SetWidth(firstWidth_);
    stroker_.StartCap(first_, second_);
    stroker_.SetWidth(width_);
    stroker_.EndCap(previous_, current_);
  }

 private:
  float WidthAt(size_t vertex) const {
    if (pen_.vertexWidths.empty()) return pen_.width;
    // Vertices past the end repeat the last width: 1 and 3 at scale 2 give 2, 6, 6.
    return pen_.scale * pen_.vertexWidths[std::min(vertex, pen_.vertexWidths.size() - 1)];
  }

  bool IsAt(Point2 point) const { return vertices_ != 0 && point == current_; }

  void Advance(Point2 to, bool withJoin) {
    if (vertices_ == 1) second_ = to;
    if (vertices_ >= 2 && withJoin) stroker_.Join(previous_, current_, to);
    previous_ = current_;
    current_ = to;
    ++vertices_;
  }

  void Move(Point2 to, float width) {
    AddCaps();
    first_ = second_ = current_ = to;
    firstWidth_ = width;
    vertices_ = 1;
  }

  void Line(Point2 to, float width) {
    if (IsAt(to)) return;
    Advance(to, true);
    stroker_.Segment(previous_, current_, width_, width);
  }

  void Curve(const PathStep& curve, int pieces, float width) {
    const float dt = 1.0f / static_cast<float>(pieces);
    float lastWidth = width_;
    bool withJoin = true;
    float t = 0;
    for (int i = 0; i < pieces; ++i) {
      t += dt;
      const Point2 a = Lerp(curve.start, curve.control1, t);
      const Point2 b = Lerp(curve.control1, curve.control2, t);
      const Point2 c = Lerp(curve.control2, curve.end, t);
      const Point2 point = Lerp(Lerp(a, b, t), Lerp(b, c, t), t);
      if (IsAt(point)) continue;

      // Rounding may carry the sum t past 1, hence the limit. From width 2 to 4, four pieces end
      // at 2.5, 3, 3.5 and 4.
      const float pieceWidth = width_ + (width - width_) * std::min(t, 1.0f);
      stroker_.SetWidth(pieceWidth);
      Advance(point, withJoin);
      if (vertices_ > 1) stroker_.Segment(previous_, current_, lastWidth, pieceWidth);
      lastWidth = pieceWidth;
      // Only the first piece drawn joins the line before; Segment links the others itself.
      withJoin = false;
    }
  }

  /// As in a path, closing does not move the current point.
  void Close() {
    // An outline already back at its start needs just the join there.
    if (current_ == first_) {
      stroker_.Join(previous_, first_, second_);
    } else {
      stroker_.Join(previous_, current_, first_);
      stroker_.Segment(current_, first_, pen_.width, pen_.width);
      stroker_.Join(current_, first_, second_);
    }
    vertices_ = 0;
  }

  const Pen& pen_;
  Stroker stroker_;
  size_t vertexIndex_ = 0;
  // Reads pen_, which therefore has to be declared above it.
  float width_ = WidthAt(0);  ///< At the current point.

  // The subpath so far.
  int vertices_ = 0;
  float firstWidth_ = width_;
  Point2 first_;
  Point2 second_;
  Point2 previous_;
  Point2 current_;
};

}  // namespace

void AddStrokeOutline(PointList list, const Pen& pen, Polygon& outline) {
  StrokeWalk walk(pen, outline);
  ForEachStep(list, [&](const PathStep& step) { walk.Visit(step); });
  walk.AddCaps();
}

}  // namespace reelpane
