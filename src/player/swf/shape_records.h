#pragma once

#include <optional>
#include <span>

#include "player/characters/paint_style.h"
#include "player/core/allowance.h"
#include "player/core/character_dictionary.h"
#include "player/swf/swf_stream.h"

// The records that shapes, glyphs and morph shapes are made of.

namespace reelpane {

/// What the decoders of definitions work with.
struct DefinitionSource {
  SwfStream& stream;
  const CharacterDictionary& dictionary;
  Allowance& allowance;
};

/// What a style is charged to the allowance: itself, its path and the blocks that they lie in.
inline constexpr size_t kStyleBytes = sizeof(PaintStyle) + sizeof(CountedPath) + 128;

/// The length of a list of fill or line styles.
uint32_t ReadStyleCount(SwfStream& stream);

/// Both read one style into `forms`: the one form of a plain style, or the start and the end of a morph's.
/// A morph's line of width 0 gets a negative width.
void ReadFillStyle(const DefinitionSource& source, std::span<PaintStyle* const> forms, bool withAlpha);
void ReadLineStyle(SwfStream& stream, std::span<PaintStyle* const> forms, bool withAlpha);

/// A straight edge, or a quadratic curve raised to a cubic. The controls of a straight one lie on it.
struct Edge {
  Point2 from;
  Point2 control1;
  Point2 control2;
  Point2 to;
  bool isStraight = false;
};

/// The styles that later edges get. Each counts from 1 in the latest list of its kind that came before
/// this record; 0 is none.
struct StyleChange {
  std::optional<uint32_t> fill0;
  std::optional<uint32_t> fill1;
  std::optional<uint32_t> line;
  bool newStyles = false;  ///< New lists follow, and after them comes a call to ReadIndexWidths.
};

/// Reads a list of edges and style changes, following the pen.
class ShapeRecordReader {
 public:
  enum class Record { kEnd, kEdge, kStyleChange };

  explicit ShapeRecordReader(const DefinitionSource& source);

  /// Also ends the list when the data or the allowance runs out.
  Record Next();
  const Edge& GetEdge() const { return edge_; }
  const StyleChange& GetStyleChange() const { return change_; }

  void ReadIndexWidths();

 private:
  void ReadEdge();
  bool ReadStyleChange();
  Point2 Advance(int32_t dx, int32_t dy);

  SwfStream& stream_;
  Allowance& allowance_;
  int fillBits_ = 0;
  int lineBits_ = 0;
  IntPoint pen_;
  Edge edge_;
  StyleChange change_;
};

}  // namespace reelpane
