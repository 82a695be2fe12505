#pragma once

#include <optional>

#include "graphics/text/font_manager.h"
#include "graphics/text/text_style.h"
#include "player/characters/font_char.h"
#include "player/display/display_instance.h"

namespace reelpane {

/// How a field looks.
struct FieldFormat {
  bool wordWrap = false;
  bool border = false;  ///< A white background in a black frame.
  bool html = false;
  bool password = false;  ///< Shows a star for each character of the text, which stays as it is for scripts.
  bool useOutlines = false;  ///< Draws the glyphs of `font`, not those of the system font with its name.
  CountedPtr<FontChar> font;
  int32_t fontHeight = 240;     ///< The em in twips.
  uint32_t color = 0xFF000000;  ///< 0xAARRGGBB.
  TextAlign align = TextAlign::kNone;
  /// Movies from version 6 on write their text in UTF-8; older ones one byte for each character.
  TextEncoding encoding = TextEncoding::kBytes;
};

/// A text field. It shows a text, or follows a script variable; it takes no input.
class EditTextInstance final : public DisplayInstance {
 public:
  static constexpr FourCC kClassId = kEditTextClass;

  /// `bounds` are in twips.
  EditTextInstance(const IntRect& bounds, FieldFormat format);
  ~EditTextInstance() override;

  const ScriptString& GetText() const { return text_; }
  void SetText(const ScriptString& text);

  /// Has the field follow a variable for as long as `context` lives.
  void Bind(ScriptContext* context, const ScriptString& variablePath);
  const ScriptString& GetVariablePath() const { return variablePath_; }
  /// Takes the variable's text when it differs by more than letter case, and answers whether it did.
  bool RefreshText();

  /// The first line that is shown, from 1. The setter ignores a lower number.
  int32_t GetScroll() const { return scroll_; }
  void SetScroll(int32_t line);
  /// The least scroll position at which the end of the text is shown.
  int32_t GetMaxScroll();

  // Scripts name a field by the value of its variable, as in `text.scroll`. Letter case is ignored.

  /// The first field at or below `root` whose variable, or else whose own text, reads `text`; or null.
  static EditTextInstance* FindByVariable(std::string_view text, DisplayInstance& root);
  /// Scrolls all such fields. False when there is none.
  static bool RefreshBoundVariables(std::string_view text, DisplayInstance& root, int32_t scroll);

  FourCC GetType() const override { return kClassId; }
  bool GetDefinitionBounds(Box& bounds) override;
  bool GetBoundsWithChildren(Box& bounds) override { return GetDefinitionBounds(bounds); }
  bool UpdateDirtyRect(double time) override;
  void Render(RenderDriver& driver, const Matrix34& parentMatrix) override;

 private:
  /// Calls `visit` for each such field until it answers true, and answers whether it did.
  template <typename Visit>
  static bool FindEditTextIn(DisplayInstance& node, std::string_view text, Visit& visit);

  /// Empty when the field is bound to a variable that does not exist.
  std::optional<ScriptString> CurrentText() const;
  TextFormat LineFormat() const;
  TextStyle MakeStyle(GlyphProvider& outlines, int32_t scroll) const;
  /// What a password field draws in place of its text: a star for each character, and its line breaks.
  String Stars() const;
  void DrawText(RenderDriver& driver, RenderDevice& device);

  FontManager::Use fontManagerUse_;
  IntRect area_;
  FieldFormat format_;
  ScriptString text_;
  ScriptString variablePath_;
  WeakPtr<ScriptContext> scriptContext_;
  int32_t scroll_ = 1;
  float cachedScaleX_ = 0;
  bool dirty_ = true;
};

}  // namespace reelpane
