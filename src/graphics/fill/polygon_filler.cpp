#include "graphics/fill/polygon_filler.h"

#include "foundation/limit_report.h"
#include "foundation/numeric.h"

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

/// The sampled pixels that a polygon can cover.
IntRect AreaOf(const FloatRect& bounds, const FillJob& job) {
  const int32_t stray = FillJob::Stray(job.clip, job.subsampleShift);
  return job.Sampled().Intersection({FloorToInt(bounds.left) - stray, FloorToInt(bounds.top),
                                     CeilToInt(bounds.right) + stray, CeilToInt(bounds.bottom)});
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
  const IntRect area = AreaOf(*bounds, job);
  if (area.IsEmpty()) return;

  // An edge that is left without a partner stalls, so where it stands depends on all the rows above.
  const int32_t topRow = std::max(job.clip.top, FloorToInt(bounds->top));
  if (topRow < area.top && !polygon_.IsClosed(job.rule))
    return reference_.Fill(polygon_.Edges(), topRow, job);
  if (!fast_.Fill(polygon_.Edges(), area, job)) reference_.Fill(polygon_.Edges(), area.top, job);
}

}  // namespace reelpane
