/*
 * Turns the body of a morph definition into styles that hold a start and an end outline each.
 * DecodeMorphShape follows the stream: fill styles, line styles, then two runs of records, first
 * the start edges and then the end edges. Start edges wait in a list with the styles in force when
 * they were read. Each end edge is matched to the next waiting one, and the pair goes into both
 * outlines of its styles.
 */
#include "player/swf/shape_decoder.h"

namespace reelpane {
namespace {

using Record = ShapeRecordReader::Record;

class MorphDecoder {
 public:
  MorphDecoder(const DefinitionSource& source, MorphShape& morph) : source_(source), morph_(morph) {}

  void ReadMorphFillStyles() {
    // Numbers in the records count from 1 within the latest list, so the base is taken before that
    // list is appended. With 3 styles already present, fill number 2 becomes index 3 + 2 - 1 = 4.
    fillBase_ = morph_.GetStyleCount();
    ReadStyles([&](std::span<PaintStyle* const> forms) { ReadFillStyle(source_, forms, true); });
  }

  void ReadMorphLineStyles() {
    lineBase_ = morph_.GetStyleCount();
    ReadStyles([&](std::span<PaintStyle* const> forms) { ReadLineStyle(source_.stream, forms, true); });
  }

  /// Pairs the start edges with the end edges in order. A start edge without a partner shrinks to the
  /// point where the end edges stopped.
  void ReadMorphRecords() {
    DynArray<StyledEdge> startEdges;
    ReadEdges([&](const Edge& edge) {
      if (source_.allowance.Take(kPairBytes)) startEdges.Append({edge, styles_});
    });

    // Taken only now that the list has stopped growing. The second run changes styles_ too, but a
    // pair uses the styles stored with its start edge. Surplus end edges only move the resting
    // point.
    const StyledEdge* start = startEdges.begin();
    Point2 rest;
    ReadEdges([&](const Edge& end) {
      if (start != startEdges.end()) AddPair(*start++, end);
      rest = end.to;
    });
    while (start != startEdges.end()) AddPair(*start++, {rest, rest, rest, rest});
    morph_.Compact();
  }

 private:
  /// Indexes of the morph's styles.
  struct Styles {
    std::optional<int32_t> fill0;
    std::optional<int32_t> fill1;
    std::optional<int32_t> line;
  };

  struct StyledEdge {
    Edge edge;
    Styles styles;
  };

  /// Charged on top of the two records: the edge while it waits, and its interpolated copy.
  static constexpr size_t kPairBytes = 2 * sizeof(StyledEdge);

  template <typename Read>
  void ReadStyles(Read read) {
    for (uint32_t count = ReadStyleCount(source_.stream); count > 0; --count) {
      // Stopping early leaves fewer styles than the count declares; FindStyle handles the numbers
      // that then point past the end.
      if (source_.stream.Available() == 0 || !source_.allowance.Take(3 * kStyleBytes)) return;
      MorphPaintStyle style;
      read(std::array{style.start.Get(), style.end.Get()});
      morph_.AddStyle(std::move(style));
    }
  }

  template <typename Take>
  void ReadEdges(Take take) {
    ShapeRecordReader reader(source_);
    for (Record record; (record = reader.Next()) != Record::kEnd;) {
      if (record == Record::kEdge) {
        take(reader.GetEdge());
        continue;
      }
      const StyleChange& change = reader.GetStyleChange();
      if (change.newStyles) {
        ReadMorphFillStyles();
        ReadMorphLineStyles();
        reader.ReadIndexWidths();
      }
      // Unlike a shape's, each change names all three styles anew.
      styles_ = {FindStyle(fillBase_, change.fill0, MorphShape::kBaseStyle),
                 FindStyle(fillBase_, change.fill1, MorphShape::kBaseStyle),
                 FindStyle(lineBase_, change.line, std::nullopt)};
    }
  }

  // A missing or zero number means no style. An index past the last style gives the fallback: the
  // base style for a fill, nothing for a line.
  std::optional<int32_t> FindStyle(int32_t base, std::optional<uint32_t> number,
                                   std::optional<int32_t> fallback) const {
    if (number.value_or(0) == 0) return std::nullopt;
    const int32_t index = base + *number - 1;
    return index < morph_.GetStyleCount() ? index : fallback;
  }

  void AddPair(const StyledEdge& start, const Edge& end) {
    const Styles& styles = start.styles;
    const bool openMove = styles.fill0 || styles.fill1;
    auto addTo = [&](std::optional<int32_t> index) {
      if (index) AddMorphCubics(*morph_.GetStyle(*index), start.edge, end, openMove);
    };
    // With the same fill on both sides, or none on either, the edge bounds no fill. Its line is
    // added all the same.
    if (styles.fill0 != styles.fill1) {
      addTo(styles.fill0);
      addTo(styles.fill1);
    }
    addTo(styles.line);
  }

  /// A move goes into both outlines or into neither, so that their points stay paired.
  static void AddMorphCubics(MorphPaintStyle& style, const Edge& start, const Edge& end, bool openMove) {
    Path& startPath = style.start->EnsurePath();
    Path& endPath = style.end->EnsurePath();
    // Both outlines must already end exactly where the new edge starts. Edges with a line but no
    // fill begin with a move every time, since openMove is false for them.
    const bool joins = openMove && EndsAt(startPath, start.from) && EndsAt(endPath, end.from);
    PointFlags move = PointFlag::kMove;
    move.Set(PointFlag::kOpen, openMove);
    auto add = [&](Path& path, const Edge& edge) {
      if (!joins) path.AddPoint({edge.from.x, edge.from.y, 1}, move);
      path.CubicToPoint2(edge.control1, edge.control2, edge.to);
    };
    add(startPath, start);
    add(endPath, end);
  }

  static bool EndsAt(const Path& path, Point2 point) {
    return !path.IsEmpty() && path.GetCurrentPoint() == Point3{point.x, point.y, 1};
  }

  const DefinitionSource& source_;
  MorphShape& morph_;
  int32_t fillBase_ = 0;
  int32_t lineBase_ = 0;
  Styles styles_;
};

}  // namespace

void DecodeMorphShape(const DefinitionSource& source, MorphShape& morph) {
  MorphDecoder decoder(source, morph);
  decoder.ReadMorphFillStyles();
  decoder.ReadMorphLineStyles();
  decoder.ReadMorphRecords();
}

}  // namespace reelpane
