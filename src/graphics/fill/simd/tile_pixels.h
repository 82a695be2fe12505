#pragma once

#include "graphics/fill/simd/vectors.h"

// The twins of the targets in span_painter.cpp. Each holds a vector of pixels of one row in 32-bit lanes,
// from an address that is writable for all of them, or with "Where" for the lanes that are not 0.

namespace reelpane {
namespace {

struct Pixels32 {
  static constexpr int kBytes = 4;

  explicit Pixels32(const TileJob&) {}

  Ints Convert(Ints colors, int32_t) const { return colors; }
  void Replace(void* address, Ints converted) const { Store(address, converted); }
  void Blend(void* address, Ints colors, Words weights, int32_t) const {
    Store(address, BlendPixels(Load(address), colors, weights));
  }
  void BlendWhere(void* address, Ints colors, Words weights, int32_t, Ints where) const {
    StoreWhere(address, BlendPixels(LoadWhere(address, where), colors, weights), where);
  }
};

/// 16-bit pixels of the job's layout, widened to one a lane.
class Pixels16 {
 public:
  static constexpr int kBytes = 2;

  explicit Pixels16(const TileJob& job)
      : redBlue_(Splat(static_cast<int32_t>(job.layout16.redBlueMask))),
        green_(Splat(static_cast<int32_t>(~job.layout16.redBlueMask & 0xFFFF))),
        redShift_(job.layout16.redShift),
        greenShift_(job.layout16.greenShift),
        blueShift_(job.layout16.blueShift) {
    // In both halves of each lane. A part begins at a multiple of four columns, so each lane keeps its own
    // column of the matrix.
    for (int row = 0; row < 4; ++row) {
      for (int lane = 0; lane < kLanes; ++lane) dither_[row][lane] = kDither16[row][lane & 3] * 0x10001;
    }
  }

  /// Dither16: each channel becomes min((32 c + d) >> 8, 31), two of them at once in 16-bit halves.
  Ints Convert(Ints colors, int32_t y) const {
    const Words dither = As<Words>(dither_[y & 3]);
    const auto narrow = [&](Ints channels) {
      return As<Ints>(Min(((As<Words>(channels) << 5) + dither) >> 8, Words{} + 31));
    };
    const Ints redBlue = narrow(colors & 0x00FF00FF), green = narrow(colors >> 8 & 0xFF);
    return (redBlue >> 16) << redShift_ | green << greenShift_ | (redBlue & 0xFFFF) << blueShift_;
  }

  void Replace(void* address, Ints converted) const { StoreHalves(address, converted); }
  void Blend(void* address, Ints colors, Words weights, int32_t y) const {
    StoreHalves(address, Blended(LoadHalves(address), colors, weights, y));
  }
  void BlendWhere(void* address, Ints colors, Words weights, int32_t y, Ints where) const {
    alignas(64) int32_t pixels[kLanes] = {};
    auto* const halves = static_cast<uint16_t*>(address);
    for (int lane = 0; lane < kLanes; ++lane) {
      if (where[lane] != 0) pixels[lane] = halves[lane];
    }
    const Ints blended = Blended(Load(pixels), colors, weights, y);
    for (int lane = 0; lane < kLanes; ++lane) {
      if (where[lane] != 0) halves[lane] = static_cast<uint16_t>(blended[lane]);
    }
  }

 private:
  using Halves = uint16_t __attribute__((vector_size(REELPANE_VECTOR_BYTES / 2)));

  static Ints LoadHalves(const void* address) {
    Halves halves;
    std::memcpy(&halves, address, sizeof halves);
    return __builtin_convertvector(halves, Ints);
  }

  static void StoreHalves(void* address, Ints pixels) {
    const Halves halves = __builtin_convertvector(pixels, Halves);
    std::memcpy(address, &halves, sizeof halves);
  }

  /// Blend16, with the weight of BlendPixels (0 to 256) brought to 0 to 32 with the pixel's dither. Each of
  /// the two groups of channels is from x (32 - w) + to x w, in which no channel reaches the next.
  Ints Blended(Ints pixels, Ints colors, Words weights, int32_t y) const {
    const Ints weight = (((dither_[y & 3] & 0xFF) >> 5) + (As<Ints>(weights) & 0xFFFF)) >> 3;
    const Ints converted = Convert(colors, y);
    const auto blend = [&](Ints mask) {
      const Ints from = pixels & mask;
      return (from * 32 + ((converted & mask) - from) * weight) >> 5 & mask;
    };
    return blend(redBlue_) | blend(green_);
  }

  Ints dither_[4];
  Ints redBlue_;
  Ints green_;
  int32_t redShift_;
  int32_t greenShift_;
  int32_t blueShift_;
};

}  // namespace
}  // namespace reelpane
