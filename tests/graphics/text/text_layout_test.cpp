/*
 * Lays out text with a provider that records drawn characters in a grid of strings, so that
 * wrapping and alignment can be read off as lines. One em is one column and one row there, which
 * makes widths plain character counts. Tags change the style they are read with, which is why many
 * tests work on a copy of style_. The budget tests check that long or costly text stops early, and
 * the last two tests use system fonts instead of the recording one.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/dib_surface.h"
#include "graphics/render_device.h"
#include "graphics/text/font_manager.h"
#include "graphics/text/text_style.h"

namespace reelpane {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using Lines = std::vector<std::string>;

/// A font whose characters are one em wide, and which types what is drawn into lines of text.
class Typewriter final : public GlyphProvider, FontInterface, GlyphInterface {
 public:
  Lines lines;
  std::vector<uint32_t> colors;

 private:
  void DrawGlyph(RenderDevice& device, DrawMode, uint16_t code) override {
    // Spaces move the pen but leave no mark, so trailing ones cannot show in the expected lines.
    if (code == ' ') return;
    const Point3 pen = device.GetMatrix().Translation();
    // The pen must not be negative: as size_t, -1 would ask for a huge line.
    const size_t row = std::lround(pen.y), column = std::lround(pen.x);
    lines.resize(std::max(lines.size(), row + 1));
    lines[row].resize(std::max(lines[row].size(), column + 1), ' ');
    lines[row][column] = code < 128 ? static_cast<char>(code) : '?';
    colors.push_back(ColorFloatToRGB(device.GetFillColor()));
  }
  FontInterface* GetFont() override { return this; }
  float EmSize() const override { return 2048; }
  bool IsValid() const override { return true; }
  const GlyphInterface* GetGlyph(uint16_t code) override { return code == '~' ? nullptr : this; }
  // With the descent this makes 1536 + 512 = 2048, so a line is one em high.
  float Ascent() const override { return 1536; }
  float Descent() const override { return 512; }
  Point2 GetAdvance() const override { return {2048, 0}; }
};

class Layout : public ::testing::Test {
 protected:
  Layout() {
    device_.SetTarget(surface_.GetPixelBuffer());
    style_.html = true;
    style_.glyphProvider = &typewriter_;
  }

  Lines Type(std::string_view text, const TextFormat& format = {}) {
    typewriter_.lines.clear();
    // The copy keeps tags from leaking into the next call. colors, unlike lines, goes on growing
    // from call to call.
    TextStyle(style_).DrawText(text, &device_, DrawMode::kFill, format);
    return typewriter_.lines;
  }

  // Members are destroyed in reverse, so the fonts outlive the style, and the surface outlives the
  // device that draws on it.
  FontManager::Use fonts_;
  DibSurface surface_{100, 40, 32, true, false};
  RenderDevice device_;
  Typewriter typewriter_;
  TextStyle style_;
};

TEST_F(Layout, WrapsAndAligns) {
  using enum TextAlign;
  // A width of 0 means no wrapping, and a narrow line still holds one character. Justifying the 5
  // columns of a b c in 7 shares 2 spare columns between 2 gaps; a line that ends in a break is
  // not stretched.
  const struct {
    const char* text;
    TextAlign align;
    float wrapWidth;
    Lines expected;
  } cases[] = {
      {" ab  cdefg", kNone, 5, {" ab", " cde", "fg"}},
      {"a~b\n\nc", kNone, 0, {"ab", "", "c"}},
      {"  ab   cd efg  hi", kLeft, 7, {"ab cd", "efg hi"}},
      {"a bcdefghij k", kLeft, 5, {"a", "bcde", "fghi", "j k"}},
      {"ab", kLeft, 0.5f, {"a", "b"}},
      {"abcd <br>e", kLeft, 5, {"abcd", "e"}},
      {"ab cd efg", kRight, 7, {"  ab cd", "    efg"}},
      {"ab c<br>de", kCenter, 8, {"  ab c", "   de"}},
      {"a b c defg h<br>i j", kJustify, 7, {"a  b  c", "defg h", "i j"}},
      {"<p align='right'>a</p>b<br><p align='center'> c</p>", kNone, 5, {"    a", "b", "  c"}},
  };
  for (const auto& test : cases) {
    EXPECT_THAT(Type(test.text, {.wrapWidth = test.wrapWidth, .align = test.align}),
                ElementsAreArray(test.expected))
        << test.text;
  }
}

TEST_F(Layout, SkippedLinesTakeNoRoom) {
  style_.linesToSkip = 2;
  // The third line moves up to row 0, and the spacing of 2 puts the next on row 2.
  EXPECT_THAT(Type("a\nb\nc\nd", {.lineSpacing = 2}), ElementsAre("c", "", "d"));
}

TEST_F(Layout, StopsBelowTheClip) {
  device_.SetClip(0, 0, 100, 1);
  // The end is noticed only on the fourth line, after its first character.
  EXPECT_THAT(Type("a\nb\nc\nde\nf"), ElementsAre("a", "b", "c", "d"));
}

TEST_F(Layout, A16BitCodeMayHoldAZeroByte) {
  style_.html = false;
  // 0 and N make one code, 0x4E00, recorded as a question mark; the zero unit after b ends the
  // text before c.
  EXPECT_THAT(Type({"a\0\0Nb\0\0\0c\0", 10}, {.encoding = TextEncoding::kUnits16}), ElementsAre("a?b"));
}

TEST_F(Layout, LookingAheadLeavesTheColorAlone) {
  device_.SetFillColorRGB(0x123456);
  Type("a<font color='#FF0000'>b<font color='oops'>c</font></font>d<font color='ff'>",
       {.align = TextAlign::kLeft});
  // Aligning measures the line before a is drawn, yet a keeps the color set above. The color oops
  // cannot be read and gives black.
  EXPECT_THAT(typewriter_.colors, ElementsAre(0x123456, 0xFF0000, 0, 0x123456));
}

TEST_F(Layout, MeasuresFromAscentToDescent) {
  auto measure = [&](std::string_view text, TextAlign align) {
    return TextStyle(style_).LayoutText(text, Matrix34::Affine2D(8, 0, 0, 8, 100, 50), {.align = align});
  };
  // One em is 8 units and the first baseline is at 50. The ascent of 0.75 em puts the top at 44,
  // and the descent of 0.25 em below the second baseline, 58, gives 60. The leading space counts
  // towards the width, the trailing one does not.
  EXPECT_EQ(measure(" ab \nc", TextAlign::kNone), (Box{{100, 44, 0}, {124, 60, 0}}));
  EXPECT_EQ(measure("ab", TextAlign::kRight), (Box{{84, 44, 0}, {100, 52, 0}}));
  EXPECT_EQ(measure("\n\n", TextAlign::kNone), Box());
}

TEST_F(Layout, TextsAreMeasuredUntilTheirSharedBudgetIsSpent) {
  const std::string text(100, 'a');
  // The first text pays its own charge and 100 bytes, which leaves 50 bytes for the second and
  // nothing for the third.
  PaintBudget budget("test", 2 * kPaintWorkPerText + 150 * kPaintWorkPerTextByte);
  auto width = [&] { return TextStyle(style_).LayoutText(text, {}, {}, &budget).max.x; };
  EXPECT_EQ(width(), 100);
  EXPECT_NEAR(width(), 50, 1);
  EXPECT_EQ(width(), 0);
}

TEST_F(Layout, TagsPayForTheFontsThatTheyAskFor) {
  device_.Budget().Renew(kPaintWorkPerText + 2 * kPaintWorkPerFontRequest);
  // The money runs out with the second request, so only one more character gets drawn.
  EXPECT_THAT(Type("a<font face='x'>b<font face='y'>cd"), ElementsAre("abc"));
}

TEST_F(Layout, AParagraphThatIsMeasuredOverAndOverEndsEarly) {
  // The pen never moves, so each change of alignment measures all the rest as one line.
  std::string text;
  // This makes 600,000 bytes with 40,000 tags; measuring the rest anew at each tag would read
  // about 12 billion bytes. The empty box shows that the word at the end was never reached.
  for (int i = 0; i < 20'000; ++i) text += "<p align=''>~<p align='left'>~";
  EXPECT_EQ(style_.LayoutText(text + "end", {}, {}), Box());
}

TEST_F(Layout, StyledLinesAreMeasuredInTheirOwnFonts) {
  style_.glyphProvider = nullptr;
  const Box bounds =
      style_.LayoutText("<b>bold</b> thin <b>bold</b>", {}, {.wrapWidth = 20, .align = TextAlign::kRight});
  // Measuring the bold words in the regular font would start the line in the wrong place and miss
  // 20.
  EXPECT_NEAR(bounds.max.x, 20, 1e-4);
}

TEST_F(Layout, DrawsSystemGlyphsInEachMode) {
  style_.glyphProvider = nullptr;
  const Matrix34 matrix = Matrix34::Affine2D(50, 0, 0, 50, 10, 38);
  device_.SetMatrix(matrix);
  device_.SetBackgroundColor({});
  device_.SetFillColorRGB(0x0000FF);
  device_.SetStrokeColorRGB(0xFF0000);
  device_.SetStrokeWidth(0.02f);
  for (DrawMode mode : {DrawMode::kFill, DrawMode::kStroke, DrawMode::kHairline}) {
    device_.Clear();
    TextStyle(style_).DrawText(" I", &device_, mode, {});
    const uint32_t* row = surface_.GetPixelBuffer().Row<uint32_t>(20);
    // The fill is blue and the strokes are red, so the colors tell which of the two reached a
    // pixel.
    EXPECT_NEAR(row[30] & 0xFFFFFF, mode == DrawMode::kFill ? 0xFF : 0, 1) << "the middle of the stem";
    EXPECT_EQ((row[28] & 0xFF0000) != 0, mode != DrawMode::kFill) << "its left edge";
    // Glyphs are placed by moving the device's matrix, so DrawText has to put it back.
    EXPECT_EQ(device_.GetMatrix(), matrix);
  }
}

}  // namespace
}  // namespace reelpane
