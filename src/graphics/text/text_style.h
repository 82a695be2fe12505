#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "foundation/geometry.h"
#include "foundation/limit_report.h"
#include "foundation/matrix34.h"
#include "foundation/string.h"
#include "graphics/draw_style.h"
#include "graphics/limits.h"
#include "graphics/text/font.h"
#include "graphics/text/markup.h"

namespace reelpane {

class PaintBudget;
class RenderDevice;

/// With kNone, lines break after any character and all spaces are kept. Otherwise they break between
/// words, and runs of spaces collapse.
enum class TextAlign : uint32_t { kNone, kLeft, kRight, kCenter, kJustify };

/// How a text is read and broken into lines. Lengths are in ems.
struct TextFormat {
  float lineSpacing = 1;
  float wrapWidth = 0;  ///< 0 does not wrap.
  TextEncoding encoding = TextEncoding::kBytes;
  TextAlign align = TextAlign::kNone;
};

/// Lets the owner of a text supply its font and draw its glyphs.
class GlyphProvider {
 public:
  /// The device's model matrix maps ems at the pen to pixels, and must be the same afterwards.
  virtual void DrawGlyph(RenderDevice& device, DrawMode mode, uint16_t code) = 0;
  /// Null leaves the choice to the style.
  virtual FontInterface* GetFont() = 0;

 protected:
  ~GlyphProvider() = default;
};

/// The state of one text while it is read, laid out and drawn. Use a fresh one for each text.
/// The first line's baseline begins at the origin, and y grows downward.
class TextStyle {
 public:
  /// Borrowed. Tags change it as they are read; null means the system's default face.
  FontInterface* font = nullptr;
  GlyphProvider* glyphProvider = nullptr;
  /// Leading lines that are neither drawn nor given room.
  int32_t linesToSkip = 0;
  /// Whether tags and entities are read.
  bool html = false;
  /// Whether a space before another reads as a no-break space, so that runs of them survive.
  bool spacesToNbsp = false;
  /// Whether the paint matrix moves against the pen, so that one paint spans the glyphs.
  bool paintFollowsText = false;

  /// Draws through the device's model matrix, which maps ems to pixels, and answers the bounds within
  /// the clip; all zeros when nothing shows. Fill colour and paint matrix stay as the text leaves them.
  Box DrawText(std::string_view text, RenderDevice* device, DrawMode mode, const TextFormat& format);
  /// The bounds that the text has under `matrix`, as far as `budget` lasts. Without one to share with
  /// other texts, it has a kMeasuringBudget to itself.
  Box LayoutText(std::string_view text, const Matrix34& matrix, const TextFormat& format,
                 PaintBudget* budget = nullptr);

  /// The character that `text` begins with. Tags before it take effect, and count in its length.
  TextChar NextTextChar(std::string_view text, TextEncoding encoding);

  /// The provider's font, else the current one, else the default. Null when that is not valid.
  FontInterface* GetFont();
  TextAlign Alignment() const { return nesting_.align; }

 private:
  friend class TextLayout;
  friend class TextStyleSaver;

  /// A stack that never gives up its bottom entry. When full, it forgets the one above that.
  template <typename Entry>
  class Stack {
   public:
    void Push(Entry entry) {
      if (count_ == entries_.size()) {
        ReportLimit("text markup depth");
        std::copy(entries_.begin() + 2, entries_.end(), entries_.begin() + 1);
        --count_;
      }
      entries_[count_++] = entry;
    }
    /// Answers the entry that is now on top, if any.
    const Entry* Pop() {
      if (count_ > 1) --count_;
      return count_ > 0 ? &entries_[count_ - 1] : nullptr;
    }

   private:
    std::array<Entry, kMaxMarkupDepth> entries_{};
    size_t count_ = 0;
  };

  struct FontAndColor {
    FontInterface* font;
    uint32_t color;
  };

  /// What open tags have done, apart from choosing the font.
  struct Nesting {
    Stack<FontAndColor> fonts;
    Stack<TextAlign> alignments;
    TextAlign align = TextAlign::kNone;
    int32_t boldCount = 0;
    int32_t italicCount = 0;
  };

  Box LayoutAndDraw(std::string_view text, const Matrix34& matrix, RenderDevice* device, DrawMode mode,
                    const TextFormat& format, PaintBudget& budget);
  void DrawGlyph(const GlyphInterface& glyph, DrawMode mode, uint16_t code);

  TextChar ReadPlainChar(std::string_view text, TextEncoding encoding) const;
  /// Answers the character that the tag stands for, or 0.
  uint16_t ApplyTag(std::string_view tag);
  void OpenFontTag(std::string_view tag);

  void ApplyFontStyleBits();
  void PushAlignment(TextAlign align);
  void PopAlignment();
  void PushFont(FontInterface* newFont, uint32_t color);
  void PopFont();
  void AdjustBold(bool on) { AdjustStyle(FontStyleBit::kBold, nesting_.boldCount, on); }
  void AdjustItalic(bool on) { AdjustStyle(FontStyleBit::kItalic, nesting_.italicCount, on); }
  void AdjustStyle(FontStyleBit bit, int32_t& count, bool on);
  void SelectStyle(FontStyle style);
  FontInterface* RequestFont(TextView faceName, FontStyle style, float weightValue);
  uint32_t FillColor() const;

  Nesting nesting_;
  /// Set only while drawing.
  RenderDevice* device_ = nullptr;
  /// Set only while laying out.
  PaintBudget* budget_ = nullptr;
};

/// For looking ahead: tags read during its life leave the device alone, and are undone at its end.
class [[nodiscard]] TextStyleSaver {
 public:
  explicit TextStyleSaver(TextStyle& style) : style_(style), saved_(style) { style.device_ = nullptr; }
  TextStyleSaver(const TextStyleSaver&) = delete;
  TextStyleSaver& operator=(const TextStyleSaver&) = delete;
  ~TextStyleSaver() { style_ = saved_; }

 private:
  TextStyle& style_;
  TextStyle saved_;
};

}  // namespace reelpane
