#pragma once

#include <cstdint>
#include <span>

#include "foundation/dyn_array.h"

namespace reelpane {

/// How much of each pixel of one row a polygon covers, from 0 to 255, summed over the row's sub-scanlines.
class CoverageBuffer {
 public:
  /// Makes room for a row; false when memory runs out. The buffer must be clear.
  bool Setup(int32_t width, int subsampleShift);

  /// Adds one sub-scanline's share of [left, right), in 20.12 fixed point and within the width.
  void AddSpan(int32_t subScanline, int32_t left, int32_t right);
  void Clear();

  /// The groups of four pixels that spans have touched, and the column where they start.
  std::span<const uint8_t> Touched() const;
  int32_t FirstTouched() const { return begin_; }

 private:
  void Add(int32_t column, int amount);

  DynArray<uint8_t> coverage_;
  int shift_ = 0;
  int32_t begin_ = INT32_MAX;
  int32_t end_ = 0;
};

}  // namespace reelpane
