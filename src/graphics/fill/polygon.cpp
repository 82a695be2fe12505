#include "graphics/fill/polygon.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "foundation/numeric.h"

namespace reelpane {
namespace {

constexpr float kRange = kMaxDeviceCoordinate;

float Clamped(double coordinate) {
  return static_cast<float>(std::clamp<double>(coordinate, -kRange, kRange));
}

/// Spreads a height over 64 bits, so that different ones do not cancel out.
uint64_t Scramble(float y) {
  const uint64_t product = std::bit_cast<uint32_t>(y) * kHashMultiplier;
  return product ^ product >> 29;
}

}  // namespace

std::optional<FloatRect> Polygon::Measure() const {
  if (edges_.IsEmpty()) return std::nullopt;
  using Coordinates = float __attribute__((vector_size(sizeof(Edge))));
  Coordinates low = std::bit_cast<Coordinates>(edges_[0]);
  Coordinates high = low;
  decltype(low == high) notFinite = {};
  for (const Edge& edge : edges_) {
    const auto coordinates = std::bit_cast<Coordinates>(edge);
    low = low < coordinates ? low : coordinates;
    high = high > coordinates ? high : coordinates;
    notFinite |= coordinates * 0 != 0;
  }
  if (notFinite[0] | notFinite[1] | notFinite[2] | notFinite[3]) return std::nullopt;
  return FloatRect{std::min(low[0], low[2]), std::min(low[1], low[3]), std::max(high[0], high[2]),
                   std::max(high[1], high[3])};
}

bool Polygon::IsClosed(FillRule rule) const {
  uint64_t winding = 0, parity = 0;
  for (const Edge& edge : edges_) {
    const uint64_t from = Scramble(edge.from.y), to = Scramble(edge.to.y);
    winding += to - from;
    parity ^= to ^ from;
  }
  return (rule == FillRule::kNonZero ? winding : parity) == 0;
}

void Polygon::Confine() {
  edges_.Swap(unconfined_);
  edges_.Clear();
  for (const Edge& edge : unconfined_) AddConfined(edge);
}

/// Bends the edge wherever it crosses a side of the range, and presses what lies outside onto that side.
void Polygon::AddConfined(const Edge& edge) {
  struct Bend {
    double progress;
    Point2 point;
  };
  const double dx = double{edge.to.x} - edge.from.x;
  const double dy = double{edge.to.y} - edge.from.y;
  // Progress is measured from the end nearer to the origin, where precision matters.
  const auto distance = [](Point2 p) { return std::max(std::abs(p.x), std::abs(p.y)); };
  const Point2 anchor = distance(edge.from) < distance(edge.to) ? edge.from : edge.to;

  std::array<Bend, 4> bends;
  size_t count = 0;
  const auto addBend = [&](const Bend& bend) {
    size_t i = count++;
    for (; i > 0 && bends[i - 1].progress > bend.progress; --i) bends[i] = bends[i - 1];
    bends[i] = bend;
  };
  for (const float side : {-kRange, kRange}) {
    if ((edge.from.x < side) != (edge.to.x < side)) {
      const double progress = (double{side} - anchor.x) / dx;
      addBend({progress, {side, Clamped(anchor.y + progress * dy)}});
    }
    if ((edge.from.y < side) != (edge.to.y < side)) {
      const double progress = (double{side} - anchor.y) / dy;
      addBend({progress, {Clamped(anchor.x + progress * dx), side}});
    }
  }

  Point2 previous = {Clamped(edge.from.x), Clamped(edge.from.y)};
  const auto lineTo = [&](Point2 next) {
    if (next.y != previous.y) AddEdge(previous, next);
    previous = next;
  };
  for (size_t i = 0; i < count; ++i) lineTo(bends[i].point);
  lineTo({Clamped(edge.to.x), Clamped(edge.to.y)});
}

}  // namespace reelpane
