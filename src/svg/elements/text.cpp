/*
 * Lays out, draws and hit-tests a node's text, keeping glyphs and their bounds in ems and using
 * one matrix for font size and position. Setters only record what has changed. RebuildGeometry
 * then finds the font before anything is measured, because both measuring and drawing do nothing
 * while font_ is null. Draw puts the text matrix on the device, sends the text either to painting
 * or to a one-pixel probe, and renders the children afterwards.
 */
#include "svg/elements/text.h"

#include "player/characters/shape_painter.h"
#include "player/core/work_budget.h"
#include "player/doc/doc.h"
#include "player/render/render_driver.h"
#include "svg/core/attribute_rows.h"
#include "svg/limits.h"

namespace reelpane {
namespace {

constexpr std::string_view kDefaultFace = "helvetica";
constexpr float kNormalWeight = 400;
constexpr float kBoldWeight = 700;
/// Below this size a stroke cannot be scaled to ems.
constexpr float kSmallestStrokedSize = 0.0001f;
/// In ems. Accents and slanted glyphs reach out of the box of their layout.
constexpr float kGlyphOverhang = 0.5f;
constexpr uint32_t kProbeColor = 0xFFFFFF;

// The bit has to be the one that InheritFromParent tests for the same field.
constexpr SvgAttribute FontRow(SvgAttribute row, SvgInherited bit) {
  return row.In(SvgAttributeGroup::kFont).Inherited(bit).Styled();
}

template <typename ValueSyntax, auto kField>
constexpr SvgAttribute LayoutRow(const char* name) {
  return svg_rows::Field<ValueSyntax, kField, SvgChange::kGeometryDirty>(name).In(
      SvgAttributeGroup::kTextLayout);
}

}  // namespace

const SvgClass& SvgText::Class() const {
  using namespace svg_rows;
  using enum SvgChange;
  using enum SvgInherited;
  using Self = SvgText;
  // Family, style and weight mark the font dirty because ResolveFont looks the font up by them.
  // The size goes through its setter and dirties only the geometry, since it plays no part in the
  // lookup.
  static constexpr SvgAttribute kAttributes[] = {
      LayoutRow<Length, &Self::x_>("x"),
      LayoutRow<Length, &Self::y_>("y"),
      FontRow(Text<&Self::fontFamily_, &Self::SetFontFamily>("font-family"), kFontFamily),
      FontRow(Field<Keyword<SvgFontStyle>, &Self::fontStyle_, kFontDirty>("font-style"), kFontStyle),
      FontRow(Field<Keyword<SvgFontWeight>, &Self::fontWeight_, kFontDirty>("font-weight"), kFontWeight),
      FontRow(Accessor<Length, &Self::fontSize_, &Self::SetFontSize>("font-size"), kFontSize),
      LayoutRow<Length, &Self::wrapWidth_>("wrap-width"),
      LayoutRow<Length, &Self::lineSpacing_>("line-spacing"),
      LayoutRow<Keyword<SvgTextAlign>, &Self::align_>("text-align"),
      LayoutRow<Keyword<SvgTextEncoding>, &Self::encoding_>("text-encoding"),
      LayoutRow<Keyword<SvgTextSyntax>, &Self::syntax_>("text-syntax"),
      LayoutRow<Keyword<SvgXmlSpace>, &Self::xmlSpace_>("xml:space").Inherited(kXmlSpace),
      Text<&Self::text_, &Self::SetText>("text").In(SvgAttributeGroup::kReflectedOnly),
  };
  static const SvgClass kClass{kClassId, "CQX_SvgText", &SvgShape::Class(), kAttributes};
  return kClass;
}

bool SvgText::SetText(TextView text) {
  // The original white space is not kept, so a later change of xmlSpace_ does not touch text_; it
  // has to be set before the text. A null text leaves the old one in place.
  if (!text.IsNull()) Assign(text_, SvgSyntax::ApplyXmlSpace(text, xmlSpace_), SvgChange::kGeometryDirty);
  return !text.IsNull();
}

bool SvgText::SetFontFamily(TextView text) {
  const std::optional<std::string> family = SvgSyntax::CollapseWhiteSpace(text);
  if (!family) return false;
  if (family->size() > kMaxSvgFontFamilyLength) ReportLimit("length of a font family");
  // A family of 300 bytes keeps its first 256, and a shorter one is stored whole.
  Assign(fontFamily_, family->substr(0, kMaxSvgFontFamilyLength), SvgChange::kFontDirty);
  return true;
}

bool SvgText::SetFontSize(float size) {
  StopInheriting(SvgInherited::kFontSize);
  // The test also refuses NaN. fontSize_ therefore stays positive, which the divisions in
  // GetTextFormat and FillText rely on. A size of -3 leaves the previous value, 10 by default.
  if (size > 0) Assign(fontSize_, size, SvgChange::kGeometryDirty);
  return size > 0;
}

// Copies from the direct parent only, so the parent must have inherited first if a value is to
// come down from further up.
void SvgText::InheritFromParent() {
  SvgShape::InheritFromParent();
  const SvgText* parent = As<SvgText>(GetParent());
  // Under a parent that carries no font attributes, the fields keep the values they have.
  if (!parent) return;
  if (Inherits(SvgInherited::kFontFamily)) Assign(fontFamily_, parent->fontFamily_, SvgChange::kFontDirty);
  if (Inherits(SvgInherited::kFontStyle)) Assign(fontStyle_, parent->fontStyle_, SvgChange::kFontDirty);
  if (Inherits(SvgInherited::kFontWeight)) Assign(fontWeight_, parent->fontWeight_, SvgChange::kFontDirty);
  if (Inherits(SvgInherited::kFontSize)) Assign(fontSize_, parent->fontSize_, SvgChange::kGeometryDirty);
  // Marks no change, because only SetText reads this field and text already stored is not treated
  // again.
  if (Inherits(SvgInherited::kXmlSpace)) xmlSpace_ = parent->xmlSpace_;
}

void SvgText::RebuildGeometry() {
  if (HasChange(SvgChange::kFontDirty)) ResolveFont();
  // After a failed lookup this still goes ahead if an earlier font is there; without any font the
  // base class has nothing to measure.
  if (font_) SvgShape::RebuildGeometry();
}

void SvgText::ResolveFont() {
  const bool isBold = fontWeight_ == SvgFontWeight::kBold;
  FontStyle style;
  style.Set(FontStyleBit::kBold, isBold);
  style.Set(FontStyleBit::kItalic, fontStyle_ == SvgFontStyle::kItalic);
  // Boldness is passed both as a style bit and as a number, and isBold keeps the two in step:
  // kBold gives the bit and 700, any other weight no bit and 400.
  FontInterface* font = FontManager::Instance()->FindOrCreateFont(
      fontFamily_.empty() ? kDefaultFace : fontFamily_, style, isBold ? kBoldWeight : kNormalWeight,
      /*flags=*/0, /*allowFallback=*/true, fontKey_);
  if (!font) return;
  // Reached only with a font in hand. A failed lookup leaves the change pending, so the next
  // rebuild tries again, and font_ stays as it was.
  TakeChange(SvgChange::kFontDirty);
  Assign(font_, font, SvgChange::kGeometryDirty);
}

// Sets no size: the font size comes in through GetTextMatrix alone.
TextStyle SvgText::MakeTextStyle() const {
  TextStyle style;
  style.font = font_;
  style.html = true;
  style.paintFollowsText = true;
  return style;
}

TextFormat SvgText::GetTextFormat() const {
  // The wrap width is converted to ems, so 200 at a font size of 10 becomes 20, while the line
  // spacing is passed as it is. The cast of the alignment needs SvgTextAlign and TextAlign to
  // number their values alike.
  return {lineSpacing_, wrapWidth_ / fontSize_,
          encoding_ == SvgTextEncoding::kUtf8 ? TextEncoding::kUtf8 : TextEncoding::kBytes,
          static_cast<TextAlign>(align_)};
}

void SvgText::BuildOutline() {
  // Old bounds may remain here, but GetDefinitionBounds tests the same condition before it reads
  // them.
  if (!HasGlyphs()) return;
  textBounds_ = MakeTextStyle().LayoutText(text_, Matrix34(), GetTextFormat(), &WorkBudget::ForMeasuring());
}

bool SvgText::GetDefinitionBounds(Box& bounds) {
  if (!HasGlyphs()) return false;
  bounds = textBounds_;
  GetTextMatrix().TransformBox(bounds);
  // lineWidth holds half of the stroke's width, so all of it reaches out on each side. Text from 0
  // to 4 ems at size 10 and x 5 spans 5 to 45, and a lineWidth of 2 widens that to 3 to 47.
  const float reach = GetStyle().hasLine ? GetStyle().lineWidth : 0;
  bounds = {bounds.min - Point3{reach, reach, 0}, bounds.max + Point3{reach, reach, 0}};
  return true;
}

// In the node's space, not in ems: 5 at the default size of 10.
float SvgText::GetOverhang() const { return text_.empty() ? 0 : kGlyphOverhang * fontSize_; }

void SvgText::Draw(RenderDriver& driver, const Matrix34& parentMatrix) {
  RenderDevice* device = driver.GetDevice();
  // The user break is polled last, so only a node that would otherwise be drawn causes a poll.
  // Each of these exits skips the children too.
  if (!device || IsHidden() || (GetOwningDoc() && GetOwningDoc()->PollUserBreak())) return;
  const Matrix34 matrix = GetMatrix().Concat(parentMatrix);
  if (HasGlyphs() && IsActive()) {
    device->ClearTexture();
    // Applied from left to right: ems to the node's space, then through the node's own matrix and
    // its parent's.
    device->SetMatrix(GetTextMatrix().Concat(matrix));
    if (driver.IsHitTesting()) {
      ProbeText(driver, *device);
    } else {
      DrawText(driver, *device);
    }
  }
  // Runs even when this node has no glyphs of its own. The children get the matrix without the
  // text matrix, so this node's font size, x_ and y_ do not scale or shift them.
  ForEachChild([&](SvgNode& child) { child.Render(driver, matrix); });
}

void SvgText::DrawText(RenderDriver& driver, RenderDevice& device) {
  const PaintStyle& style = GetStyle();
  // The fill goes first so that the line lies on top of it.
  if (style.fillKind != PaintKind::kNone) FillText(driver, device);
  if (!style.hasLine) return;
  driver.SetColor(style.lineColor);
  driver.SetAlpha(style.lineAlpha);
  device.SetStrokeColorRGB(driver.GetEffectiveColor());
  device.SetOpacity(driver.GetEffectiveAlpha());
  StrokeText(device);
}

void SvgText::ProbeText(RenderDriver& driver, RenderDevice& device) {
  // The result is dropped on purpose: this clears what earlier drawing left in the pixel, so that
  // the second call answers for this text alone.
  TakeProbePixel(device);
  device.Translate(static_cast<float>(driver.GetHitOffsetX()), static_cast<float>(driver.GetHitOffsetY()));
  // Drawn opaque whatever the style's alpha, so faint text can still be hit. A gradient is probed
  // as a plain fill.
  device.SetOpacity(kOpaque);
  device.SetFillColorRGB(kProbeColor);
  device.SetStrokeColorRGB(kProbeColor);
  if (GetStyle().fillKind != PaintKind::kNone) DrawTextInto(device, DrawMode::kFill);
  if (GetStyle().hasLine) StrokeText(device);
  if (!TakeProbePixel(device)) return;
  driver.SetHitStyle(&GetStyle());
  driver.SetHitShape(nullptr);
  driver.ReportHit(this);
}

void SvgText::FillText(RenderDriver& driver, RenderDevice& device) {
  PaintStyle& style = GetStyle();
  driver.SetColor(style.fillColor);
  driver.SetAlpha(style.fillAlpha);
  device.SetFillColorRGB(driver.GetEffectiveColor());
  device.SetOpacity(driver.GetEffectiveAlpha());
  if (style.IsGradient()) {
    // Without a usable gradient the text gets no fill at all, rather than the plain fill colour.
    if (!SetUpGradient(device, style, driver.GetColorTransform())) return;
    // Undoes the text matrix for the paint, since a gradient is laid out in the node's space but
    // the glyphs are in ems. With x 5 and size 10, a gradient point at 25 moves to 20 and then to
    // 2 ems, which the text matrix brings back to 25.
    device.PaintTranslate(-x_, -y_);
    device.PaintScaleUniform(1 / fontSize_);
  }
  DrawTextInto(device, DrawMode::kFill);
  ClearPaint(device);
}

void SvgText::StrokeText(RenderDevice& device) {
  const float halfWidth = GetStyle().lineWidth;
  // Tested before the font size, because a hairline has no width to convert to ems.
  if (halfWidth == 0) return DrawTextInto(device, DrawMode::kHairline);
  if (fontSize_ <= kSmallestStrokedSize) return;
  // The text matrix scales the width up again: 2 at size 10 is set as 0.2 ems and comes out as 2.
  device.SetStrokeWidth(halfWidth / fontSize_);
  DrawTextInto(device, DrawMode::kStroke);
}

void SvgText::DrawTextInto(RenderDevice& device, DrawMode mode) {
  // Saved because DrawText may move the device's matrix, and a stroke after a fill has to start
  // from the same place.
  const Matrix34 matrix = device.GetMatrix();
  MakeTextStyle().DrawText(text_, &device, mode, GetTextFormat());
  device.SetMatrix(matrix);
}

}  // namespace reelpane
