#pragma once

#include <algorithm>
#include <cmath>

#include "graphics/outline/point_list.h"

namespace reelpane {

inline constexpr int kMaxCurveSegments = 36;

constexpr Point2 Lerp(Point2 from, Point2 to, float t) { return from + (to - from) * t; }

/// How many lines stand in for a cubic; it grows with the fourth root of the curve's bulge.
inline int CountCurveSegments(Point2 p0, Point2 c1, Point2 c2, Point2 p3) {
  const Point2 chord = p3 - p0;
  const float first = (c1.y - p0.y) * chord.x - (c1.x - p0.x) * chord.y;
  const float second = (p3.x - c2.x) * chord.y - (p3.y - c2.y) * chord.x;
  const float bulge = 8 * std::max(std::abs(first), std::abs(second));
  // Most curves have few segments, and counting up to the root is then quicker than taking it.
  int segments = 1;
  for (float next = 2; segments < kMaxCurveSegments && next * next * (next * next) <= bulge; ++next)
    ++segments;
  return segments;
}

/// Both coordinates of a point, worked on at once. Each lane takes the arithmetic of a Point2, so the
/// results are the same to the bit.
using CoordinatePair = float __attribute__((vector_size(2 * sizeof(float))));

constexpr CoordinatePair Pair(Point2 p) { return CoordinatePair{p.x, p.y}; }
inline Point2 ToPoint(CoordinatePair pair) { return {pair[0], pair[1]}; }
constexpr CoordinatePair Lerp(CoordinatePair from, CoordinatePair to, float t) {
  return from + (to - from) * t;
}

/// Hands `line(from, to)` the `segments` lines of a cubic. The last one ends exactly at `p3`.
template <typename LineSink>
void EmitCubic(Point2 p0, Point2 c1, Point2 c2, Point2 p3, int segments, LineSink& line) {
  const float dt = 1.0f / static_cast<float>(segments);
  const CoordinatePair stepA = (Pair(c1) - Pair(p0)) * dt;
  const CoordinatePair stepB = (Pair(c2) - Pair(c1)) * dt;
  const CoordinatePair stepC = (Pair(p3) - Pair(c2)) * dt;
  CoordinatePair a = Pair(p0), b = Pair(c1), c = Pair(c2);
  Point2 previous = p0;
  float t = 0;
  for (int i = 1; i < segments; ++i) {
    a += stepA;
    b += stepB;
    c += stepC;
    t += dt;
    const Point2 next = ToPoint(Lerp(Lerp(a, b, t), Lerp(b, c, t), t));
    line(previous, next);
    previous = next;
  }
  line(previous, p3);
}

/// Whether a subpath without the closed flag gets a line back to its start.
enum class Closing { kImplicit, kExplicit };

/// Hands `line(from, to)` the lines of an outline, with its curves flattened.
template <typename LineSink>
void FlattenCurves(PointList list, Closing closing, LineSink line) {
  Point2 first;
  Point2 current;
  int vertices = 0;
  bool closeImplicitly = closing == Closing::kImplicit;

  ForEachStep(list, [&](const PathStep& step) {
    switch (step.kind) {
      case PathStep::Kind::kMove:
        closeImplicitly = closing == Closing::kImplicit && !step.leavesOpen;
        if (closeImplicitly && vertices >= 2) line(current, first);
        first = step.end;
        vertices = 0;
        break;
      case PathStep::Kind::kLine:
        line(current, step.end);
        break;
      case PathStep::Kind::kCubic:
        EmitCubic(current, step.control1, step.control2, step.end,
                  CountCurveSegments(current, step.control1, step.control2, step.end), line);
        break;
    }
    current = step.end;
    if (++vertices >= 3 && step.closes) {
      line(current, first);
      vertices = 0;
    }
  });
  if (closeImplicitly && vertices >= 2) line(current, first);
}

}  // namespace reelpane
