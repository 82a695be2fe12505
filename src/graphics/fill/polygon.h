#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "foundation/dyn_array.h"
#include "foundation/geometry.h"
#include "graphics/draw_style.h"
#include "graphics/limits.h"

namespace reelpane {

/// In device pixels. The direction decides the winding.
struct Edge {
  Point2 from;
  Point2 to;
};

/// The straight edges of one fill or stroke. Its storage serves one polygon after another.
class Polygon {
 public:
  void Clear() {
    edges_.Clear();
    lost_ = 0;
  }

  void AddEdge(Point2 from, Point2 to) {
    if (edges_.Count() == kMaxPolygonEdges || !edges_.Emplace(Edge{from, to})) [[unlikely]] {
      ++lost_;
    }
  }

  std::span<const Edge> Edges() const { return edges_.Span(); }
  /// Those for which there was no room.
  int64_t LostEdges() const { return lost_; }

  /// Nothing when the polygon is empty or has a point that is not finite.
  std::optional<FloatRect> Measure() const;

  /// Whether every span that opens also closes, because the ends of the edges pair up in height. Decided
  /// by a checksum.
  bool IsClosed(FillRule rule) const;

  /// Cuts a finite polygon off at kMaxDeviceCoordinate, without changing what it covers inside.
  void Confine();

 private:
  void AddConfined(const Edge& edge);

  DynArray<Edge> edges_;
  DynArray<Edge> unconfined_;
  int64_t lost_ = 0;
};

}  // namespace reelpane
