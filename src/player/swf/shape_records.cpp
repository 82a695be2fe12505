/*
 * Decodes fill and line styles, and the bit-packed list of edges and style changes that uses them.
 * One bit at the start of each record tells Next which kind it is, and the result stays in edge_
 * or change_ until another record of that kind replaces it. The pen and the index widths carry
 * over between records, so these must be read in order. After a change that announces new styles,
 * the caller reads the new lists and calls ReadIndexWidths before going on.
 */
#include "player/swf/shape_records.h"

#include <algorithm>

#include "foundation/flags.h"
#include "player/swf/records.h"

namespace reelpane {
namespace {

// Tested as bits, not as whole values: 0x10 is a linear gradient, 0x12 a radial one, 0x41 a
// clipped bitmap. A type with neither kGradient nor kBitmap is a solid colour.
enum class FillType : uint8_t { kClipped = 0x01, kRadial = 0x02, kGradient = 0x10, kBitmap = 0x40 };

enum class ChangeFlag : uint32_t {
  kMove = 0x01,
  kFill0 = 0x02,
  kFill1 = 0x04,
  kLine = 0x08,
  kNewStyles = 0x10
};

/// What each record is charged to the allowance: a curve in one path, with its move.
constexpr size_t kRecordBytes = 4 * (sizeof(Point3) + sizeof(PointFlags));

/// Maps the 256 x 1 pixels of a ramp onto the square of 32768 twips that gradients are defined on.
Matrix34 RampToGradientSquare(PaintKind kind) {
  Matrix34 matrix;
  if (kind == PaintKind::kRadialGradient) {
    // Column 256 lands at 16384, half the square, so the ramp runs outwards from the centre.
    matrix.Scale(64, 16384, 0.5f);
  } else {
    // Column 0 goes to -128 and then to -16384, column 256 to 128 and then to 16384.
    matrix.Translate({-128, 0, 0});
    matrix.Scale(128, 128, 0.5f);
  }
  return matrix;
}

void ReadGradient(const DefinitionSource& source, std::span<PaintStyle* const> forms, PaintKind kind,
                  bool withAlpha) {
  SwfStream& stream = source.stream;
  for (PaintStyle* form : forms) {
    form->fillKind = kind;
    form->paintMatrix = RampToGradientSquare(kind).Concat(ReadMatrix(stream));
  }
  const uint32_t stopCount = std::min<uint32_t>(stream.ReadU8(), PaintStyle::kMaxStops);
  for (uint32_t i = 0; i < stopCount; ++i) {
    // The forms of a morph alternate within each stop: position and colour of the start, then of
    // the end.
    for (PaintStyle* form : forms) {
      form->stopPositions[i] = stream.ReadU8();
      const uint32_t argb = ReadColor(stream, withAlpha);
      form->stopColors[i] = argb & 0xFFFFFF;
      form->stopAlphas[i] = argb >> 24;
    }
  }
  // The ramp, and its copy under a colour transform.
  if (!source.allowance.Take(2 * PaintStyle::kRampSize * sizeof(uint32_t))) return;
  // Set last, so that a refused allowance leaves the count as it was, though the stream is already
  // past the stops.
  for (PaintStyle* form : forms) form->stopCount = stopCount;
}

// A width of 40 gives 20, while 0 and 1 both give a hairline, except that 0 in a morph means no
// line.
float HalfLineWidth(uint16_t twips, bool isMorph) {
  constexpr float kHairline = 0, kNoLine = -1;
  if (twips == 0 && isMorph) return kNoLine;
  return twips <= 1 ? kHairline : twips * 0.5f;
}

Point2 ToPoint2(IntPoint point) { return {static_cast<float>(point.x), static_cast<float>(point.y)}; }

}  // namespace

uint32_t ReadStyleCount(SwfStream& stream) {
  constexpr uint32_t kLongCountFollows = 0xFF;
  const uint32_t count = stream.ReadU8();
  return count == kLongCountFollows ? stream.ReadU16() : count;
}

void ReadFillStyle(const DefinitionSource& source, std::span<PaintStyle* const> forms, bool withAlpha) {
  SwfStream& stream = source.stream;
  const auto type = Flags<FillType>::FromBits(stream.ReadU8());
  if (type.Has(FillType::kGradient)) {
    const PaintKind kind =
        type.Has(FillType::kRadial) ? PaintKind::kRadialGradient : PaintKind::kLinearGradient;
    ReadGradient(source, forms, kind, withAlpha);
  } else if (type.Has(FillType::kBitmap)) {
    // The id comes once and serves both forms of a morph; the matrix comes once for each.
    Bitmap* bitmap = As<Bitmap>(source.dictionary.Find(stream.ReadU16()));
    for (PaintStyle* form : forms) {
      form->fillKind = type.Has(FillType::kClipped) ? PaintKind::kClippedBitmap : PaintKind::kTiledBitmap;
      form->bitmap = bitmap;
      form->paintMatrix = ReadMatrix(stream);
    }
  } else {
    for (PaintStyle* form : forms) {
      const uint32_t argb = ReadColor(stream, withAlpha);
      form->fillKind = PaintKind::kSolid;
      form->fillColor = argb & 0xFFFFFF;
      form->fillAlpha = argb >> 24;
    }
  }
}

void ReadLineStyle(SwfStream& stream, std::span<PaintStyle* const> forms, bool withAlpha) {
  for (PaintStyle* form : forms) {
    form->hasLine = true;
    form->lineWidth = HalfLineWidth(stream.ReadU16(), /*isMorph=*/forms.size() > 1);
  }
  // A second loop, since the widths of all forms come before the first colour.
  for (PaintStyle* form : forms) {
    const uint32_t argb = ReadColor(stream, withAlpha);
    form->lineColor = argb & 0xFFFFFF;
    form->lineAlpha = argb >> 24;
  }
}

ShapeRecordReader::ShapeRecordReader(const DefinitionSource& source)
    : stream_(source.stream), allowance_(source.allowance) {
  ReadIndexWidths();
}

void ShapeRecordReader::ReadIndexWidths() {
  // This must precede the run, which copies the stream's place when it is made.
  stream_.Align();
  SwfStream::BitRun fields(stream_);
  fillBits_ = fields.ReadUBits(4);
  lineBits_ = fields.ReadUBits(4);
}

ShapeRecordReader::Record ShapeRecordReader::Next() {
  // Charged before anything is read. Past the end of the data, the flag and the five change bits
  // all read as 0, which ends the list too.
  if (!allowance_.Take(kRecordBytes)) return Record::kEnd;
  if (!stream_.ReadFlag()) return ReadStyleChange() ? Record::kStyleChange : Record::kEnd;
  ReadEdge();
  return Record::kEdge;
}

Point2 ShapeRecordReader::Advance(int32_t dx, int32_t dy) {
  // The pen stays in integers, so that rounding to float does not add up along an outline.
  pen_ = {WrapAdd(pen_.x, dx), WrapAdd(pen_.y, dy)};
  return ToPoint2(pen_);
}

void ShapeRecordReader::ReadEdge() {
  SwfStream::BitRun fields(stream_);
  edge_.from = ToPoint2(pen_);
  edge_.isStraight = fields.ReadFlag();
  const int bits = fields.ReadUBits(4) + 2;
  auto readDelta = [&](bool hasX, bool hasY) {
    // A statement of its own, since x comes first in the data and the order in which arguments are
    // evaluated is unspecified.
    const int32_t dx = hasX ? fields.ReadSBits(bits) : 0;
    return Advance(dx, hasY ? fields.ReadSBits(bits) : 0);
  };

  Point2 control;
  if (edge_.isStraight) {
    const bool slanted = fields.ReadFlag();
    const bool upright = !slanted && fields.ReadFlag();
    edge_.to = readDelta(!upright, slanted || upright);
    control = (edge_.from + edge_.to) * 0.5f;
  } else {
    // Each delta starts where the last one left the pen, so the end point is relative to the
    // control point.
    control = readDelta(true, true);
    edge_.to = readDelta(true, true);
  }
  constexpr float kThird = 0.33333334f;
  // Each control lies two thirds of the way from its end to the quadratic's control. A straight
  // edge from 0 to 30 has its middle at 15, which gives 10 and 20.
  edge_.control1 = (control - edge_.from) * 2 * kThird + edge_.from;
  edge_.control2 = (control - edge_.to) * 2 * kThird + edge_.to;
}

bool ShapeRecordReader::ReadStyleChange() {
  SwfStream::BitRun fields(stream_);
  const auto flags = Flags<ChangeFlag>::FromBits(fields.ReadUBits(5));
  // Also empties the styles of the previous record: an absent style differs from 0, which is none.
  change_ = {.newStyles = flags.Has(ChangeFlag::kNewStyles)};
  if (flags.Has(ChangeFlag::kMove)) {
    const int bits = fields.ReadUBits(5);
    // A move sets the pen outright, where edges add to it.
    pen_.x = fields.ReadSBits(bits);
    pen_.y = fields.ReadSBits(bits);
  }
  if (flags.Has(ChangeFlag::kFill0)) change_.fill0 = fields.ReadUBits(fillBits_);
  if (flags.Has(ChangeFlag::kFill1)) change_.fill1 = fields.ReadUBits(fillBits_);
  if (flags.Has(ChangeFlag::kLine)) change_.line = fields.ReadUBits(lineBits_);
  return !flags.IsEmpty();
}

}  // namespace reelpane
