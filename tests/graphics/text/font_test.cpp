/*
 * Builds font files in memory and asks a FontManager for fonts, judging many of the results by
 * glyph advances. An equal request gets the font that exists already, a new one makes a font, and
 * a full manager hands out a shared fallback. A font from a file can later take over the contents
 * of a newer file without changing its address. The expected system metrics are those of
 * Liberation Sans at 2048 units to the em, so that face must be installed.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "graphics/limits.h"
#include "graphics/text/font_manager.h"
#include "support/font_file.h"

namespace reelpane {
namespace {

using ::testing::ElementsAre;

class Fonts : public ::testing::Test {
 protected:
  OutlineFont* Find(TextView face, FontStyle style = {}, float weightValue = 400) {
    return manager_.FindOrCreateFont(face, style, weightValue, 0, true);
  }
  // The code must have a glyph, as null is not checked for.
  static float Advance(OutlineFont* font, uint16_t code) { return font->GetGlyph(code)->GetAdvance().x; }

  FontManager manager_;
};

TEST_F(Fonts, AFileGivesItsMetricsAndGlyphs) {
  FontFile file;
  // The name ends at its zero byte, and the three bytes of record 77 are passed over to reach the
  // ascent behind them.
  file.Name({"Serif\0junk", 10}).Record(2, 12).Word(2).Record(77, 3).Text("???").Record(6).Float(1800);
  const auto font = file.Glyphs(2).BlankGlyph(500).LineGlyph().Load();
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->Matches({.key = "fonts/a", .faceName = "Serif", .style = FontStyleBit::kItalic}));
  EXPECT_EQ(font->Ascent(), 1800);
  EXPECT_EQ(font->GetGlyph(0)->GetPointCount(), 0u);
  // Codes count the file's glyphs in order, so with two of them code 2 has none.
  EXPECT_EQ(font->GetGlyph(1)->GetAdvance(), (Point2{900, 5}));
  EXPECT_THAT(font->GetGlyph(1)->GetPoints(), ElementsAre(Point2{0, 0}, Point2{1, -1}));
  EXPECT_TRUE(font->GetGlyph(1)->GetFlags()[1].Has(PointFlag::kClosed));
  EXPECT_EQ(font->GetGlyph(2), nullptr);
}

TEST_F(Fonts, ADamagedFileIsRefused) {
  const FontFile whole = FontFile().Glyphs(1).LineGlyph();
  for (size_t size = 0; size < whole.bytes.size(); ++size) {
    const FontFile cut{{whole.bytes.begin(), whole.bytes.begin() + size}};
    // A cut after the first four bytes, or after the whole glyph count at 16, falls between
    // records and still loads; the other cuts fall inside one.
    const bool betweenRecords = size == 4 || size == 16;
    EXPECT_EQ(cut.Load() != nullptr, betweenRecords) << size;
  }
  EXPECT_EQ(FontFile{.bytes = {}}.Text("QXFT").Load(), nullptr);
  EXPECT_EQ(FontFile().Record(1, UINT32_MAX).Text("name").Load(), nullptr);
  EXPECT_EQ(FontFile().Glyphs(UINT32_MAX).LineGlyph().Load(), nullptr);
  EXPECT_EQ(FontFile().Glyphs(1).Word(0x20000001).LineGlyph().Load(), nullptr);
}

TEST_F(Fonts, ANewerFileReplacesTheGlyphsOfTheSameObject) {
  const std::string name(40, 'n');
  manager_.AddFont(FontFile().Name(name).Glyphs(1).BlankGlyph(1).Load());
  const auto newer = FontFile().Name(name).Glyphs(2).BlankGlyph(2).BlankGlyph(3).Load();
  // The newer file's description finds the older object, so whoever holds its address sees the new
  // glyphs after the swap.
  OutlineFont* const font = manager_.FindFont(newer->Description());
  ASSERT_TRUE(font && font->SwapContents(*newer));
  EXPECT_EQ(Advance(font, 1), 3);
  EXPECT_FALSE(font->SwapContents(*FontFile().Name("other").Load()));

  manager_.FindOrCreateFont("Arial", {}, 400, 0, true, "fonts/b");
  EXPECT_TRUE(manager_.HasFontNamed("fonts/a"));
  EXPECT_FALSE(manager_.HasFontNamed("fonts/b"));
}

TEST_F(Fonts, EqualRequestsShareOneFont) {
  const std::string longName(40, 'n');
  const std::pair<TextView, TextView> kEqual[] = {{longName, longName}, {nullptr, ""}, {"Arial", "Arial"}};
  for (const auto& [first, second] : kEqual) {
    OutlineFont* const font = Find(first);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(Find(second), font);
  }
  OutlineFont* const onOneScale = Find("Arial", {}, 400);
  // Weights are compared as given, so a request on the scale up to 1 does not share the font of
  // one in hundreds.
  OutlineFont* const onTheOther = Find("Arial", {}, 0.4f);
  ASSERT_TRUE(onOneScale && onTheOther);
  EXPECT_NE(onOneScale, onTheOther);
}

TEST_F(Fonts, TooManyRequestsGetTheFallback) {
  for (int32_t i = 0; i < kMaxFonts; ++i) manager_.AddFont(FontFile().Load());
  EXPECT_STREQ(Find("one more")->SystemFaceName(), "Times New Roman");
  EXPECT_EQ(Find("one more"), Find("and another"));
  // The last argument allows the fallback; without it a full manager gives null.
  EXPECT_EQ(manager_.FindOrCreateFont("one more", {}, 400, 0, false), nullptr);
}

TEST_F(Fonts, AllFontsTogetherKeepOnlySoManyGlyphs) {
  auto greedy = OutlineFont::FromSystemFace({.faceName = "Arial"});
  OutlineFont* const other = Find("Arial");
  // greedy was made without manager_, yet its 65,280 glyphs count against the same limit. The
  // index has 32 bits because a 16-bit one could never pass 0xFFFF.
  for (uint32_t code = 0x100; code <= 0xFFFF; ++code) ASSERT_NE(greedy->GetGlyph(code), nullptr);
  for (uint32_t code = 0x100; code < 0x200; ++code) other->GetGlyph(code);
  EXPECT_EQ(other->GetGlyph(0x200), nullptr);
  // A plain letter is given even at the limit. Freeing greedy makes room again, and the refusal of
  // 0x200 must not have been remembered.
  EXPECT_NE(other->GetGlyph('z'), nullptr);
  greedy.reset();
  EXPECT_NE(other->GetGlyph(0x200), nullptr);
}

TEST_F(Fonts, InstalledFacesGiveClosedOutlinesInEms) {
  OutlineFont* const font = Find("Liberation Sans");
  EXPECT_EQ(font->Ascent(), 1854);
  EXPECT_EQ(font->Descent(), 434);
  EXPECT_EQ(Advance(font, 'o'), 1139);

  const GlyphInterface& glyph = *font->GetGlyph('o');
  std::vector<Point2> starts, ends;
  for (size_t i = 0; i < glyph.GetPointCount(); ++i) {
    const Point2 point = glyph.GetPoints()[i];
    const PointFlags flags = glyph.GetFlags()[i];
    // The advance of 1139 / 2048 = 0.556 bounds x. y grows downwards, so the letter has negative
    // values above its baseline.
    EXPECT_TRUE(point.x > 0 && point.x < 0.56f && point.y > -0.56f && point.y < 0.02f);
    EXPECT_TRUE(flags.Has({PointFlag::kMove, PointFlag::kCubic}));
    if (flags.Has(PointFlag::kMove)) starts.push_back(point);
    if (flags.Has(PointFlag::kClosed)) ends.push_back(point);
  }
  EXPECT_EQ(starts.size(), 2u);
  // The letter has two contours, and each ends on the point where it started.
  EXPECT_EQ(starts, ends);
}

TEST_F(Fonts, RequestsChooseTheFaceAndItsCharacters) {
  OutlineFont* const regular = Find("Liberation Sans");
  EXPECT_EQ(Advance(Find("no such face"), 'b'), Advance(regular, 'b'));
  EXPECT_EQ(Advance(Find("Liberation Sans", FontStyleBit::kBold), 'b'), 1251);
  // Weight 0.7, on the scale up to 1, picks the same bold face as the style bit.
  EXPECT_EQ(Advance(Find("Liberation Sans", FontStyleBit::kExplicitWeight, 0.7f), 'b'), 1251);
  for (const char* face : {"monospace", "Monospace", "Courier", "_typewriter", "no such face"}) {
    // The unknown face gets its fixed pitch from this flag alone, the others from their names.
    const uint32_t fixedPitch = std::string_view(face) == "no such face";
    OutlineFont* const font = manager_.FindOrCreateFont(face, {}, 400, fixedPitch, true);
    EXPECT_EQ(Advance(font, 'i'), Advance(font, 'm')) << face;
  }
  for (const char* face : {"serif", "Times", "Georgia", "_serif"})
    EXPECT_NE(Advance(Find(face), 'b'), Advance(regular, 'b')) << face;

  // 0x97 is the em dash in Windows-1252, not in Unicode.
  EXPECT_EQ(Advance(regular, 0x97), Advance(regular, u'—'));
  EXPECT_EQ(regular->GetGlyph(0xFFF0)->GetPointCount(), 0u);
}

TEST(FontManager, LivesFromTheFirstUseToTheLast) {
  // Something may already hold a manager here, so the end state is compared with this value rather
  // than with null.
  FontManager* const before = FontManager::Instance();
  {
    const FontManager::Use outer;
    FontManager* const shared = FontManager::Instance();
    ASSERT_NE(shared, nullptr);
    { const FontManager::Use inner; }
    EXPECT_EQ(FontManager::Instance(), shared);
  }
  EXPECT_EQ(FontManager::Instance(), before);
}

}  // namespace
}  // namespace reelpane
