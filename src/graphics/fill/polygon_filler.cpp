#include "graphics/fill/polygon_filler.h"

#include "foundation/limit_report.h"

namespace reelpane {
namespace {

/// Paint work for making one edge.
constexpr int64_t kOutlineWork = 8;

bool Touches(const FloatRect& bounds, const IntRect& clip) {
  return double{bounds.right} >= clip.left && double{bounds.left} < clip.right &&
         double{bounds.bottom} >= clip.top && double{bounds.top} < clip.bottom;
}

}  // namespace

void PolygonFiller::EndPolygon(const FillJob& job) {
  if (!job.budget.Spend(kOutlineWork * (std::ssize(polygon_.Edges()) + polygon_.LostEdges()))) return;
  const std::optional<FloatRect> bounds = polygon_.Confine();
  if (polygon_.LostEdges() != 0) return ReportLimit("polygon edges");
  if (!bounds || !Touches(*bounds, job.clip)) return;
  if (!fast_.Fill(polygon_.Edges(), *bounds, job)) reference_.Fill(polygon_.Edges(), job);
}

}  // namespace reelpane
