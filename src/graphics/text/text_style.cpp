/*
 * Turns marked-up text into characters while keeping track of the style they are to be shown in.
 * NextTextChar applies the tags before a character and answers both together; ApplyTag passes each
 * to the stacks and counters in nesting_ and to the current font. The layout reads through it,
 * asks GetFont for the font in force and hands glyphs to DrawGlyph. New fonts come from the shared
 * FontManager and are charged to the budget, if one is lent.
 */
#include "graphics/text/text_style.h"

#include <algorithm>

#include "foundation/text.h"
#include "graphics/render_device.h"
#include "graphics/text/font_manager.h"

namespace reelpane {
namespace {

// The length is given because the zero would otherwise end the literal.
constexpr std::string_view kTagEnders(">\0", 2);

enum class Tag {
  kOther,
  kBreak,
  kParagraph,
  kEndParagraph,
  kTab,
  kBold,
  kEndBold,
  kItalic,
  kEndItalic,
  kFont,
  kEndFont,
};

struct TagName {
  std::string_view prefix;
  Tag tag;
};

/// The first row that a tag begins with decides, so "<big>" is bold and "<table>" a tab.
constexpr TagName kTagNames[] = {
    {"<br", Tag::kBreak},  {"<p", Tag::kParagraph},   {"</p", Tag::kEndParagraph}, {"<tab", Tag::kTab},
    {"<b", Tag::kBold},    {"</b", Tag::kEndBold},    {"<i", Tag::kItalic},        {"</i", Tag::kEndItalic},
    {"<font", Tag::kFont}, {"</font", Tag::kEndFont},
};

struct AlignName {
  std::string_view name;
  TextAlign align;
};

constexpr AlignName kAlignNames[] = {
    {"LEFT", TextAlign::kLeft},
    {"RIGHT", TextAlign::kRight},
    {"CENTER", TextAlign::kCenter},
    {"JUSTIFY", TextAlign::kJustify},
};

Tag Classify(std::string_view tag) {
  for (const TagName& row : kTagNames) {
    if (StartsWithNoCase(tag, row.prefix)) return row.tag;
  }
  return Tag::kOther;
}

// An unknown name turns alignment off.
TextAlign ParseAlign(std::string_view name) {
  for (const AlignName& row : kAlignNames) {
    if (EqualsNoCase(name, row.name)) return row.align;
  }
  return TextAlign::kNone;
}

// Stops at the first character that is not a hex digit. Short forms are not widened: "#F80" gives
// 0x000F80.
uint32_t ParseColor(std::string_view text) {
  if (text.starts_with('#')) text.remove_prefix(1);
  uint32_t color = 0;
  for (char digit : text) {
    if (HexDigitValue(digit) < 0) break;
    color = color << 4 | HexDigitValue(digit);
  }
  return color;
}

}  // namespace

// Reading

TextChar TextStyle::NextTextChar(std::string_view text, TextEncoding encoding) {
  if (!html) return ReadPlainChar(text, encoding);
  size_t tagBytes = 0;
  // A '<' followed by a space is an ordinary character.
  while (text.starts_with('<') && !text.starts_with("< ")) {
    // A tag that is never closed runs to the next zero or the end of the text.
    const size_t end = std::min(text.find_first_of(kTagEnders), text.size());
    const std::string_view tag = text.substr(0, end + text.substr(end).starts_with('>'));
    text.remove_prefix(tag.size());
    tagBytes += tag.size();
    // A tag that stands for a character ends the reading. A bold tag of 3 bytes before a break tag
    // of 4 gives '\n' with length 7.
    if (const uint16_t code = ApplyTag(tag)) return {code, tagBytes};
  }
  // An ampersand that begins no known entity is read as itself.
  std::optional<TextChar> next = text.starts_with('&') ? ReadHtmlEntity(text) : std::nullopt;
  if (!next) {
    next = encoding == TextEncoding::kUtf8 ? DecodeUtf8Char(text) : ReadPlainChar(text, TextEncoding::kBytes);
  }
  return {next->code, tagBytes + next->length};
}

TextChar TextStyle::ReadPlainChar(std::string_view text, TextEncoding encoding) const {
  TextChar next = DecodeChar(text, encoding);
  const bool beforeSpace = text.substr(next.length).starts_with(' ');
  // In a run of spaces all but the last become no-break spaces, which the layout does not
  // collapse: three spaces give two of them and a plain one.
  if (spacesToNbsp && next.code == ' ' && beforeSpace) next.code = kNoBreakSpace;
  return next;
}

// Answers the character that the tag stands for, or 0 when it only changes the style.
uint16_t TextStyle::ApplyTag(std::string_view tag) {
  switch (const Tag kind = Classify(tag)) {
    case Tag::kBreak:
      return '\n';
    case Tag::kTab:
      return '\t';
    case Tag::kParagraph:
      if (const auto align = ReadHtmlAttribute(tag, "align")) PushAlignment(ParseAlign(*align));
      break;
    case Tag::kEndParagraph:
      PopAlignment();
      return '\n';
    case Tag::kBold:
    case Tag::kEndBold:
      AdjustBold(kind == Tag::kBold);
      break;
    case Tag::kItalic:
    case Tag::kEndItalic:
      AdjustItalic(kind == Tag::kItalic);
      break;
    case Tag::kFont:
      OpenFontTag(tag);
      break;
    case Tag::kEndFont:
      PopFont();
      break;
    case Tag::kOther:
      break;
  }
  return 0;
}

void TextStyle::OpenFontTag(std::string_view tag) {
  // Without a face attribute the current font is pushed again, and likewise the current color, so
  // that every opening tag adds one entry for its closing tag to take off.
  FontInterface* newFont = GetFont();
  if (const auto face = ReadHtmlAttribute(tag, "face")) {
    const bool bold = newFont && newFont->Style().Has(FontStyleBit::kBold);
    newFont = RequestFont(face->empty() ? "helvetica" : *face, {}, bold ? 700 : 400);
  }
  const auto color = ReadHtmlAttribute(tag, "color");
  PushFont(newFont, color ? ParseColor(*color) : FillColor());
}

// State

FontInterface* TextStyle::GetFont() {
  // The provider's font goes before `font`, and a default comes last. The default is not stored,
  // so each call that falls back on it makes a new request. An invalid choice gives null instead
  // of the next in line.
  FontInterface* chosen = glyphProvider ? glyphProvider->GetFont() : nullptr;
  if (!chosen) chosen = font ? font : RequestFont("", {}, 0.4f);
  return chosen && chosen->IsValid() ? chosen : nullptr;
}

void TextStyle::ApplyFontStyleBits() {
  if (const FontInterface* current = GetFont()) {
    // The font's own style counts as one open tag, so a closing bold tag in a bold font makes the
    // text regular.
    nesting_.boldCount = current->Style().Has(FontStyleBit::kBold);
    nesting_.italicCount = current->Style().Has(FontStyleBit::kItalic);
  }
}

void TextStyle::PushAlignment(TextAlign align) {
  nesting_.align = align;
  nesting_.alignments.Push(align);
}

void TextStyle::PopAlignment() {
  // With nothing left to answer, the alignment stays as it is.
  if (const TextAlign* top = nesting_.alignments.Pop()) nesting_.align = *top;
}

void TextStyle::PushFont(FontInterface* newFont, uint32_t color) {
  font = newFont;
  nesting_.fonts.Push({newFont, color});
  // While only measuring there is no device, and the color is just kept on the stack.
  if (device_) device_->SetFillColorRGB(color);
}

void TextStyle::PopFont() {
  const FontAndColor* top = nesting_.fonts.Pop();
  if (!top) return;
  font = top->font;
  if (device_) device_->SetFillColorRGB(top->color);
}

void TextStyle::AdjustStyle(FontStyleBit bit, int32_t& count, bool on) {
  // Tags nest: opened twice and closed once, bold stays on. Surplus closing tags stop at 0, so the
  // next opening tag takes effect at once.
  count = std::max(count + (on ? 1 : -1), 0);
  const FontInterface* current = GetFont();
  if (!current) return;
  FontStyle style = current->Style();
  style.Set(bit, count > 0);
  SelectStyle(style);
}

void TextStyle::SelectStyle(FontStyle style) {
  const FontInterface* current = GetFont();
  // Leaving early spares the budget a font request when nothing changes.
  if (!current || current->Style() == style) return;
  const float weightValue = style.Has(FontStyleBit::kBold) ? 0.7f : 0.4f;
  // Replaces `font` but not the entry on the stack, so PopFont is not bound to undo it. An
  // OutlineFont read from a file has no system face name and passes null.
  font = RequestFont(current->SystemFaceName(), style, weightValue);
}

FontInterface* TextStyle::RequestFont(TextView faceName, FontStyle style, float weightValue) {
  // Charged whether or not the manager already knows the font. Outside a layout run there is no
  // budget.
  if (budget_) budget_->Spend(kPaintWorkPerFontRequest);
  return FontManager::FindFontShared(faceName, style, weightValue, /*flags=*/0, /*allowFallback=*/true);
}

uint32_t TextStyle::FillColor() const { return device_ ? ColorFloatToRGB(device_->GetFillColor()) : 0; }

// Drawing

void TextStyle::DrawGlyph(const GlyphInterface& glyph, DrawMode mode, uint16_t code) {
  // A provider draws by character code and ignores the outline. Either way device_ must be set,
  // which the layout checks before calling.
  if (glyphProvider) return glyphProvider->DrawGlyph(*device_, mode, code);
  // Such as a space, or a character that the face lacks.
  if (glyph.GetPointCount() == 0) return;
  if (mode == DrawMode::kFill) device_->FillXY(glyph.GetPoints(), glyph.GetFlags());
  if (mode == DrawMode::kStroke) device_->StrokeXY(glyph.GetPoints(), glyph.GetFlags());
  if (mode == DrawMode::kHairline) device_->HairlineXY(glyph.GetPoints(), glyph.GetFlags());
}

}  // namespace reelpane
