#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

/// What a movie is written from. Lengths are in pixels throughout.
namespace reelpane::swf {

using Bytes = std::vector<uint8_t>;

struct Point {
  double x = 0;
  double y = 0;
};

struct Area {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

struct Color {
  constexpr Color(uint32_t rgb = 0, uint8_t alpha = 255) : rgb(rgb), alpha(alpha) {}
  uint32_t rgb;
  uint8_t alpha;
};

/// Maps (x, y) to (a x + c y + tx, b x + d y + ty). Each step applies after those before it.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Matrix Scaled(double x, double y) const { return {a * x, b * y, c * x, d * y, tx * x, ty * y}; }
  Matrix Turned(double degrees) const;
  Matrix Moved(double x, double y) const { return {a, b, c, d, tx + x, ty + y}; }
};

inline Matrix At(double x, double y) { return Matrix().Moved(x, y); }

/// A colour transform: red, green, blue and alpha are multiplied by n / 256, then added to.
struct Tint {
  std::array<int, 4> multiply{256, 256, 256, 256};
  std::array<int, 4> add{};
};

struct Stop {
  uint8_t position = 0;
  Color color;
};

struct Fill {
  enum Type : uint8_t { kSolid = 0x00, kLinear = 0x10, kRadial = 0x12, kTiled = 0x40, kClipped = 0x41 };

  Type type = kSolid;
  Color color;
  std::vector<Stop> stops;
  uint16_t bitmapId = 0;
  Matrix matrix;
};

Fill Solid(Color color);
/// Runs from the left edge of `area` to its right edge.
Fill Linear(std::vector<Stop> stops, Area area);
/// Runs from the centre of `area` to its edges.
Fill Radial(std::vector<Stop> stops, Area area);
/// `matrix` maps the bitmap's pixels to the shape's.
Fill Tiled(uint16_t bitmapId, Matrix matrix = {});
Fill Clipped(uint16_t bitmapId, Matrix matrix = {});

struct Line {
  double width = 1;
  Color color;
};

/// Straight and quadratic edges. Nothing is closed for you: a filled outline ends where it began.
class Outline {
 public:
  struct Step {
    enum Kind { kMove, kLine, kCurve } kind;
    Point to;
    Point control;
  };

  Outline& MoveTo(double x, double y) { return Add({Step::kMove, {x, y}}); }
  Outline& LineTo(double x, double y) { return Add({Step::kLine, {x, y}}); }
  Outline& CurveTo(double cx, double cy, double x, double y) { return Add({Step::kCurve, {x, y}, {cx, cy}}); }
  Outline& Append(const Outline& other);

  const std::vector<Step>& Steps() const { return steps_; }

 private:
  Outline& Add(Step step);

  std::vector<Step> steps_;
};

Outline Polygon(const std::vector<Point>& corners);
Outline Rectangle(double x, double y, double width, double height);
/// The smooth closed curve through the midpoints of a polygon's sides.
Outline Blob(const std::vector<Point>& corners);
Outline Circle(double x, double y, double radius);

/// One outline of a shape, with its paints.
struct Figure {
  Outline outline;
  std::optional<Fill> fill;
  std::optional<Line> line;
  bool fillOnRight = false;  ///< Names the fill as the edges' second style instead of their first.
};

/// Rows of 0xAARRGGBB pixels, top first, not premultiplied.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  static Picture Plain(int width, int height, uint32_t argb) {
    return {width, height, std::vector<uint32_t>(width * height, argb)};
  }
};

}  // namespace reelpane::swf
