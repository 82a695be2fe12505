#include "graphics/fill/coverage_buffer.h"

#include <algorithm>

#include "graphics/fill/fill_job.h"

namespace reelpane {
namespace {

constexpr int32_t GroupStart(int32_t column) { return column - column % Paint::kGroupSize; }

constexpr uint8_t SaturatingAdd(uint8_t value, uint8_t amount) {
  return std::min<uint8_t>(value, 255 - amount) + amount;
}

}  // namespace

bool CoverageBuffer::Setup(int32_t width, int subsampleShift) {
  shift_ = subsampleShift;
  const int32_t size = GroupStart(width) + Paint::kGroupSize;
  return size <= coverage_.Count() || coverage_.SetSize(size);
}

void CoverageBuffer::AddSpan(int32_t subScanline, int32_t left, int32_t right) {
  if (left >= right) return;
  const int32_t first = left >> FillJob::kXFractionBits;
  const int32_t last = right >> FillJob::kXFractionBits;
  begin_ = std::min(begin_, GroupStart(first));
  end_ = std::max(end_, GroupStart(last) + Paint::kGroupSize);

  const int firstShare = 255 - (left >> (FillJob::kXFractionBits - 8) & 255);
  const int lastShare = right >> (FillJob::kXFractionBits - 8) & 255;
  if (first == last) {
    Add(first, firstShare * lastShare >> 8 >> shift_);
    return;
  }
  Add(first, firstShare >> shift_);
  Add(last, lastShare >> shift_);

  // The last sub-scanline of a row gives one less, so that a covered pixel sums to 255.
  const bool endsRow = (subScanline + 1) % (1 << shift_) == 0;
  const auto full = static_cast<uint8_t>((256 >> shift_) - endsRow);
  for (uint8_t& pixel : coverage_.Span().subspan(first + 1, last - first - 1))
    pixel = SaturatingAdd(pixel, full);
}

void CoverageBuffer::Add(int32_t column, int amount) {
  coverage_[column] = SaturatingAdd(coverage_[column], static_cast<uint8_t>(amount));
}

void CoverageBuffer::Clear() {
  if (begin_ < end_) std::fill(coverage_.begin() + begin_, coverage_.begin() + end_, 0);
  begin_ = INT32_MAX;
  end_ = 0;
}

std::span<const uint8_t> CoverageBuffer::Touched() const {
  return begin_ < end_ ? coverage_.Span().subspan(begin_, end_ - begin_) : std::span<const uint8_t>();
}

}  // namespace reelpane
