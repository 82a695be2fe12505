/*
 * Works out the geometry that shapes are written from: gradient placement, rotation, and outlines
 * for common forms. An outline is a list of steps in drawing order. Rectangle builds on Polygon
 * and Circle on Blob, and these end each outline where it began, as a fill needs.
 */
#include "support/swf/figures.h"

#include <cmath>
#include <numbers>

namespace reelpane::swf {
namespace {

/// Gradients are defined on a square of this side, centred on the origin.
constexpr double kGradientSide = 32768 / 20.0;

Fill Gradient(Fill::Type type, std::vector<Stop> stops, Area area) {
  // Shrinks the gradient square to the area's size, then moves its centre to the area's: for {0,
  // 0, 100, 50}, the square's left edge at -819.2 lands at -50 and then at 0.
  Matrix matrix = Matrix()
                      .Scaled(area.width / kGradientSide, area.height / kGradientSide)
                      .Moved(area.x + area.width / 2, area.y + area.height / 2);
  return {.type = type, .stops = std::move(stops), .matrix = matrix};
}

Point Midpoint(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

}  // namespace

Matrix Matrix::Turned(double degrees) const {
  // Positive degrees turn (1, 0) towards (0, 1), which is clockwise with y growing downward.
  const double sin = std::sin(degrees * std::numbers::pi / 180);
  const double cos = std::cos(degrees * std::numbers::pi / 180);
  return {a * cos - b * sin, a * sin + b * cos,   c * cos - d * sin,
          c * sin + d * cos, tx * cos - ty * sin, tx * sin + ty * cos};
}

Fill Solid(Color color) { return {.color = color}; }

Fill Linear(std::vector<Stop> stops, Area area) { return Gradient(Fill::kLinear, std::move(stops), area); }

Fill Radial(std::vector<Stop> stops, Area area) { return Gradient(Fill::kRadial, std::move(stops), area); }

Fill Tiled(uint16_t bitmapId, Matrix matrix) {
  return {.type = Fill::kTiled, .bitmapId = bitmapId, .matrix = matrix};
}

Fill Clipped(uint16_t bitmapId, Matrix matrix) {
  return {.type = Fill::kClipped, .bitmapId = bitmapId, .matrix = matrix};
}

Outline& Outline::Add(Step step) {
  steps_.push_back(step);
  return *this;
}

Outline& Outline::Append(const Outline& other) {
  steps_.insert(steps_.end(), other.steps_.begin(), other.steps_.end());
  return *this;
}

Outline Polygon(const std::vector<Point>& corners) {
  Outline outline;
  // Starting at the last corner makes the final LineTo close the outline. There must be at least
  // one corner.
  outline.MoveTo(corners.back().x, corners.back().y);
  for (Point corner : corners) outline.LineTo(corner.x, corner.y);
  return outline;
}

Outline Rectangle(double x, double y, double width, double height) {
  return Polygon({{x + width, y}, {x + width, y + height}, {x, y + height}, {x, y}});
}

Outline Blob(const std::vector<Point>& corners) {
  Outline outline;
  const Point start = Midpoint(corners.back(), corners.front());
  outline.MoveTo(start.x, start.y);
  for (size_t i = 0; i < corners.size(); ++i) {
    // Each corner is only a control point. The curves meet at the midpoints, where both run along
    // the same side, so there is no kink; the modulo leads the last one back to the start.
    const Point end = Midpoint(corners[i], corners[(i + 1) % corners.size()]);
    outline.CurveTo(corners[i].x, corners[i].y, end.x, end.y);
  }
  return outline;
}

Outline Circle(double x, double y, double radius) {
  constexpr int kSides = 8;
  constexpr double kHalfStep = std::numbers::pi / kSides;
  // Puts the corners outside the circle so that the middles of the sides lie on it: a radius of 10
  // gives a reach of about 10.82.
  const double reach = radius / std::cos(kHalfStep);
  std::vector<Point> corners;
  for (int i = 0; i < kSides; ++i) {
    const double angle = (2 * i + 1) * kHalfStep;
    corners.push_back({x + reach * std::cos(angle), y + reach * std::sin(angle)});
  }
  return Blob(corners);
}

}  // namespace reelpane::swf
