#pragma once

#include "graphics/text/font_manager.h"
#include "graphics/text/text_style.h"
#include "svg/elements/svg_shape.h"

namespace reelpane {

/// The elements "text" and "tspan", and the base of the containers, which pass its font attributes down.
/// The text is read as markup whatever its "text-syntax", which only tells the loader how to gather it.
class SvgText : public SvgShape {
 public:
  static constexpr FourCC kClassId = "stxt"_cc;
  const SvgClass& Class() const override;

  /// The key of the font file that the component has downloaded.
  void SetFontKey(const std::string& key) { Assign(fontKey_, key, SvgChange::kFontDirty); }
  SvgTextSyntax GetTextSyntax() const { return syntax_; }
  /// Treats white space as "xml:space" says at the time. False for a null text.
  bool SetText(TextView text);

  void InheritFromParent() override;
  void RebuildGeometry() override;
  bool GetDefinitionBounds(Box& bounds) override;

 protected:
  void BuildOutline() override;
  void Draw(RenderDriver& driver, const Matrix34& parentMatrix) override;

 private:
  bool SetFontFamily(TextView text);
  /// Refuses a size that is not positive, but stops inheriting even then.
  bool SetFontSize(float size);

  float GetOverhang() const override;
  bool HasGlyphs() const { return font_ && !text_.empty(); }
  void ResolveFont();
  TextStyle MakeTextStyle() const;
  TextFormat GetTextFormat() const;
  /// From ems to the node's space.
  Matrix34 GetTextMatrix() const { return Matrix34::Affine2D(fontSize_, 0, 0, fontSize_, x_, y_); }

  void DrawText(RenderDriver& driver, RenderDevice& device);
  void ProbeText(RenderDriver& driver, RenderDevice& device);
  void FillText(RenderDriver& driver, RenderDevice& device);
  void StrokeText(RenderDevice& device);
  void DrawTextInto(RenderDevice& device, DrawMode mode);

  float x_ = 0, y_ = 0;
  std::string fontKey_;
  std::string fontFamily_;
  SvgFontStyle fontStyle_ = SvgFontStyle::kNormal;
  SvgFontWeight fontWeight_ = SvgFontWeight::kNormal;
  float fontSize_ = 10;
  FontManager::Use fontManager_;  ///< Keeps the font alive.
  FontInterface* font_ = nullptr;
  float wrapWidth_ = 0;
  float lineSpacing_ = 1.2f;
  SvgTextAlign align_ = SvgTextAlign::kNone;
  SvgTextEncoding encoding_ = SvgTextEncoding::kUtf8;
  SvgTextSyntax syntax_ = SvgTextSyntax::kSvg;
  SvgXmlSpace xmlSpace_ = SvgXmlSpace::kDefault;
  std::string text_;
  Box textBounds_;  ///< In ems.
};

}  // namespace reelpane
