#include "graphics/fill/scanline_filler.h"

#include <algorithm>
#include <bit>
#include <tuple>

#include "foundation/numeric.h"
#include "graphics/fill/span_painter.h"

namespace reelpane {
namespace {

// Paint work for each edge, sub-scanline, crossing and comparison, and the pixels of a span that cost a unit.
constexpr int64_t kEdgeWork = 60;
constexpr int64_t kSubScanlineWork = 15;
constexpr int64_t kCrossingWork = 8;
constexpr int64_t kComparisonWork = 5;
constexpr int32_t kSpanPixelsPerUnit = 16;

constexpr float kXOne = 1 << FillJob::kXFractionBits;
constexpr float kYOne = 1 << FillJob::kYFractionBits;

/// The first sub-scanline whose centre is not above a fixed-point height.
constexpr int32_t SubScanlineAt(int32_t y) {
  return (y + (1 << FillJob::kYFractionBits) / 2) >> FillJob::kYFractionBits;
}

/// The change of x from one sub-scanline to the next. Short edges multiply by a reciprocal.
float Slope(float width, int32_t height) {
  const auto divisor = static_cast<float>(height);
  return height >= -1024 && height < 1024 ? width * (kYOne / divisor) : width / (divisor / kYOne);
}

}  // namespace

void ScanlineFiller::Fill(std::span<const Edge> edges, int32_t firstRow, const FillJob& job) {
  const RowPainter paintRow = ChooseRowPainter(job);
  if (!paintRow || !job.budget.Spend(kEdgeWork * std::ssize(edges))) return;
  const IntRect sampled = job.Sampled();
  if (!CollectCrossings(edges, firstRow, job) || !coverage_.Setup(sampled.right, job.subsampleShift)) return;

  const int shift = job.subsampleShift;
  int32_t row = 0;
  while (!active_.IsEmpty() || !waiting_.IsEmpty()) {
    row = active_.IsEmpty() ? waiting_.Last().top >> shift : row + 1;
    int64_t work = 0;
    for (int32_t y = row << shift; y < (row + 1) << shift; ++y) {
      for (; !waiting_.IsEmpty() && waiting_.Last().top == y; waiting_.Pop()) active_.Append(waiting_.Last());
      work += kSubScanlineWork + SortActive();
      work += AddSpans(y, sampled, job.rule);
      const auto ended = [y](const Crossing& crossing) { return crossing.bottom == y + 1; };
      active_.SetSize(std::remove_if(active_.begin(), active_.end(), ended) - active_.begin());
    }
    if (row >= sampled.top) work += paintRow(job, coverage_.FirstTouched(), row, coverage_.Touched());
    coverage_.Clear();
    if (!job.budget.Spend(work)) return;
  }
}

ScanlineFiller::Crossing ScanlineFiller::MakeCrossing(const Edge& edge, int32_t index, int32_t firstRow,
                                                      const FillJob& job) {
  const int shift = job.subsampleShift;
  const int32_t fromY = RoundToInt(edge.from.y * kYOne) << shift;
  const int32_t toY = RoundToInt(edge.to.y * kYOne) << shift;
  const bool down = fromY < toY;
  const int32_t upperY = down ? fromY : toY;
  const float upperX = down ? edge.from.x : edge.to.x;

  const int32_t top = std::max(SubScanlineAt(upperY), job.clip.top << shift);
  const int32_t bottom = std::min(SubScanlineAt(down ? toY : fromY), job.writable.bottom << shift);
  const int32_t first = std::max(top, firstRow << shift);
  if (first >= bottom) return {};

  const float slope = Slope(edge.to.x - edge.from.x, toY - fromY);
  const float x = upperX + slope * (static_cast<float>(top) + 0.5f - static_cast<float>(upperY) / kYOne);
  const int32_t dx = RoundToInt(slope * kXOne);
  return {WrapAdd(RoundToInt(x * kXOne), WrapMul(dx, first - top)), dx, first, bottom, down ? 1 : -1, index};
}

/// False when nothing is to be drawn.
bool ScanlineFiller::CollectCrossings(std::span<const Edge> edges, int32_t firstRow, const FillJob& job) {
  waiting_.Clear();
  active_.Clear();
  if (!waiting_.SetCapacity(std::ssize(edges)) || !active_.SetCapacity(std::ssize(edges))) return false;

  for (const Edge& edge : edges) {
    const Crossing crossing = MakeCrossing(edge, waiting_.Count(), firstRow, job);
    if (crossing.top < crossing.bottom) waiting_.Append(crossing);
  }
  std::sort(waiting_.begin(), waiting_.end(),
            [](const Crossing& a, const Crossing& b) { return a.top > b.top; });
  return waiting_.Count() >= 2;
}

/// Answers the work. The crossings are mostly in order already, so they are sorted by insertion until that
/// proves costly.
int64_t ScanlineFiller::SortActive() {
  const auto isLeftOf = [](const Crossing& a, const Crossing& b) {
    return std::tie(a.x, a.index) < std::tie(b.x, b.index);
  };
  const int64_t sortSteps = int64_t{active_.Count()} * std::bit_width(active_.size());
  int64_t steps = 0;
  for (int32_t i = 1; i < active_.Count(); ++i) {
    for (int32_t j = i; j > 0 && isLeftOf(active_[j], active_[j - 1]); --j, ++steps) {
      std::swap(active_[j], active_[j - 1]);
    }
    if (steps > sortSteps) {
      std::sort(active_.begin(), active_.end(), isLeftOf);
      return (steps + sortSteps) * kComparisonWork;
    }
  }
  return steps * kComparisonWork;
}

/// Adds the spans of sub-scanline `y`, moves the crossings on to the next, and answers the work.
/// A crossing that opens a span which nothing closes stays where it is, unless it is alone.
int64_t ScanlineFiller::AddSpans(int32_t y, const IntRect& sampled, FillRule rule) {
  const auto advance = [](Crossing& crossing) { crossing.x = WrapAdd(crossing.x, crossing.dx); };
  int64_t work = kCrossingWork * active_.Count();
  Crossing* opening = nullptr;
  int32_t winding = 0;
  for (Crossing& crossing : active_) {
    winding = rule == FillRule::kEvenOdd ? !winding : winding + crossing.winding;
    if (!opening) {
      opening = &crossing;
      continue;
    }
    if (winding == 0) {
      const int32_t left = std::max(opening->x, sampled.left << FillJob::kXFractionBits);
      const int32_t right = std::min(crossing.x, sampled.right << FillJob::kXFractionBits);
      coverage_.AddSpan(y, left, right);
      work += (std::max(right - left, 0) >> FillJob::kXFractionBits) / kSpanPixelsPerUnit;
      advance(*std::exchange(opening, nullptr));
    }
    advance(crossing);
  }
  if (active_.Count() == 1) advance(active_[0]);
  return work;
}

}  // namespace reelpane
