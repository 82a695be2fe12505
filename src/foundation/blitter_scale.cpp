#include <algorithm>
#include <array>

#include "foundation/blitter.h"

namespace reelpane {
namespace {

/// Source positions have 16 bits of fraction.
constexpr int kFractionBits = 16;
constexpr int64_t kOne = int64_t{1} << kFractionBits;

/// Samples are gathered in runs of this many, so that they can be blended as rows.
constexpr int32_t kRunLength = 256;

/// How one axis of the destination maps onto the source buffer.
class Axis {
 public:
  Axis(int32_t sourceStart, int32_t sourceEnd, int32_t destinationStart, int32_t destinationEnd, int32_t size)
      : step_((int64_t{sourceEnd} - sourceStart) * kOne / (int64_t{destinationEnd} - destinationStart)),
        origin_(sourceStart * kOne),
        destinationStart_(destinationStart),
        last_(size - 1) {}

  int64_t Step() const { return step_; }
  int64_t PositionOf(int32_t destination) const {
    return origin_ + (destination - destinationStart_) * step_;
  }

  /// The pixel that holds `position`, or the nearest one of the buffer.
  int32_t Index(int64_t position) const {
    return static_cast<int32_t>(std::clamp<int64_t>(position >> kFractionBits, 0, last_));
  }
  /// How far `position` is on the way to the next pixel.
  static uint32_t Weight(int64_t position) { return position >> (kFractionBits - 8) & 0xFF; }

 private:
  int64_t step_;
  int64_t origin_;
  int64_t destinationStart_;
  int64_t last_;
};

/// The two source rows around a position, and the ways to take a pixel from them.
struct SourceRows {
  Axis across;
  const uint32_t* upper;
  const uint32_t* lower;
  uint32_t lowerWeight;

  uint32_t Nearest(int64_t x) const { return upper[across.Index(x)]; }

  uint32_t Bilinear(int64_t x) const {
    const int32_t left = across.Index(x);
    const int32_t right = across.Index(x + kOne);
    return BlendPixel(BlendPixel(upper[left], upper[right], Axis::Weight(x)),
                      BlendPixel(lower[left], lower[right], Axis::Weight(x)), lowerWeight);
  }

  /// The mean of the upper row's pixels that begin within one step from `x`.
  uint32_t BoxAverage(int64_t x) const {
    const int32_t first = across.Index(x + kOne - 1);
    const int32_t count = across.Index(x + across.Step() - 1) - first + 1;
    if (count == 1) return upper[first];
    std::array<uint64_t, 4> sums{};
    for (uint32_t pixel : std::span(upper + first, count)) {
      for (size_t channel = 0; channel < 4; ++channel) sums[channel] += pixel >> 8 * channel & 0xFF;
    }
    uint32_t mean = 0;
    for (size_t channel = 0; channel < 4; ++channel) {
      mean |= static_cast<uint32_t>(sums[channel] / count) << 8 * channel;
    }
    return mean;
  }
};

/// Maps the rectangle `from` of a source onto `to`.
class Scaler {
 public:
  Scaler(const PixelBuffer& source, const IntRect& from, const IntRect& to)
      : source_(source),
        across_(from.left, from.right, to.left, to.right, source.width),
        down_(from.top, from.bottom, to.top, to.bottom, source.height) {}

  bool Widens() const { return across_.Step() < kOne; }

  /// Hands `draw` the samples for the `visible` part of `destination`, run by run.
  template <auto kSample, typename Draw>
  void Run(const PixelBuffer& destination, const IntRect& visible, Draw draw) const {
    std::array<uint32_t, kRunLength> samples;
    for (int32_t y = visible.top; y < visible.bottom; ++y) {
      const SourceRows rows = RowsAt(down_.PositionOf(y));
      int64_t position = across_.PositionOf(visible.left);
      for (int32_t x = visible.left; x < visible.right; x += kRunLength) {
        const int32_t n = std::min(kRunLength, visible.right - x);
        for (int32_t i = 0; i < n; ++i, position += across_.Step()) samples[i] = (rows.*kSample)(position);
        draw(samples.data(), destination.Row<uint32_t>(y) + x, n);
      }
    }
  }

 private:
  SourceRows RowsAt(int64_t y) const {
    return {across_, source_.Row<uint32_t>(down_.Index(y)), source_.Row<uint32_t>(down_.Index(y + kOne)),
            Axis::Weight(y)};
  }

  const PixelBuffer& source_;
  Axis across_;
  Axis down_;
};

}  // namespace

void Blitter::ScaleNearest32(const Job& job) const {
  const Scaler scaler(job.source, requestedSource_, requestedDest_);
  scaler.Run<&SourceRows::Nearest>(job.destination, job.to, [&](auto... run) { job.DrawRow(run...); });
}

void Blitter::ScaleSmooth32(const Job& job) const {
  const Scaler scaler(job.source, requestedSource_, requestedDest_);
  const auto draw = [&](auto... run) { job.DrawSmoothRow(run...); };
  if (scaler.Widens()) {
    scaler.Run<&SourceRows::Bilinear>(job.destination, job.to, draw);
  } else {
    scaler.Run<&SourceRows::BoxAverage>(job.destination, job.to, draw);
  }
}

}  // namespace reelpane
