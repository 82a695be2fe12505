#include "graphics/fill/polygon_filler.h"

#include "foundation/limit_report.h"

namespace reelpane {
namespace {

/// Paint work for making one edge, and for cutting it off.
constexpr int64_t kOutlineWork = 8;
constexpr int64_t kConfineWork = 60;

bool IsInRange(const FloatRect& r) {
  constexpr float kRange = kMaxDeviceCoordinate;
  return r.left >= -kRange && r.top >= -kRange && r.right <= kRange && r.bottom <= kRange;
}

bool Touches(const FloatRect& bounds, const IntRect& clip) {
  return double{bounds.right} >= clip.left && double{bounds.left} < clip.right &&
         double{bounds.bottom} >= clip.top && double{bounds.top} < clip.bottom;
}

}  // namespace

void PolygonFiller::EndPolygon(const FillJob& job) {
  if (!job.budget.Spend(kOutlineWork * (std::ssize(polygon_.Edges()) + polygon_.LostEdges()))) return;
  std::optional<FloatRect> bounds = polygon_.Measure();
  if (bounds && !IsInRange(*bounds)) {
    if (!job.budget.Spend(kConfineWork * std::ssize(polygon_.Edges()))) return;
    polygon_.Confine();
    bounds = polygon_.Measure();
  }
  if (polygon_.LostEdges() != 0) return ReportLimit("polygon edges");
  if (!bounds || !Touches(*bounds, job.clip)) return;
  if (!fast_.Fill(polygon_.Edges(), *bounds, job)) reference_.Fill(polygon_.Edges(), job);
}

}  // namespace reelpane
