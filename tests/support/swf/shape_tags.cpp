/*
 * Encodes figures as the bodies of shape tags: a bounding box, then the tables of fills and lines,
 * then the edges as bit fields. An edge record names its style by its place in those tables,
 * counted from one. WriteStyles and EdgeWriter therefore have to walk the figures in the same
 * order and pass over the same unpainted ones. A morph keeps the start and end forms of each style
 * side by side in one table, but writes the edges of the two forms apart.
 */
#include <algorithm>
#include <bit>

#include "support/movie_builder.h"
#include "support/swf/edges.h"
#include "support/swf/tag_codes.h"

namespace reelpane::swf {
namespace {

using Figures = std::span<const Figure>;

unsigned CountFills(Figures figures) {
  return std::count_if(figures.begin(), figures.end(), [](const Figure& figure) { return figure.fill; });
}

unsigned CountLines(Figures figures) {
  return std::count_if(figures.begin(), figures.end(), [](const Figure& figure) { return figure.line; });
}

class EdgeWriter {
 public:
  EdgeWriter(Writer& out, Figures figures)
      : out_(out),
        fillBits_(std::bit_width(CountFills(figures))),
        lineBits_(std::bit_width(CountLines(figures))) {
    // Three fills need the indexes 0 to 3, so two bits; with no fills the width is zero and an
    // index takes no room. This header goes out on construction, so the styles must already be
    // written.
    out_.Align().Bits(fillBits_, 4).Bits(lineBits_, 4);
  }

  void Write(const Figure& figure) {
    // Index 0 stands for no style, so the count is raised before it is used.
    const int fill = figure.fill ? ++fillCount_ : 0;
    const int line = figure.line ? ++lineCount_ : 0;
    for (const Outline::Step& step : figure.outline.Steps()) {
      if (step.kind == Outline::Step::kMove) {
        Move(step.to, figure.fillOnRight ? 0 : fill, figure.fillOnRight ? fill : 0, line);
      } else if (step.kind == Outline::Step::kLine) {
        Straight(step.to);
      } else {
        Curve(step.control, step.to);
      }
    }
  }

  void End() { out_.Bits(0, 6).Align(); }

 private:
  struct Delta {
    int32_t x, y;
  };

  Delta Advance(Point to) {
    // Rounding the absolute position and not the step keeps errors from adding up: points at 0.03
    // and 0.06 pixels both round to 1 twip, so the second delta is 0.
    const Delta delta{ToTwips(to.x) - x_, ToTwips(to.y) - y_};
    x_ += delta.x;
    y_ += delta.y;
    return delta;
  }

  void Move(Point to, int leftFill, int rightFill, int line) {
    constexpr uint32_t kMoveAndAllStyles = 0x0F;
    Advance(to);
    // A move stores the position from the shape's origin, not a delta as edges do, so it reads the
    // pen after Advance.
    const int bits = SignedBits({x_, y_});
    out_.Bits(kMoveAndAllStyles, 6).Bits(bits, 5).Bits(x_, bits).Bits(y_, bits);
    out_.Bits(leftFill, fillBits_).Bits(rightFill, fillBits_).Bits(line, lineBits_);
  }

  void Straight(Point to) {
    const Delta delta = Advance(to);
    // The width is stored less two in four bits, so it runs from 2 to 17 and a delta must lie
    // between -65536 and 65535 twips.
    const int bits = std::max(2, SignedBits({delta.x, delta.y}));
    const bool slanted = delta.x != 0 && delta.y != 0;
    out_.Flag(true).Flag(true).Bits(bits - 2, 4).Flag(slanted);
    if (slanted) {
      out_.Bits(delta.x, bits).Bits(delta.y, bits);
    } else {
      // At least one delta is zero here, so the sum is the other one.
      out_.Flag(delta.x == 0).Bits(delta.x + delta.y, bits);
    }
  }

  void Curve(Point control, Point to) {
    // The control point is measured from the pen and the end point from the control point, so the
    // two calls can't be swapped.
    const Delta first = Advance(control);
    const Delta second = Advance(to);
    const int bits = std::max(2, SignedBits({first.x, first.y, second.x, second.y}));
    out_.Flag(true).Flag(false).Bits(bits - 2, 4);
    for (int32_t value : {first.x, first.y, second.x, second.y}) out_.Bits(value, bits);
  }

  Writer& out_;
  int fillBits_;
  int lineBits_;
  int fillCount_ = 0;
  int lineCount_ = 0;
  int32_t x_ = 0;
  int32_t y_ = 0;
};

// A count of 254 takes one byte; 255 marks a 16-bit count, so 300 becomes FF 2C 01.
void WriteCount(Writer& out, unsigned count) { count < 255 ? out.U8(count) : out.U8(255).U16(count); }

/// `forms` is the one form of a plain fill, or the start and end of a morph's.
void WriteFill(Writer& out, const std::vector<Fill>& forms, bool withAlpha) {
  // The type, the number of stops and the bitmap come from the first form, so the others must have
  // the same type and at least as many stops.
  const Fill& first = forms.front();
  out.U8(first.type);
  if (first.type == Fill::kSolid) {
    for (const Fill& form : forms) out.Rgb(form.color, withAlpha);
  } else if (first.type == Fill::kLinear || first.type == Fill::kRadial) {
    for (const Fill& form : forms) out.Transform(form.matrix);
    out.U8(first.stops.size());
    for (size_t i = 0; i < first.stops.size(); ++i) {
      for (const Fill& form : forms) out.U8(form.stops[i].position).Rgb(form.stops[i].color, withAlpha);
    }
  } else {
    out.U16(first.bitmapId);
    for (const Fill& form : forms) {
      const Matrix& m = form.matrix;
      // Bitmap pixels map to twips, so a scale of 1 is stored as 20. The offsets stay as they are
      // because Transform converts them itself.
      out.Transform({m.a * 20, m.b * 20, m.c * 20, m.d * 20, m.tx, m.ty});
    }
  }
}

void WriteStyles(Writer& out, std::initializer_list<Figures> forms, bool withAlpha) {
  const Figures first = *forms.begin();
  WriteCount(out, CountFills(first));
  for (size_t i = 0; i < first.size(); ++i) {
    if (!first[i].fill) continue;
    std::vector<Fill> fills;
    // Each form must have a fill wherever the first has one, as the optional is read unchecked.
    for (Figures form : forms) fills.push_back(*form[i].fill);
    WriteFill(out, fills, withAlpha);
  }
  WriteCount(out, CountLines(first));
  for (size_t i = 0; i < first.size(); ++i) {
    if (!first[i].line) continue;
    for (Figures form : forms) out.U16(ToTwips(form[i].line->width));
    for (Figures form : forms) out.Rgb(form[i].line->color, withAlpha);
  }
}

Area BoundsOf(Figures figures) {
  Point min, max;
  for (const Figure& figure : figures) {
    const double reach = figure.line ? figure.line->width / 2 : 0;
    for (const Outline::Step& step : figure.outline.Steps()) {
      // Control points count too: a curve stays within the triangle of its points, so the box may
      // be loose but doesn't cut the curve.
      for (Point point : {step.to, step.control}) {
        min = {std::min(min.x, point.x - reach), std::min(min.y, point.y - reach)};
        max = {std::max(max.x, point.x + reach), std::max(max.y, point.y + reach)};
      }
    }
  }
  return {min.x, min.y, max.x - min.x, max.y - min.y};
}

}  // namespace

void WriteEdges(Writer& out, std::span<const Figure> figures) {
  EdgeWriter edges(out, figures);
  for (const Figure& figure : figures) edges.Write(figure);
  edges.End();
}

}  // namespace reelpane::swf

namespace reelpane {

using namespace swf;

// The version picks the tag and must be 1 to 3; alpha is written for 3 alone.
MovieBuilder& MovieBuilder::DefineShape(uint16_t id, const std::vector<Figure>& figures, int version) {
  constexpr TagCode kTags[] = {kDefineShape, kDefineShape2, kDefineShape3};
  Writer out;
  out.U16(id).Rect(BoundsOf(figures));
  WriteStyles(out, {figures}, version == 3);
  WriteEdges(out, figures);
  return Tag(kTags[version - 1], out);
}

MovieBuilder& MovieBuilder::DefineBox(uint16_t id, Area area, Color color) {
  return DefineShape(id, {{Rectangle(area.x, area.y, area.width, area.height), Solid(color)}});
}

MovieBuilder& MovieBuilder::DefineMorph(uint16_t id, const std::vector<Figure>& start,
                                        const std::vector<Figure>& end) {
  Writer head;
  WriteStyles(head, {start, end}, true);
  WriteEdges(head, start);

  // The end edges take their styles from the start, so these figures carry no paint and their
  // style indexes are zero bits wide.
  std::vector<Figure> unpainted;
  for (const Figure& figure : end) unpainted.push_back({figure.outline});
  Writer out;
  // The size of the styles and start edges tells a reader how far to skip to the end edges.
  out.U16(id).Rect(BoundsOf(start)).Rect(BoundsOf(end)).U32(head.Data().size()).Raw(head.Data());
  WriteEdges(out, unpainted);
  return Tag(kDefineMorphShape, out);
}

}  // namespace reelpane
