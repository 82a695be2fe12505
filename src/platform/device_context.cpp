/*
 * Reads, writes and copies pixels of different depths by way of one common form, 0xAARRGGBB.
 * ReadColor turns a stored pixel into that form and WriteColor turns it back, going through grey
 * levels or the palette at 1 and 8 bits. StretchFrom picks the source row for each target row,
 * then hands both to CopyRow, which moves bytes, or to StretchRow, which converts pixel by pixel.
 * Rows are clipped in StretchFrom, columns in the two row functions.
 */
#include "platform/device_context.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace reelpane {
namespace {

template <typename Pixel>
Pixel Load(const uint8_t* row, size_t x) {
  Pixel pixel;
  // Borrowed rows need not be aligned for Pixel, so the bytes are copied rather than read through
  // a cast pointer.
  std::memcpy(&pixel, row + x * sizeof pixel, sizeof pixel);
  return pixel;
}

template <typename Pixel>
void Store(uint8_t* row, size_t x, Pixel pixel) {
  std::memcpy(row + x * sizeof pixel, &pixel, sizeof pixel);
}

/// The channel in the low `bits` of `value` as a byte; its top bits repeat, so that white stays white.
uint32_t Widen(uint32_t value, int32_t bits) {
  // The mask also drops the channels above this one, so callers need not. For 5 bits, 31 becomes
  // 0xF8, and 0xF8 | 7 is 0xFF.
  const uint32_t high = value << (8 - bits) & 0xFF;
  return high | high >> bits;
}

uint32_t Unpack16(uint32_t pixel, ChannelBits bits) {
  return Widen(pixel >> (bits.green + bits.blue), bits.red) << 16 |
         Widen(pixel >> bits.blue, bits.green) << 8 | Widen(pixel, bits.blue);
}

// Keeps the top bits of each channel: with widths 5, 6 and 5, 0xFF0000 becomes 31 << 11, or
// 0xF800.
uint16_t Pack16(uint32_t color, ChannelBits bits) {
  const uint32_t red = (color >> 16 & 0xFF) >> (8 - bits.red);
  const uint32_t green = (color >> 8 & 0xFF) >> (8 - bits.green);
  const uint32_t blue = (color & 0xFF) >> (8 - bits.blue);
  return static_cast<uint16_t>((red << bits.green | green) << bits.blue | blue);
}

// Green counts twice; the weights add up to 4, so the result stays within 0 to 255.
int Brightness(uint32_t color) {
  return ((color >> 16 & 0xFF) + 2 * (color >> 8 & 0xFF) + (color & 0xFF)) / 4;
}

uint32_t ColorOfIndex(const DeviceBitmap& bitmap, uint32_t index) {
  if (index < bitmap.palette.size()) return bitmap.palette[index];
  // Also reached when a palette is too short for the index. At 8 bits, 0x80 becomes 0x808080; at 1
  // bit, 1 becomes white.
  return index * (bitmap.bitsPerPixel == 1 ? 0xFFFFFF : 0x010101);
}

/// Palettes are ramps of grey, so brightness alone picks the entry.
uint8_t IndexOfColor(const DeviceBitmap& bitmap, uint32_t color) {
  const int brightness = Brightness(color);
  // At 1 bit the shift is 7, so a brightness of 128 or more gives 1; at 8 bits the brightness is
  // the index.
  if (bitmap.palette.empty()) return static_cast<uint8_t>(brightness >> (8 - bitmap.bitsPerPixel));
  const auto nearest = std::ranges::min_element(
      bitmap.palette, {}, [&](uint32_t entry) { return std::abs(Brightness(entry) - brightness); });
  return static_cast<uint8_t>(nearest - bitmap.palette.begin());
}

// The leftmost of eight pixels is the highest bit.
uint8_t BitOf(size_t x) { return static_cast<uint8_t>(0x80 >> x % 8); }

uint32_t ReadColor(const DeviceBitmap& bitmap, const uint8_t* row, size_t x) {
  switch (bitmap.bitsPerPixel) {
    case 1:
      return ColorOfIndex(bitmap, (row[x / 8] & BitOf(x)) != 0);
    case 8:
      return ColorOfIndex(bitmap, row[x]);
    case 16:
      return Unpack16(Load<uint16_t>(row, x), bitmap.channels);
    case 24:
      return row[3 * x] << 16 | row[3 * x + 1] << 8 | row[3 * x + 2];
    default:
      return Load<uint32_t>(row, x);
  }
}

void WriteColor(const DeviceBitmap& bitmap, uint8_t* row, size_t x, uint32_t color) {
  switch (bitmap.bitsPerPixel) {
    case 1:
      // The other seven pixels in this byte must keep their bits.
      row[x / 8] = IndexOfColor(bitmap, color) ? row[x / 8] | BitOf(x) : row[x / 8] & ~BitOf(x);
      break;
    case 8:
      row[x] = IndexOfColor(bitmap, color);
      break;
    case 16:
      Store(row, x, Pack16(color, bitmap.channels));
      break;
    case 24:
      for (size_t i = 0; i < 3; ++i) row[3 * x + i] = static_cast<uint8_t>(color >> (16 - 8 * i));
      break;
    default:
      Store(row, x, color);
  }
}

/// Whether the bytes of a pixel mean the same in both.
bool HaveSamePixels(const DeviceBitmap& a, const DeviceBitmap& b) {
  if (a.bitsPerPixel != b.bitsPerPixel) return false;
  // Never true for 1 and 8 bits: their palettes may differ, and CopyRow counts in whole bytes per
  // pixel.
  return a.bitsPerPixel == 16 ? a.channels == b.channels : a.bitsPerPixel > 16;
}

/// The pixels of one row of a bitmap that a rectangle spans; they may reach beyond the bitmap.
struct RowPart {
  const DeviceBitmap& bitmap;
  uint8_t* row;
  int64_t x;
  int64_t width;
};

/// For parts of one width and the same pixels.
void CopyRow(const RowPart& to, const RowPart& from) {
  // Offsets within the part that lie inside both bitmaps: if to.x is -3 and from.x is -5, copying
  // starts at 5.
  const int64_t first = std::max({int64_t{0}, -to.x, -from.x});
  const int64_t end = std::min({to.width, to.bitmap.width - to.x, from.bitmap.width - from.x});
  const int64_t bytes = to.bitmap.bitsPerPixel / 8;
  if (first >= end) return;
  // Source and target may be the same row, so the ranges can overlap.
  std::memmove(to.row + (to.x + first) * bytes, from.row + (from.x + first) * bytes, (end - first) * bytes);
}

void StretchRow(const RowPart& to, const RowPart& from) {
  const int64_t end = std::min(to.width, to.bitmap.width - to.x);
  for (int64_t i = std::max(int64_t{0}, -to.x); i < end; ++i) {
    // Stretching 2 pixels to 4 reads offsets 0, 0, 1, 1; shrinking 4 to 2 reads 0 and 2.
    const int64_t fromX = from.x + (from.width == to.width ? i : i * from.width / to.width);
    if (fromX < 0 || fromX >= from.bitmap.width) continue;
    WriteColor(to.bitmap, to.row, to.x + i, ReadColor(from.bitmap, from.row, fromX));
  }
}

}  // namespace

uint32_t DeviceContext::GetPixel(int32_t x, int32_t y) const {
  return Contains(x, y) ? ReadColor(bitmap_, Row(y), x) : 0;
}

void DeviceContext::SetPixel(int32_t x, int32_t y, uint32_t color) {
  if (Contains(x, y)) WriteColor(bitmap_, Row(y), x, color);
}

bool DeviceContext::StretchFrom(const DeviceRect& to, const DeviceContext& source, const DeviceRect& from) {
  // Also keeps the divisions by the target's width and height from dividing by zero.
  if (std::min({to.width, to.height, from.width, from.height}) <= 0) return false;
  const auto drawRow =
      from.width == to.width && HaveSamePixels(bitmap_, source.bitmap_) ? CopyRow : StretchRow;
  const int64_t bottom = std::min<int64_t>(int64_t{to.y} + to.height, bitmap_.height);
  for (int64_t y = std::max(to.y, 0); y < bottom; ++y) {
    // Since y is 64 bits wide, the product cannot overflow. It starts no higher than to.y, so the
    // offset is never negative.
    const int64_t fromY = from.y + (y - to.y) * from.height / to.height;
    // Column 0 stands for the whole row here; the row functions check the columns.
    if (!source.Contains(0, fromY)) continue;
    drawRow({bitmap_, Row(y), to.x, to.width}, {source.bitmap_, source.Row(fromY), from.x, from.width});
  }
  return true;
}

}  // namespace reelpane
