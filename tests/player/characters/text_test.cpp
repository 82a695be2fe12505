/*
 * Checks fonts, static text and editable fields, mostly by playing a movie with a font of plain
 * blocks and reading the picture as a row of characters. At a height of 10 each block glyph takes
 * one cell of 10 pixels, so a string such as "X_X" shows up as "#.#...". Field tests also run
 * script actions, because a field and its variable pass text to each other. The last tests measure
 * a system face and use a field and a font without a movie to show them.
 */
#include <algorithm>

#include "player/characters/edit_text_instance.h"
#include "player/characters/font_char_adapter.h"
#include "player/swf/loaded_movie.h"
#include "support/movie_player.h"
#include "support/pixel_matchers.h"

namespace reelpane {
namespace {

using namespace swf;

/// 'X' fills most of its em, 'x' only a corner of it, and '_' nothing.
Font Blocks(bool wide = false) {
  // The glyphs' order matters: 'X' has index 0, 'x' 1 and '_' 2, and the tests refer to them by
  // these numbers.
  return {.name = "Blocks",
          .glyphs = {{'X', Rectangle(0.1, -0.9, 0.8, 0.8)}, {'x', Rectangle(0, -0.2, 0.2, 0.2)}, {'_', {}}},
          .wide = wide};
}

/// The middles of the first six cells of 10 pixels in a row: '.' for white, else 'r' or '#'.
std::string Cells(const Playback& played, int row = 0) {
  std::string cells;
  for (int x = 5; x < 60; x += 10) {
    const uint32_t color = played.ColorAt(x, 10 * row + 5);
    // White has to be tested first, since it is above 0xF00000 as well. An 'x' reads as '.',
    // because its block in the lower left corner misses the middle of the cell.
    cells += color == 0xFFFFFF ? '.' : color > 0xF00000 ? 'r' : '#';
  }
  return cells;
}

TEST(Fonts, EveryFormOfTheTagsGivesGlyphsAndCodes) {
  MovieBuilder movie;
  movie.DefineFont(1, Blocks()).DefineFont(2, Blocks(true)).DefineSimpleFont(3, Blocks(true));
  const LoadedMovie loaded(movie);
  for (int id : {1, 2, 3}) {
    FontChar& font = *loaded.Find<FontChar>(id);
    EXPECT_EQ(font.GetName(), "Blocks");
    EXPECT_EQ(font.IndexOfCode('x'), 1);
    EXPECT_EQ(font.GetGlyphByCode('y'), nullptr);
    // The simple font carries no advances, while in the other two a glyph advances by a whole em
    // of 1024 units.
    EXPECT_EQ(font.GetAdvance(2), id == 3 ? 0 : 1024);
    Box bounds;
    font.GetGlyphByCode('x')->GetBounds(bounds);
    // The block is 0.2 em wide, and 0.2 x 1024 = 204.8 rounds to 205.
    EXPECT_EQ(bounds.max.x, 205) << id;
  }
}

TEST(Fonts, FontInfoSkipsItsLanguageAndLeavesShapesAlone) {
  MovieBuilder movie;
  movie.DefineSimpleFont(1, Blocks()).DefineBox(2, {0, 0, 1, 1}, 0);
  // After the name come the flags, a language byte and one code for each glyph. Were the '?' taken
  // for a code, 'a' would land at index 2 instead of 1. Of the two glyphs given the code 'b', the
  // first is found. Number 2 is a box, which the tag must not rename.
  for (int id : {1, 2})
    movie.Tag(kDefineFontInfo2, Writer().U16(id).U8(3).Text("New").U8(0).U8('?').Text("bab"));
  const LoadedMovie loaded(movie);
  EXPECT_EQ(loaded.Find<FontChar>(1)->IndexOfCode('a'), 1);
  EXPECT_EQ(loaded.Find<FontChar>(1)->IndexOfCode('b'), 0);
  EXPECT_EQ(loaded.Find<Shape>(2)->GetName(), "");
}

TEST(StaticText, FontAndPenCarryOverEvenFromATransparentRun) {
  MovieBuilder movie;
  // The matrix moves the first 'X' to cell 0, where it is transparent. The later runs name neither
  // font nor position, so the red 'X' follows in cell 1 and the black one in cell 3.
  movie.DefineFont(1, Blocks())
      .DefineText(2,
                  {{"X", 1, 10, Color(0, 0), Point{-10, 10}},
                   {.text = "X_?", .color = 0xFF0000},
                   {.text = "X", .color = 0x000000}},
                  At(10, 0));
  MoviePlayer player(movie.Place({.id = 2}).ShowFrame());
  EXPECT_EQ(Cells(player.Step()), ".r.#..");  // A glyph that the font lacks takes no room.
  // The point lies on the visible red 'X': static text is not hit even where it is drawn.
  EXPECT_FALSE(player.Document().HitTest(player.Driver(), 15, 5));
}

TEST(StaticText, ARecordMayBeOnlyACountOfGlyphs) {
  Writer text;
  // The first record sets font, colour and a height of 200 twips, or 10 pixels, and ends with no
  // glyphs of its own.
  text.U16(2).Rect({}).Transform(At(0, 10)).U8(2).U8(9).U8(0x8C).U16(1).Rgb(0xFF0000, false).U16(200).U8(0);
  // The 2 is a whole record header: two glyphs in the style already set, each an index in 2 bits
  // and an advance of 200 twips in 9.
  text.U8(2).Bits(0, 2).Bits(200, 9).Bits(0, 2).Bits(200, 9).U8(0);
  EXPECT_EQ(
      Cells(Play(MovieBuilder().DefineFont(1, Blocks()).Tag(kDefineText, text).Place({.id = 2}).ShowFrame())),
      "rr....");
}

Field FieldOf(const std::string& text) {
  return {.area = {0, 0, 60, 40}, .variable = "v", .text = text, .fontId = 1, .height = 10};
}

MovieBuilder Showing(const Field& field, const Font& font = Blocks()) {
  // The frame is left open, so that callers can still set a version or add actions. Box 3 is there
  // for the test that names a shape as its font.
  return MovieBuilder()
      .DefineFont(1, font)
      .DefineBox(3, {0, 0, 1, 1}, 0)
      .DefineField(2, field)
      .Place({.id = 2});
}

TEST(EditText, FollowsItsVariableUnlessOnlyTheCaseChanges) {
  MovieBuilder movie = Showing(FieldOf("X_X"), Blocks(true)).Do(Actions().Trace(Var("v"))).ShowFrame();
  // The third frame changes "_X" to "_x". Had the field taken that over, cell 1 would turn white,
  // and the full repaint shows that it is not merely undrawn.
  MoviePlayer player(movie.Do(Actions().Set("v", "_X")).ShowFrame().Do(Actions().Set("v", "_x")).ShowFrame());
  EXPECT_EQ(Cells(player.Step()), "#.#...");
  // The field hands its initial text to the variable before the first frame's actions run.
  EXPECT_THAT(player.traces, testing::ElementsAre("X_X"));
  EXPECT_EQ(Cells(player.Step()), ".#....");
  EXPECT_EQ(Cells(player.Step().RepaintAll()), ".#....");
}

TEST(EditText, ItsVariableLivesInTheClipAroundItOrWhereAPathLeads) {
  Field global = FieldOf("X");
  global.variable = "_root.g";
  MovieBuilder movie;
  movie.DefineFont(1, Blocks()).DefineField(2, FieldOf("X")).DefineField(3, global);
  // Field 3 appears both inside the clip and on the root, and both follow the root's variable;
  // field 2 keeps its own in clip "a".
  movie.DefineSprite(4, MovieBuilder()
                            .Place({.id = 2, .name = "field"})
                            .Place({.depth = 2, .id = 3, .matrix = At(0, 10)})
                            .ShowFrame());
  movie.Place({.id = 4, .name = "a"}).Place({.depth = 2, .id = 3, .matrix = At(0, 20)}).ShowFrame();
  MoviePlayer player(movie.Do(Actions().Set("a.v", "_X").Set("g", "__X")).ShowFrame());
  EXPECT_EQ(player.Step().Get("_root.a.v") + player.Get("_root.g"), "XX");
  EXPECT_EQ(Cells(player.Step(), 0), ".#....");
  EXPECT_EQ(Cells(player, 1) + Cells(player, 2), "..#.....#...");
}

TEST(EditText, AFieldInANestedClipGivesItsTextToTheVariableThatItsPathNames) {
  struct Case {
    std::string variable;
    std::string readAs;  ///< From the root.
  };
  const Case cases[] = {
      {"_root.v", "v"},         {"/:v", "v"},        {"_parent.v", "a.v"},       {"../v", "a.v"},
      {"..:v", "a.v"},          {"../../v", "v"},    {"_parent._parent.v", "v"}, {"/a:v", "a.v"},
      {"_root.a.b.v", "a.b.v"}, {"/a/b:v", "a.b.v"}, {"_root.a.b.c.v", "c.v"},
  };
  for (const Case& c : cases) {
    Field field = FieldOf("first");
    field.variable = c.variable;
    MovieBuilder movie;
    movie.DefineFont(1, Blocks()).DefineField(2, field);
    // The field sits in "b" and "b" in "a", so one step up from the field's own clip reaches "a"
    // and two reach the root.
    movie.DefineSprite(3, MovieBuilder().Place({.id = 2}).ShowFrame());
    movie.DefineSprite(4, MovieBuilder().Place({.id = 3, .name = "b"}).ShowFrame());
    movie.Place({.id = 4, .name = "a"}).Do(Actions().Trace(Var(c.readAs))).ShowFrame();
    // "c" is no clip, so the path leads nowhere and sets nothing that the root can read.
    const std::string expected = c.readAs == "c.v" ? "undefined" : "first";
    EXPECT_THAT(Play(movie).traces, testing::ElementsAre(expected)) << c.variable;
  }
}

TEST(EditText, WrapsAlignsAndScrolls) {
  Field field = FieldOf("X_____XX");
  EXPECT_EQ(Cells(Play(Showing(field).ShowFrame()), 1), "......");
  field.wordWrap = true;
  MoviePlayer player(Showing(field).ShowFrame().Do(Actions().SetMember(Var("v"), "scroll", 2)).ShowFrame());
  // The text has no space to break at, so it breaks inside the word: "X____" fills the first row
  // and "_XX" is left for the second.
  EXPECT_EQ(Cells(player.Step(), 1), ".##...");
  // Scroll counts lines from 1, so 2 brings the second line to the top row.
  EXPECT_EQ(Cells(player.Step(), 0), ".##...");

  field = FieldOf("XX");
  field.area.width = 64;
  field.align = Field::kRight;
  field.color = 0xFF0000;
  EXPECT_EQ(Cells(Play(Showing(field).ShowFrame())), "....rr");
}

TEST(EditText, TextFromVersionSixOnIsUtf8) {
  Font accents = Blocks(true);
  accents.glyphs.push_back({0xE9, Rectangle(0.1, -0.9, 0.8, 0.8)});    // é
  accents.glyphs.push_back({0x20AC, Rectangle(0.1, -0.9, 0.8, 0.8)});  // €
  accents.glyphs.push_back({0xC3, Rectangle(0.1, -0.9, 0.8, 0.8)});    // Ã, the first byte of é
  // In UTF-8 the second character is the bytes C3 A9. Read byte by byte, C3 finds its own glyph
  // and fills cell 1, and no byte after the '_' has a glyph, so cell 3 stays empty.
  const std::string text = "X\u00E9_\u20AC";
  Field html = FieldOf(text);
  html.html = true;
  for (const Field& field : {FieldOf(text), html}) {
    EXPECT_EQ(Cells(Play(Showing(field, accents).Version(6).ShowFrame())), "##.#..");
    EXPECT_EQ(Cells(Play(Showing(field, accents).ShowFrame())), "##....");
  }
  // A variable that a script sets shows the same way.
  const Actions set = Actions().Set("v", "_\u20AC\u00E9");
  EXPECT_EQ(Cells(Play(Showing(FieldOf(""), accents).Version(6).Do(set).ShowFrame())), ".##...");
}

TEST(EditText, APasswordShowsAStarForEachCharacter) {
  Font stars = Blocks(true);
  stars.glyphs.push_back({'*', Rectangle(0.1, -0.9, 0.8, 0.8)});
  // None of these characters would mark a cell by itself, so three filled cells can only be stars.
  Field password = FieldOf("_x_");
  password.password = true;
  EXPECT_EQ(Cells(Play(Showing(password, stars).ShowFrame())), "###...");
  // Version 6 counts characters, not the bytes of their UTF-8; the variable keeps the text.
  const Actions set = Actions().Set("v", "\u00E9\u20AC").Trace(Var("v"));
  const Playback played = Play(Showing(password, stars).Version(6).Do(set).ShowFrame());
  EXPECT_EQ(Cells(played), "##....");
  EXPECT_THAT(played.traces, testing::ElementsAre("\u00E9\u20AC"));
}

TEST(EditText, ABorderIsWhiteInABlackFrameEvenWithoutText) {
  const Playback played =
      Play(Showing({.area = {10, 10, 20, 20}, .border = true}).Background(0x0000FF).ShowFrame());
  std::vector<uint32_t> row;
  for (int x = 0; x < 40; ++x) row.push_back(played.ColorAt(x, 20));
  // Collapses runs of one colour, so the check does not depend on how thick the frame is.
  row.erase(std::unique(row.begin(), row.end()), row.end());
  EXPECT_THAT(row, testing::ElementsAre(0x0000FF, 0, 0xFFFFFF, 0, 0x0000FF));
}

TEST(EditText, WithoutOutlinesOrAnyFontItUsesASystemFace) {
  constexpr int kTop = 10;
  constexpr double kEm = 12;
  const Playback played = Play(
      Showing({.area = {0, kTop, 60, 40}, .text = "MMM", .height = kEm, .useOutlines = false}).ShowFrame());

  // Where the face's own outline of 'M' lies, with the first baseline one em below the top of the field.
  FontInterface* face = FontManager::FindFontShared("helvetica", {}, 400, 0, true);
  const GlyphInterface* glyph = face ? face->GetGlyph('M') : nullptr;
  ASSERT_TRUE(glyph && glyph->GetPointCount() > 0);
  float highest = 0, lowest = 0;
  for (const Point2& point : glyph->GetPoints()) {
    // Here y grows downwards from the baseline, so the top of the letter is the smallest value.
    highest = std::min(highest, point.y);
    lowest = std::max(lowest, point.y);
  }
  const double baseline = kTop + kEm;

  // The rows in which some pixel is more than half covered.
  int firstRow = -1, lastRow = -1;
  for (int y = 0; y < played.height; ++y) {
    for (int x = 0; x < played.width; ++x) {
      // The text is black on white, so a low blue value means a well covered pixel.
      if ((played.ColorAt(x, y) & 0xFF) >= 0x80) continue;
      if (firstRow < 0) firstRow = y;
      lastRow = y;
    }
  }
  EXPECT_NEAR(firstRow, baseline + highest * kEm, 1);
  // The bottom edge of a row lies one below its number, hence the 1 added.
  EXPECT_NEAR(lastRow + 1, baseline + lowest * kEm, 1);
}

TEST(EditText, DrawsNothingAtHeightZeroOrWithAShapeForAFont) {
  Field flat = FieldOf("X");
  flat.height = 0;
  Field fontless = FieldOf("X");
  fontless.fontId = 3;
  for (const Field& field : {flat, fontless}) EXPECT_EQ(Cells(Play(Showing(field).ShowFrame())), "......");
}

TEST(EditText, KeepsItsTextWhenItsScriptContextHasGone) {
  // Declared outside the block so that it outlives the player whose context it is bound to.
  const auto field = MakeCounted<EditTextInstance>(IntRect(), FieldFormat());
  {
    MoviePlayer player(MovieBuilder().Do(Actions().Set("v", "last")).ShowFrame());
    field->Bind(&player.Step().Context(), "_root.v");
    EXPECT_TRUE(field->RefreshText());
  }
  // With the context gone there is nothing to read: the refresh reports false and the last text
  // stays.
  EXPECT_FALSE(field->RefreshText());
  EXPECT_EQ(field->GetText().Text(), "last");
}

TEST(FontCharAdapter, AFontWithoutMetricsIsAllAscent) {
  FontChar font;
  MoviePlayer player;
  EXPECT_EQ(FontCharAdapter(&font, player.Driver()).Ascent(), 1024);
}

}  // namespace
}  // namespace reelpane
