#include "foundation/blitter.h"

#include <algorithm>
#include <cstring>

namespace reelpane {
namespace {

constexpr uint32_t kAlphaChannel = 0xFF000000;
constexpr uint32_t kColorChannels = 0x00FFFFFF;
constexpr uint32_t kAllChannels = kAlphaChannel | kColorChannels;

uint32_t WeightOf(float transparency) {
  return kOpaqueWeight - std::clamp(TruncToInt(transparency * 256.0), 0, 256);
}

template <typename Pixel>
void FillSolid(const PixelBuffer& area, uint32_t color) {
  const int32_t width = area.width;
  for (int32_t y = 0; y < area.height; ++y) std::fill_n(area.Row<Pixel>(y), width, static_cast<Pixel>(color));
}

void FillBlended(const PixelBuffer& area, uint32_t color, uint32_t channels, uint32_t weight,
                 BlendFunction function) {
  for (int32_t y = 0; y < area.height; ++y) {
    if (channels == kAllChannels && !function) {
      BlendRowToColor(color, area.Row<uint32_t>(y), area.width, weight);
      continue;
    }
    for (uint32_t& pixel : std::span(area.Row<uint32_t>(y), area.width)) {
      const uint32_t blended = BlendPixel(pixel, function ? function(color, pixel) : color, weight);
      pixel = (blended & channels) | (pixel & ~channels);
    }
  }
}

void CopyRows(const PixelBuffer& to, const PixelBuffer& from) {
  for (int32_t y = 0; y < to.height; ++y) std::memmove(to.Row(y), from.Row(y), to.rowBytes);
}

/// Calls `convert` with the address of each pixel of two buffers of one size.
template <typename Conversion>
void ConvertPixels(const PixelBuffer& to, const PixelBuffer& from, Conversion convert) {
  const ptrdiff_t width = to.width, toStep = to.depth / 8, fromStep = from.depth / 8;
  for (int32_t y = 0; y < to.height; ++y) {
    uint8_t* const out = to.Row(y);
    const uint8_t* const in = from.Row(y);
    for (ptrdiff_t x = 0; x < width; ++x) convert(out + x * toStep, in + x * fromStep);
  }
}

uint32_t& Pixel32(uint8_t* at) { return *reinterpret_cast<uint32_t*>(at); }
uint32_t Pixel32(const uint8_t* at) { return *reinterpret_cast<const uint32_t*>(at); }

}  // namespace

bool Blitter::FillRect(const PixelBuffer& destination, const IntRect* rect, uint32_t color) const {
  IntRect visible;
  if (rect && !rect->Intersect(clip, &visible)) return true;
  return FillRectEx(destination, rect ? &visible : nullptr, color, true, true, transparency, blendFunction);
}

bool Blitter::FillRectEx(const PixelBuffer& destination, const IntRect* rect, uint32_t color, bool writeColor,
                         bool writeAlpha, float fillTransparency, BlendFunction function) const {
  const PixelBuffer area = rect ? destination.View(*rect) : destination;
  uint32_t channels = (writeColor ? kColorChannels : 0) | (writeAlpha ? kAlphaChannel : 0);
  if (function && !channels) channels = kAlphaChannel;
  uint32_t weight = WeightOf(fillTransparency);
  if (!area.valid || weight == 0 || !channels) return false;
  if (weight == kOpaqueWeight - 1 && channels != kAllChannels) weight = kOpaqueWeight;

  const bool solid = weight == kOpaqueWeight && channels == kAllChannels && !function && !blendFunction;
  if (solid && area.bitsPerPixel == 8) {
    FillSolid<uint8_t>(area, color);
  } else if (solid && area.bitsPerPixel == 16) {
    FillSolid<uint16_t>(area, color);
  } else if (area.bitsPerPixel != 32) {
    return false;
  } else if (solid) {
    FillSolid<uint32_t>(area, color);
  } else {
    FillBlended(area, color, channels, weight, function);
  }
  return true;
}

bool Blitter::Blit(const PixelBuffer& destination, const IntRect* destinationRect, const PixelBuffer& source,
                   const IntRect* sourceRect, bool smooth, bool useSourceAlpha) {
  if (!destination.valid || !source.valid) return false;
  requestedSource_ = sourceRect ? *sourceRect : source.GetBounds();
  requestedDest_ = destinationRect ? *destinationRect : destination.GetBounds();
  Job job{destination,    requestedDest_, source, requestedSource_, WeightOf(transparency),
          useSourceAlpha, blendFunction};
  const IntRect bounds = destination.GetBounds().Intersection(clip);
  if (job.weight == 0 || !ClipBlitRects(source.GetBounds(), bounds, job.from, job.to)) return true;

  if (source.bitsPerPixel == 32 && destination.bitsPerPixel == 8) {
    return ConvertToGray8(destination.View(requestedDest_), source.View(requestedSource_));
  }
  if (source.bitsPerPixel != 32 || destination.bitsPerPixel != 32) return Convert(job);
  if (!job.IsScaled()) {
    BlitSpans32(job);
  } else if (smooth) {
    ScaleSmooth32(job);
  } else {
    ScaleNearest32(job);
  }
  return true;
}

bool Blitter::Convert(const Job& job) {
  if (job.IsScaled()) return false;
  const PixelBuffer to = job.destination.View(job.to);
  const PixelBuffer from = job.source.View(job.from);
  auto is = [&](int32_t fromBits, int32_t toBits) {
    return from.bitsPerPixel == fromBits && to.bitsPerPixel == toBits;
  };
  const bool alike = from.bitsPerPixel == to.bitsPerPixel && from.bytesPerPixel == to.bytesPerPixel;
  const bool plain = job.weight == kOpaqueWeight && !job.function && !job.useSourceAlpha;

  if (alike && (plain || is(16, 16))) {
    CopyRows(to, from);
  } else if (is(8, 8)) {
    ConvertPixels(to, from, [](uint8_t* out, const uint8_t* in) { *out = *in; });
  } else if (is(8, 32) && to.depth == 32) {
    ConvertPixels(to, from, [](uint8_t* out, const uint8_t* in) {
      Pixel32(out) = (Pixel32(out) & kAlphaChannel) | *in * 0x010101;
    });
  } else if (is(24, 32)) {
    ConvertPixels(to, from,
                  [](uint8_t* out, const uint8_t* in) { Pixel32(out) = in[0] << 16 | in[1] << 8 | in[2]; });
  } else if (is(32, 24)) {
    ConvertPixels(to, from, [](uint8_t* out, const uint8_t* in) {
      for (int i = 0; i < 3; ++i) out[i] = static_cast<uint8_t>(Pixel32(in) >> (16 - 8 * i));
    });
  } else {
    return false;
  }
  return true;
}

bool Blitter::ConvertToGray8(const PixelBuffer& destination, const PixelBuffer& source) {
  if (destination.bitsPerPixel != 8 || source.bitsPerPixel != 32) return false;
  if (destination.GetBounds() != source.GetBounds()) return false;
  ConvertPixels(destination, source, [](uint8_t* out, const uint8_t* in) {
    const uint32_t pixel = Pixel32(in);
    *out = static_cast<uint8_t>(((pixel >> 15 & 0x1FF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF)) >> 2);
  });
  return true;
}

void Blitter::BlitSpans32(const Job& job) {
  const PixelBuffer to = job.destination.View(job.to);
  const PixelBuffer from = job.source.View(job.from);
  for (int32_t y = 0; y < to.height; ++y) job.DrawRow(from.Row<uint32_t>(y), to.Row<uint32_t>(y), to.width);
}

void Blitter::Job::DrawRow(const uint32_t* pixels, uint32_t* row, int32_t n) const {
  if (function) {
    for (int32_t x = 0; x < n; ++x) {
      const uint32_t result = function(pixels[x], row[x]);
      row[x] = BlendPixel(row[x], result, useSourceAlpha ? AlphaWeight(result, weight) : weight);
    }
  } else if (useSourceAlpha) {
    BlendRowBySourceAlpha(pixels, row, n, weight);
  } else if (weight < kOpaqueWeight) {
    BlendRow(pixels, row, n, weight);
  } else {
    std::memmove(row, pixels, n * sizeof *row);
  }
}

void Blitter::Job::DrawSmoothRow(const uint32_t* pixels, uint32_t* row, int32_t n) const {
  if (!function || (weight == kOpaqueWeight && !useSourceAlpha)) return DrawRow(pixels, row, n);
  for (int32_t x = 0; x < n; ++x) {
    const uint32_t sample = pixels[x];
    row[x] =
        BlendPixel(function(sample, row[x]), sample, useSourceAlpha ? AlphaWeight(sample, weight) : weight);
  }
}

}  // namespace reelpane
