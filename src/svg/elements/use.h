#pragma once

#include "svg/elements/svg_shape.h"

namespace reelpane {

class MovieLoader;

/// Shows a symbol that the current movie exports, or a whole movie loaded by URL, at one unit to the pixel.
class SvgUse final : public SvgShape {
 public:
  static constexpr FourCC kClassId = "suse"_cc;

  SvgUse();
  ~SvgUse() override;
  const SvgClass& Class() const override;

  /// Takes effect in the next time step, or in the first one that finds the symbol.
  void SetHref(const SvgMovieHref& href);

  float GetContentScale() const override { return kPixelsPerTwip; }
  bool AnimateTo(double time) override;
  bool GetDefinitionBounds(Box& bounds) override { return SvgNode::GetDefinitionBounds(bounds); }

 private:
  std::string GetHrefText() const;
  bool SetHrefText(TextView text);

  void Instantiate(double time);
  /// Both answer the id of the character to show, or kNoCharacter.
  int32_t InstantiateSymbol(ScriptContext& context);
  int32_t LoadMovie(ScriptContext& context);

  Matrix34 ComposeMatrix() const override;

  float x_ = 0, y_ = 0;
  float width_ = 0, height_ = 0;  ///< Only stored.
  SvgMovieHref href_;
  bool instancePending_ = false;
  CountedPtr<MovieLoader> movieLoader_;
};

}  // namespace reelpane
