/*
 * Lays text out in ems and, given a device, draws it on the way. DrawText and LayoutText meet in
 * LayoutAndDraw, which prepares the style and lends it device and budget for one TextLayout run.
 * Run reads and places one character at a time; for aligned text BeginLine first measures ahead to
 * find where the line ends, with the style's state saved, and the same characters are then read
 * again for placing. The matrix's translation marks the start of the line and pen_ the distance
 * along it.
 */
#include "graphics/text/text_layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "graphics/render_device.h"

namespace reelpane {
namespace {

/// In ems: the width at which even unwrapped text breaks.
constexpr float kWidestLine = 65536;
constexpr float kNoYLimit = 0x1p32f;
constexpr float kFar = 6.4e6f;
// Inside out, so that the first point sets both corners, and a text that places nothing ends up
// without area.
constexpr Box kNoBounds = {{kFar, kFar, kFar}, {-kFar, -kFar, -kFar}};
/// The bounds take every font's descent in these units, whatever its em size.
constexpr float kDescentUnits = 2048;

constexpr bool IsLineBreak(uint16_t code) { return code == '\n' || code == '\r'; }
constexpr bool IsBlank(uint16_t code) { return code == ' ' || code == '\t'; }
constexpr bool EndsParagraph(uint16_t code) { return code == 0 || IsLineBreak(code); }
// Relies on the order of the enumerators: those from kLeft to kJustify are measured line by line,
// others break at any character.
constexpr bool KeepsWordsWhole(TextAlign align) {
  return align >= TextAlign::kLeft && align <= TextAlign::kJustify;
}

// The width of a space in ems, or of the first listed character for which the font has a glyph.
float ReferenceAdvance(FontInterface& font) {
  for (char code : std::string_view(" _M9mwA")) {
    if (const GlyphInterface* glyph = font.GetGlyph(code)) return glyph->GetAdvance().x / font.EmSize();
  }
  return 1;
}

// Stopping early is right only while later lines lie lower on the screen, so a rotated, skewed or
// mirrored matrix gets no limit. Run compares baselines, and letters rise above theirs, hence the
// extra line: with the clip ending at 600, a scale of 20 and a spacing of 1.5, the limit is 630.
float YLimit(const RenderDevice* device, const Matrix34& matrix, float lineSpacing) {
  if (!device) return kNoYLimit;
  for (size_t i = 0; i < 9; ++i) {
    const bool onDiagonal = i % 4 == 0;
    if (onDiagonal ? matrix[i] < 0 : matrix[i] != 0) return kNoYLimit;
  }
  return static_cast<float>(device->GetClipRect().bottom) + matrix.MapVector({0, lineSpacing, 0}).y;
}

Box BoxOf(const IntRect& rect) {
  Box box;
  box.Set(rect.left, rect.top, 0, rect.right, rect.bottom, 0);
  return box;
}

}  // namespace

Box TextStyle::DrawText(std::string_view text, RenderDevice* device, DrawMode mode,
                        const TextFormat& format) {
  if (!device || !device->GetTarget().valid) return {};
  const Matrix34 matrix = device->GetMatrix();
  return LayoutAndDraw(text, matrix, device, mode, format, device->Budget());
}

Box TextStyle::LayoutText(std::string_view text, const Matrix34& matrix, const TextFormat& format,
                          PaintBudget* budget) {
  PaintBudget own = kMeasuringBudget;
  return LayoutAndDraw(text, matrix, nullptr, DrawMode::kFill, format, budget ? *budget : own);
}

Box TextStyle::LayoutAndDraw(std::string_view text, const Matrix34& matrix, RenderDevice* device,
                             DrawMode mode, const TextFormat& format, PaintBudget& budget) {
  if (text.empty() || !budget.Spend(kPaintWorkPerText)) return {};
  FontInterface* const firstFont = GetFont();
  if (!firstFont) return {};
  if (text.size() > kMaxTextBytes) ReportLimit("text length");
  // The starting alignment, font and color go onto the stacks before the tags of the text push
  // theirs. device_ is not set yet, so PushFont only records the color that the device already
  // has.
  ApplyFontStyleBits();
  PushAlignment(format.align);
  PushFont(firstFont, device ? ColorFloatToRGB(device->GetFillColor()) : 0);

  device_ = device;
  budget_ = &budget;
  Box bounds = TextLayout(*this, *firstFont, text.substr(0, kMaxTextBytes), matrix, mode, format).Run();
  // Both are borrowed for this run only; the caller's device and budget may be gone by the next
  // call.
  device_ = nullptr;
  budget_ = nullptr;
  if (device) {
    bounds = Box::Intersect(bounds, BoxOf(device->GetClipRect()));
    // Run has moved the device's matrix along with the characters, so the caller's is put back.
    device->SetMatrix(matrix);
  }
  return bounds.HasArea() ? bounds : Box{};
}

// The style must have its budget set, while its device may be null. Em size, descent and gap width
// are taken from `font` once and hold for the whole text, even where a tag changes the font.
TextLayout::TextLayout(TextStyle& style, FontInterface& font, std::string_view text, const Matrix34& matrix,
                       DrawMode mode, const TextFormat& format)
    : style_(style),
      device_(style.device_),
      budget_(*style.budget_),
      text_(text),
      mode_(mode),
      format_(format),
      emsPerUnit_(1 / font.EmSize()),
      descent_(font.Descent() / kDescentUnits),
      referenceAdvance_(ReferenceAdvance(font)),
      wrapWidth_(format.wrapWidth > 0 ? format.wrapWidth : kWidestLine),
      yLimit_(YLimit(device_, matrix, format.lineSpacing)),
      matrix_(matrix),
      origin_(matrix.Translation()),
      justifiedSpace_(referenceAdvance_),
      bounds_(kNoBounds) {}

Box TextLayout::Run() {
  uint16_t previous = 0;
  for (Place place; !(bounds_.max.y > yLimit_); previous = place.code) {
    place = ReadAt(place.end);
    // Asked for every character, because a tag may have changed the alignment in the middle of a
    // line.
    if (!KeepsWordsWhole(style_.Alignment())) {
      lineEnd_.reset();
    } else if (pen_ == 0 && !lineEnd_) {
      place = BeginLine(place);
    }
    if (place.code == 0) break;
    // Aligned text drops spaces at the start of a line and after another space.
    const bool collapses = place.code == ' ' && style_.Alignment() != TextAlign::kNone;
    if (!collapses || (pen_ != 0 && previous != ' ')) {
      PlaceCharacter(place);
    } else if (ReachesLineEnd(place)) {
      // A dropped space can be the last character of the line, so the end has to be checked here
      // too.
      AdvanceLine();
    }
  }
  // Until now the bounds hold baselines. With a descent of 0.25 they grow by 0.75 em upward and
  // 0.25 em downward.
  bounds_.min.y -= matrix_.MapVector({0, 1 - descent_, 0}).y;
  bounds_.max.y += matrix_.MapVector({0, descent_, 0}).y;
  return bounds_;
}

// Reading

TextLayout::Place TextLayout::ReadAt(size_t position) {
  // A spent budget reads as the end of the text, which ends every loop that reads.
  if (budget_.IsExhausted()) return {0, position, position};
  // Reading applies the tags it passes to the style, so whoever only looks ahead must hold a
  // TextStyleSaver.
  const TextChar next = style_.NextTextChar(text_.substr(position), format_.encoding);
  budget_.Spend(static_cast<int64_t>(next.length) * kPaintWorkPerTextByte);
  return {next.code, position, position + next.length};
}

const GlyphInterface* TextLayout::GlyphOf(uint16_t code) {
  FontInterface* const font = style_.GetFont();
  return font && !IsLineBreak(code) ? font->GetGlyph(code) : nullptr;
}

Point2 TextLayout::AdvanceOf(uint16_t code, const GlyphInterface* glyph) const {
  if (glyph) return glyph->GetAdvance() * emsPerUnit_;
  return {code == kNoBreakSpace ? referenceAdvance_ : 0, 0};
}

// Measuring

TextLayout::Place TextLayout::BeginLine(Place first) {
  const TextAlign align = style_.Alignment();
  while (IsBlank(first.code)) first = ReadAt(first.end);
  const Line line = MeasureLine(first);
  lineEnd_ = line.end;

  // With a wrap width of 10, words of 8.5 and 3 gaps of 0.25, justified gaps become 0.5 each, a
  // right-aligned line shifts by 0.75 and a centered one by 0.375.
  const float slack = format_.wrapWidth - line.wordsWidth;
  const auto gaps = static_cast<float>(line.gaps);
  const bool stretches = align == TextAlign::kJustify && !line.endsParagraph && line.gaps > 0;
  justifiedSpace_ = stretches ? slack / gaps : referenceAdvance_;
  if (align == TextAlign::kRight || align == TextAlign::kCenter) {
    const float offset = slack - gaps * referenceAdvance_;
    // origin_ itself stays, so the next line starts from the unaligned edge again.
    MoveLineTo(origin_ + matrix_.MapVector({align == TextAlign::kCenter ? offset / 2 : offset, 0, 0}));
  }
  return first;
}

TextLayout::Line TextLayout::MeasureLine(Place first) {
  const TextStyleSaver saver(style_);
  Line line;
  Place place = first;
  for (int32_t gaps = 0; !EndsParagraph(place.code); ++gaps) {
    const size_t wordStart = place.start;
    const Word word =
        MeasureWord(place, wrapWidth_ - line.wordsWidth - static_cast<float>(gaps) * referenceAdvance_);
    // Only a word that has a line to itself is broken.
    if (!word.fits && gaps > 0) return {line.wordsWidth, line.gaps, wordStart};
    // Ends the line before the character that did not fit. If that is the very first, the line
    // still takes it, since the end is checked after placing; the text thus always moves on.
    if (!word.fits) return {word.width, 0, place.start};
    // Gaps are taken over only with a word that fits behind them, so blanks at the end of a line
    // do not count.
    line = {line.wordsWidth + word.width, gaps};
    while (IsBlank(place.code)) place = ReadAt(place.end);
  }
  return {line.wordsWidth, line.gaps, place.end, true};
}

TextLayout::Word TextLayout::MeasureWord(Place& place, float room) {
  float width = 0;
  for (; !IsBlank(place.code) && !EndsParagraph(place.code); place = ReadAt(place.end)) {
    const float wider = width + AdvanceOf(place.code, GlyphOf(place.code)).x;
    // A word that exactly fills the room does not fit.
    if (wider >= room) return {width, false};
    width = wider;
  }
  return {width, true};
}

bool TextLayout::IsLineBreakAt(size_t position) {
  const TextStyleSaver saver(style_);
  return IsLineBreak(ReadAt(position).code);
}

// Placing

void TextLayout::PlaceCharacter(Place place) {
  const uint16_t code = place.code;
  const GlyphInterface* const glyph = GlyphOf(code);
  Point2 advance = AdvanceOf(code, glyph);
  if (code == ' ' && style_.Alignment() == TextAlign::kJustify) advance.x = justifiedSpace_;
  // Text without a measured line end wraps here, just before the character that would reach the
  // width.
  if (!lineEnd_ && std::abs(pen_ + advance.x) >= wrapWidth_) AdvanceLine();
  if (IsLineBreak(code)) return AdvanceLine();

  if (code != ' ') {
    ExtendTextBounds(pen_, -advance.y);
    ExtendTextBounds(pen_ + advance.x, 0);
  }
  pen_ += advance.x;
  if (device_) {
    // Skipped lines go through the same layout and are merely not drawn.
    if (glyph && style_.linesToSkip <= 0) style_.DrawGlyph(*glyph, mode_, code);
    device_->TranslateVec(matrix_.MapVector({advance.x, advance.y, 0}));
    if (style_.paintFollowsText) device_->PaintTranslateVec({-advance.x, 0, 0});
  }
  // A line break that comes next ends the line itself; advancing here as well would leave an empty
  // line.
  if (ReachesLineEnd(place) && !IsLineBreakAt(place.end)) AdvanceLine();
}

void TextLayout::AdvanceLine() {
  // A skipped line does not move the origin, so the first line shown stands where the text begins.
  if (style_.linesToSkip > 0) {
    --style_.linesToSkip;
  } else {
    origin_ = origin_ + matrix_.MapVector({0, format_.lineSpacing, 0});
  }
  MoveLineTo(origin_);
  pen_ = 0;
  lineEnd_.reset();
}

void TextLayout::MoveLineTo(Point3 origin) {
  // Row 3 is the translation. Setting the whole matrix also discards the device's steps from
  // character to character.
  matrix_.SetRow(3, origin);
  if (device_) device_->SetMatrix(matrix_);
}

void TextLayout::ExtendTextBounds(float x, float y) {
  const Point3 line = matrix_.Translation();
  bounds_.ExtendToPoint(matrix_.MapVector({x, y, 0}) + Point3{line.x, line.y, 0});
}

}  // namespace reelpane
