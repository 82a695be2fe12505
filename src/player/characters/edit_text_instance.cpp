/*
 * Shows a text field whose text is its own or that of a bound script variable. UpdateDirtyRect
 * pulls the variable's value into text_ and invalidates the field when something changed; Render
 * draws the text_ it finds and does not refresh it. Drawing and GetMaxScroll build their layout
 * from the same MakeStyle, LineFormat and Stars, so that the measured lines are those drawn. The
 * static searches walk the display tree and compare the text that fields currently have, not their
 * variable paths.
 */
#include "player/characters/edit_text_instance.h"

#include "foundation/limit_report.h"
#include "foundation/text.h"
#include "player/characters/font_char_adapter.h"
#include "player/core/tree_visit.h"
#include "player/render/render_driver.h"
#include "player/script/script_context.h"

namespace reelpane {
namespace {

/// Blackens the outermost pixels of `frame`, as far as they lie in `clip`.
template <typename Pixel>
void DrawFrame(const PixelBuffer& target, const IntRect& frame, const IntRect& clip, Pixel black) {
  for (int32_t y = clip.top; y < clip.bottom; ++y) {
    Pixel* row = target.Row<Pixel>(y);
    // The bottom and right edges are exclusive, hence the - 1. A side that the clip cuts off is
    // not drawn, so no false edge appears at the clip.
    if (y == frame.top || y == frame.bottom - 1) std::fill(row + clip.left, row + clip.right, black);
    if (clip.left == frame.left) row[clip.left] = black;
    if (clip.right == frame.right) row[clip.right - 1] = black;
  }
}

FontInterface* FindSystemFont(const FontChar* font) {
  FontStyle style;
  style.Set(FontStyleBit::kBold, font && font->bold);
  style.Set(FontStyleBit::kItalic, font && font->italic);
  const std::string face = font && !font->GetName().empty() ? std::string(font->GetName()) : "helvetica";
  constexpr float kRegularWeight = 400, kBoldWeight = 700;
  const float weight = style.Has(FontStyleBit::kBold) ? kBoldWeight : kRegularWeight;
  return FontManager::FindFontShared(face.c_str(), style, weight, 0, true);
}

/// Compares ignoring letter case, and charges the WorkBudget for it.
bool ReadsAlike(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The same memory needs no comparison and costs nothing. When the budget is spent the texts
  // count as different, so RefreshText takes the new one.
  return a.data() == b.data() ||
         (WorkBudget::Spend(static_cast<int64_t>(a.size()) / kNameBytesPerWorkUnit) && EqualsNoCase(a, b));
}

}  // namespace

EditTextInstance::EditTextInstance(const IntRect& bounds, FieldFormat format)
    : area_(bounds), format_(std::move(format)) {}

EditTextInstance::~EditTextInstance() = default;

void EditTextInstance::SetText(const ScriptString& text) {
  text_ = text;
  dirty_ = true;
}

void EditTextInstance::Bind(ScriptContext* context, const ScriptString& variablePath) {
  scriptContext_ = context;
  variablePath_ = variablePath;
}

void EditTextInstance::SetScroll(int32_t line) {
  // Lines count from 1. There is no upper bound here; GetMaxScroll finds it.
  if (line < 1 || line == scroll_) return;
  scroll_ = line;
  dirty_ = true;
}

std::optional<ScriptString> EditTextInstance::CurrentText() const {
  if (!scriptContext_ || variablePath_.IsEmpty()) return text_;
  // Nullopt, here or for an unknown variable, makes RefreshText keep the last text.
  if (WorkBudget::IsExhausted()) {
    ReportLimit("script budget");
    return std::nullopt;
  }
  const ScriptValue* value = scriptContext_->FindVariable(variablePath_);
  if (!value) return std::nullopt;
  return value->Read().ToString();
}

bool EditTextInstance::RefreshText() {
  const std::optional<ScriptString> text = CurrentText();
  if (!text || ReadsAlike(text->Text(), text_.Text())) return false;
  SetText(*text);
  return true;
}

template <typename Visit>
bool EditTextInstance::FindEditTextIn(DisplayInstance& node, std::string_view text, Visit& visit) {
  // Lives through the recursion below, so nested nodes are visited inside it. When it tests false,
  // the children are skipped.
  const TreeVisit step;
  for (size_t i = 0; step && i < node.GetTimelineChildCount(); ++i) {
    DisplayInstance& child = *node.GetTimelineChild(i)->GetInstance();
    if (auto* field = As<EditTextInstance>(&child)) {
      // A field whose variable cannot be read matches as empty text. A visitor that answers true
      // ends the whole walk.
      if (ReadsAlike(field->CurrentText().value_or("").Text(), text) && visit(*field)) return true;
    } else if (FindEditTextIn(child, text, visit)) {
      return true;
    }
  }
  if (step && node.ShowsDeferredDoc()) const TreeVisit rootItem;  // Which holds no fields.
  return false;
}

EditTextInstance* EditTextInstance::FindByVariable(std::string_view text, DisplayInstance& root) {
  EditTextInstance* first = nullptr;
  // True at the first match, so the walk stops there.
  auto keep = [&](EditTextInstance& field) { return (first = &field) != nullptr; };
  FindEditTextIn(root, text, keep);
  return first;
}

bool EditTextInstance::RefreshBoundVariables(std::string_view text, DisplayInstance& root, int32_t scroll) {
  bool found = false;
  auto setScroll = [&](EditTextInstance& field) {
    field.SetScroll(scroll);
    found = true;
    // False keeps the walk going, so that further matching fields scroll too.
    return false;
  };
  FindEditTextIn(root, text, setScroll);
  return found;
}

bool EditTextInstance::GetDefinitionBounds(Box& bounds) {
  if (area_.IsEmpty()) return false;
  bounds.Set(area_.left, area_.top, 0, area_.right, area_.bottom, 0);
  return true;
}

bool EditTextInstance::UpdateDirtyRect(double) {
  // Must come before the test of dirty_, which SetText sets when the variable has changed.
  RefreshText();
  const float scaleX = GetMatrix()[0];
  if (!dirty_ && scaleX == cachedScaleX_) return false;
  dirty_ = false;
  cachedScaleX_ = scaleX;
  return InvalidateScreenRect();
}

void EditTextInstance::Render(RenderDriver& driver, const Matrix34&) {
  RenderDevice* device = IsHidden() || driver.IsHitTesting() ? nullptr : driver.GetDevice();
  if (!device || !ComputeScreenRect()) return;
  const IntRect visible = GetScreenRect().Intersection(device->GetWritableRect());
  if (visible.IsEmpty()) return;

  if (format_.border) {
    // The white background costs a quarter of a unit per pixel: 100 by 40 visible pixels cost
    // 1000.
    if (!device->Budget().Spend(int64_t{visible.Width()} * visible.Height() / 4)) return;
    device->SetBackgroundColor({1, 1, 1});
    device->Clear(&visible);
  }
  // DrawText divides by the font height, so zero must not reach it.
  if (!text_.IsEmpty() && format_.fontHeight != 0) {
    const Matrix34 savedMatrix = device->GetMatrix();
    const IntRect savedClip = device->GetClipRect();
    device->SetClip(GetScreenRect().Intersection(savedClip));
    DrawText(driver, *device);
    device->SetClip(savedClip);
    device->SetMatrix(savedMatrix);
  }
  // Drawn after the text, which would otherwise cover the frame.
  if (format_.border) {
    const PixelBuffer& target = device->GetTarget();
    if (target.bitsPerPixel == 32) DrawFrame<uint32_t>(target, GetScreenRect(), visible, 0xFF000000);
    if (target.bitsPerPixel == 16) DrawFrame<uint16_t>(target, GetScreenRect(), visible, 0);
  }
}

void EditTextInstance::DrawText(RenderDriver& driver, RenderDevice& device) {
  driver.SetColor(format_.color & 0xFFFFFF);
  driver.SetAlpha(format_.color >> 24);
  device.SetTexture(nullptr);
  device.SetFillColorRGB(driver.GetEffectiveColor());
  device.SetOpacity(driver.GetEffectiveAlpha());

  // The first baseline lies one em below the top of the field.
  const float em = format_.fontHeight;
  Matrix34 emsToTwips;
  // The offsets are in ems, since the scaling follows: with an em of 240 and a top of 480, 480 /
  // 240 + 1 = 3 ems, or 720 twips.
  emsToTwips.Translate({(area_.left + 1.0f) / em, area_.top / em + 1, 0});
  emsToTwips.Scale(em, em, em);
  device.SetMatrix(emsToTwips.Concat(GetWorldMatrix()));

  FontCharAdapter adapter(format_.font.Get(), driver);
  const String stars = format_.password ? Stars() : String();
  const std::string_view shown = format_.password ? stars.View() : text_.Text();
  MakeStyle(adapter, scroll_).DrawText(shown, &device, DrawMode::kFill, LineFormat());
}

/// Without the memory for them, nothing is shown rather than the text itself.
String EditTextInstance::Stars() const {
  constexpr auto isContinuation = [](char ch) { return (static_cast<uint8_t>(ch) & 0xC0) == 0x80; };
  const bool utf8 = format_.encoding == TextEncoding::kUtf8;
  String stars;
  // Each byte of text yields at most one byte of output, so the text's length is room enough.
  if (text_.IsEmpty() || !stars.Reserve(static_cast<uint32_t>(text_.Length()))) return stars;
  char* out = stars.Buffer();
  for (char ch : text_.Text()) {
    // Line breaks stay, so that hidden text keeps its lines. In UTF-8 a character gets one star
    // for its first byte: C3 A9 gives one, not two.
    if (ch == '\r' || ch == '\n') {
      *out++ = ch;
    } else if (!utf8 || !isContinuation(ch)) {
      *out++ = '*';
    }
  }
  *out = '\0';
  // The buffer was filled directly, and may hold fewer bytes than were reserved.
  stars.Remeasure();
  return stars;
}

TextFormat EditTextInstance::LineFormat() const {
  constexpr float kGutters = 80;
  TextFormat lines{.encoding = format_.encoding, .align = format_.align};
  // Centred or right-aligned lines need a width to align in, even without word wrap. A width of
  // 2480 at a font height of 240 gives (2480 - 80) / 240 = 10 ems.
  if (format_.wordWrap || format_.align > TextAlign::kLeft) {
    lines.wrapWidth = (area_.Width() - kGutters) / format_.fontHeight;
  }
  return lines;
}

TextStyle EditTextInstance::MakeStyle(GlyphProvider& outlines, int32_t scroll) const {
  TextStyle style;
  style.spacesToNbsp = true;
  // Stars are plain text, so a password field is not parsed as HTML.
  style.html = format_.html && !format_.password;
  style.linesToSkip = scroll - 1;
  if (format_.useOutlines) {
    // The style keeps a pointer, so the caller's provider must outlive it.
    style.glyphProvider = &outlines;
  } else {
    style.font = FindSystemFont(format_.font.Get());
  }
  return style;
}

// Searches by halves for the least scroll at which the remaining text fits below the first
// baseline. This relies on the text getting no taller as more lines are skipped.
int32_t EditTextInstance::GetMaxScroll() {
  constexpr int64_t kWorkPerCharacter = 20;

  RefreshText();
  if (format_.fontHeight <= 0) return 1;
  RenderDriver idleDriver;
  FontCharAdapter adapter(format_.font.Get(), idleDriver);
  const float roomBelowFirstBaseline =
      std::max(area_.Height() / static_cast<float>(format_.fontHeight) - 1, 0.5f);
  const String stars = format_.password ? Stars() : String();
  const std::string_view shown = format_.password ? stars.View() : text_.Text();
  int32_t least = 1;
  // The character count bounds the search from above. Empty text skips the loop and answers 1.
  for (auto most = static_cast<int32_t>(shown.size()); least < most;) {
    // Paid before each layout. When the budget runs out, the answer is the lower bound reached so
    // far.
    if (!WorkBudget::Spend(kWorkPerCharacter * std::ssize(text_.Text()))) break;
    // Rounds down, so it stays below `most` and the range shrinks each time. With 8 characters the
    // first try is 1 + 7 / 2 = 4, which leaves 1 to 4 or 5 to 8.
    const int32_t scroll = least + (most - least) / 2;
    const Box bounds =
        MakeStyle(adapter, scroll).LayoutText(shown, {}, LineFormat(), &WorkBudget::ForMeasuring());
    if (bounds.max.y <= roomBelowFirstBaseline) {
      most = scroll;
    } else {
      least = scroll + 1;
    }
  }
  return least;
}

}  // namespace reelpane
