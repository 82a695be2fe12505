/*
 * Turns shape records into paths grouped by paint style. Style lists are appended to the shape,
 * style changes select current styles by index, and each edge is then added to the paths of the
 * styles selected at that moment. The records must therefore be handled strictly in stream order.
 */
#include "player/swf/shape_decoder.h"

namespace reelpane {
namespace {

using Record = ShapeRecordReader::Record;

class ShapeDecoder {
 public:
  ShapeDecoder(const DefinitionSource& source, Shape& shape, bool withAlpha)
      : source_(source), shape_(shape), withAlpha_(withAlpha) {}

  void ReadFillStyles() {
    // Taken before the list is appended, so indexes count within the newest list: with 5 styles
    // present, fill index 2 finds style 6.
    fillBase_ = shape_.GetStyleCount();
    ReadStyles([&](PaintStyle* style) {
      ReadFillStyle(source_, {&style, 1}, withAlpha_);
      style->BuildGradientRamp();
    });
  }

  void ReadLineStyles() {
    lineBase_ = shape_.GetStyleCount();
    ReadStyles([&](PaintStyle* style) { ReadLineStyle(source_.stream, {&style, 1}, withAlpha_); });
  }

  void ReadShapeRecords() {
    ShapeRecordReader reader(source_);
    for (Record record; (record = reader.Next()) != Record::kEnd;) {
      if (record == Record::kEdge) {
        AddEdge(reader.GetEdge());
        continue;
      }
      const StyleChange& change = reader.GetStyleChange();
      if (change.newStyles) {
        ReadFillStyles();
        ReadLineStyles();
        // The widths follow both lists in the stream and apply to the records after this one.
        reader.ReadIndexWidths();
      }
      ChangeStyles(change);  // Its indexes count in the lists that it brings, although they precede them.
    }
    shape_.Compact();
  }

 private:
  template <typename Read>
  void ReadStyles(Read read) {
    for (uint32_t count = ReadStyleCount(source_.stream); count > 0; --count) {
      // The count comes from the file, so missing bytes or a spent allowance end the list early.
      if (source_.stream.Available() == 0 || !source_.allowance.Take(kStyleBytes)) return;
      const auto style = MakeCounted<PaintStyle>();
      read(style.Get());
      shape_.AddStyle(style.Get());
    }
  }

  // Index 0 means no fill; an index that finds no style falls back to the base style.
  PaintStyle* FindFill(uint32_t index) const {
    if (index == 0) return nullptr;
    PaintStyle* style = shape_.GetStyle(fillBase_ + index - 1);
    return style ? style : shape_.GetStyle(Shape::kBaseStyle);
  }

  void ChangeStyles(const StyleChange& change) {
    if (change.fill0) fill0_ = FindFill(*change.fill0);
    if (change.fill1) fill1_ = FindFill(*change.fill1);
    if (change.line) line_ = *change.line ? shape_.GetStyle(lineBase_ + *change.line - 1) : nullptr;
  }

  void AddEdge(const Edge& edge) {
    // An edge with the same fill on both sides bounds nothing, so only the line gets it.
    if (fill0_ != fill1_) {
      AddStyleEdge(fill0_, edge);
      AddStyleEdge(fill1_, edge);
    }
    AddStyleEdge(line_, edge);
  }

  static void AddStyleEdge(PaintStyle* style, const Edge& edge) {
    if (!style) return;
    Path& path = style->EnsurePath();
    path.MoveToOpen(edge.from.x, edge.from.y);
    edge.isStraight ? path.LineToPoint2(edge.to) : path.CubicToPoint2(edge.control1, edge.control2, edge.to);
  }

  const DefinitionSource& source_;
  Shape& shape_;
  bool withAlpha_;
  int32_t fillBase_ = 0;
  int32_t lineBase_ = 0;
  // Borrowed from the shape, these stay selected, even across new style lists, until a change
  // names them again.
  PaintStyle* fill0_ = nullptr;
  PaintStyle* fill1_ = nullptr;
  PaintStyle* line_ = nullptr;
};

}  // namespace

void DecodeShape(const DefinitionSource& source, Shape& shape, bool withAlpha) {
  ShapeDecoder decoder(source, shape, withAlpha);
  decoder.ReadFillStyles();
  decoder.ReadLineStyles();
  decoder.ReadShapeRecords();
}

// No lists are read first, so both bases start at 0 and index 1 means the first style the shape
// already holds.
void DecodeGlyph(const DefinitionSource& source, Shape& shape) {
  ShapeDecoder(source, shape, false).ReadShapeRecords();
}

}  // namespace reelpane
