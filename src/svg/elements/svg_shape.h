#pragma once

#include <array>

#include "player/characters/paint_style.h"
#include "svg/core/svg_node.h"
#include "svg/syntax/svg_syntax.h"

namespace reelpane {

class CharacterDictionary;
class Shape;
class SvgGradient;
class SvgMask;

/// What the pointer did to a shape. The first five are the player's input codes.
enum class SvgEvent : int32_t { kMouseMove = 1, kMouseDown, kMouseUp, kMouseOver, kMouseOut, kClick };

/// The base of the elements that paint, or that carry paint for their children: an outline with fill and
/// stroke, a mask, event handlers, and a place in a frame.
class SvgShape : public SvgNode {
 public:
  static constexpr FourCC kClassId = "ssha"_cc;

  SvgShape();
  ~SvgShape() override;
  const SvgClass& Class() const override;

  /// Makes the Shape through which the node draws, under `id` in the dictionary that the node already has.
  void AttachShapeRecord(CharacterDictionary& dictionary, int32_t id);
  PaintStyle& GetStyle() const { return *style_; }

  /// Drops the reference to a gradient.
  void SetFill(SvgPaint paint);
  void SetStroke(SvgPaint paint);
  /// Stored in 255ths. Beyond 0 to 1 they read back as they were set, and paint as the nearer end.
  void SetFillOpacity(float opacity);
  void SetStrokeOpacity(float opacity);

  /// Empty when there is none. Any value that names no event stands for a click.
  const std::string& GetHandlerText(SvgEvent event) const { return handlers_[HandlerIndex(event)]; }
  bool HasHandler(SvgEvent event) const { return !GetHandlerText(event).empty(); }

  /// User units for each unit of the node's content and bounds.
  virtual float GetContentScale() const { return 1; }

  // What a frame needs of its children.

  SvgLayout GetLayout() const { return layout_; }
  /// The room that the shape takes, as of its last update.
  Point2 GetLayoutExtent() const { return layoutExtent_; }
  /// Applies before the shape's own transform, and at once.
  void SetLayoutMatrix(const Matrix34& matrix);

  void InheritFromParent() override;
  void UpdateNode() override;
  void PostRepaints(SvgRepaintPass& pass) override;
  /// Builds the outline anew when its attributes have changed.
  virtual void RebuildGeometry();

  /// False without an outline that covers an area.
  bool GetDefinitionBounds(Box& bounds) override;
  void Render(RenderDriver& driver, const Matrix34& parentMatrix) override;

 protected:
  /// Makes the outline follow the attributes.
  virtual void BuildOutline() {}
  /// The outline, emptied.
  Path& NewOutlinePath();
  /// To be called when what the node covers has changed.
  void FinishGeometry();
  /// From the space of the node's content to that of its parent.
  virtual Matrix34 ComposeMatrix() const { return layoutMatrix_.Concat(GetCurrentTransform()); }
  void PushDisplayMatrix();
  /// The layout extent, unless "tile-width" and "tile-height" say otherwise.
  virtual Point2 MeasureContent();
  virtual void ArrangeChildren() {}
  /// The node and its children, without the mask.
  virtual void Draw(RenderDriver& driver, const Matrix34& parentMatrix);

 private:
  static constexpr size_t HandlerIndex(SvgEvent event) {
    return event >= SvgEvent::kMouseMove && event < SvgEvent::kClick ? static_cast<size_t>(event) : 0;
  }
  template <SvgEvent kEvent>
  static constexpr SvgAttribute Handler(const char* name);
  static void AddMembers(SvgNode& first, ClassDefinition& definition);

  IntRect CurrentRect() override;

  SvgVisibility GetVisibility() const;
  void SetVisibility(SvgVisibility visibility);
  SvgPaint GetFill() const { return {style_->fillColor, style_->fillKind == PaintKind::kNone}; }
  SvgPaint GetStroke() const { return {style_->lineColor, !style_->hasLine}; }
  float GetFillOpacity() const { return static_cast<float>(fillAlpha_) / 255; }
  float GetStrokeOpacity() const { return static_cast<float>(strokeAlpha_) / 255; }
  void SetFillAlpha(int32_t alpha);
  void SetStrokeAlpha(int32_t alpha);
  float GetStrokeWidth() const { return style_->lineWidth * 2; }
  void SetStrokeWidth(float width);
  void SetHandlerText(SvgEvent event, std::string_view text);

  /// The entry that "url(#id)" names; null for any other text.
  const SvgIdMap::Entry* ParseReference(TextView text) const;
  std::string GetFillText() const;
  bool SetFillText(TextView text);
  void SetFillRef(const SvgIdMap::Entry* entry);
  SvgGradient* GetFillGradient() const;
  std::optional<std::string> GetMaskText() const;
  bool SetMaskText(TextView text);
  SvgMask* GetMask() const;
  void ApplyPaint();
  void UpdateBounds();

  CountedPtr<PaintStyle> style_;
  CountedPtr<Shape> record_;
  int32_t fillAlpha_ = 255;
  int32_t strokeAlpha_ = 255;
  const SvgIdMap::Entry* fillRef_ = nullptr;
  const SvgIdMap::Entry* maskRef_ = nullptr;
  std::optional<uint32_t> appliedRevision_;  ///< Of the fill's gradient.
  SvgDisplay display_ = SvgDisplay::kInline;
  std::array<std::string, 6> handlers_;

  SvgLayout layout_ = SvgLayout::kTile;
  float tileWidth_ = -1;  ///< Both are negative when not set.
  float tileHeight_ = -1;
  Point2 layoutExtent_;
  Matrix34 layoutMatrix_;
};

}  // namespace reelpane
