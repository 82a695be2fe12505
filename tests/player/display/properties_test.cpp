/*
 * Checks clip properties along three routes: script paths that the player resolves,
 * SetMemberByName, and the numbered GetProperty and SetProperty. The fixture steps a small nested
 * movie once, so that a and b exist before a test body runs; the tests then change those clips
 * directly and read them back. The last test builds a movie of its own for name lookup through a
 * button.
 */
#include <gmock/gmock.h>

#include "player/display/button_instance.h"
#include "support/movie_player.h"

namespace reelpane {
namespace {

using namespace swf;

/// A 10 x 20 box in the clip b, at 5, 5 in the clip a, which is doubled and at 30, 40.
class ClipProperties : public testing::Test {
 protected:
  ClipProperties() { player_.Step(); }

  // The value starts as a marker, which tells a GetProperty that writes nothing from one that
  // gives an empty string.
  std::string Get(DisplayInstance* clip, int number) {
    ScriptValue value = ScriptValue::String("untouched");
    clip->GetProperty(static_cast<ClipProperty>(number), value);
    return std::string(value.ToString().Text());
  }
  DisplayInstance* B() { return player_.Clip("_root.a.b"); }

  MoviePlayer player_{
      MovieBuilder()
          .DefineBox(1, {0, 0, 10, 20}, 0xFF0000)
          .DefineSprite(2, MovieBuilder().Place({.id = 1}).ShowFrame(3))
          .DefineSprite(3, MovieBuilder().Place({.id = 2, .matrix = At(5, 5), .name = "b"}).ShowFrame())
          .Place({.id = 3, .matrix = Matrix().Scaled(2, 2).Moved(30, 40), .name = "a"})
          .Do(Actions().Stop())
          .ShowFrame()};
};

TEST_F(ClipProperties, AreReadInPixelsPercentAndDegrees) {
  player_.MoveTo(50, 70);
  // Sizes are measured in the parent: a is 10 * 2 = 20 wide, but b stays 20 high. The mouse goes
  // through each inverse matrix: (50 - 30) / 2 = 10 in a, then 10 - 5 = 5 in b.
  const std::pair<const char*, const char*> rows[] = {
      {"a._X", "30"},
      {"a._yscale", "200"},
      {"a._width", "20"},
      {"a.b._height", "20"},
      {"a.b._target", "/a/b"},
      {"_target", "/"},
      {"a.b._name", "b"},
      {"a.b._parent", "_root.a"},
      {"a.b._totalframes", "3"},
      {"a.b._currentframe", "1"},
      {"a._alpha", "100"},
      {"a._visible", "true"},
      {"_xmouse", "50"},
      {"a._xmouse", "10"},
      {"a.b._xmouse", "5"},
      {"a.b._ymouse", "10"},
      {"a._soundbuftime", "NaN"},
      {"a._droptarget", ""},
      {"a.x", "<none>"},
      {"A.B._y", "5"},
  };
  for (const auto& [path, expected] : rows)
    EXPECT_EQ(player_.Get(std::string("_root.") + path), expected) << path;
}

TEST_F(ClipProperties, ReadBackAsTheyWereSet) {
  // The rows act on one clip in turn, so order matters: _height 5 reads 0 because _yscale is 0 by
  // then. Positions are cut to twentieths of a pixel: 10.456 * 20 = 209.12 becomes 209, or 10.45.
  // _currentframe is set counting from 0 and read counting from 1.
  const struct {
    const char* name;
    double value;
    const char* expected;
  } rows[] = {{"_x", 10.456, "10.45"},   {"_y", 1e60, "0"},        {"_y", kScriptNaN, "0"},
              {"_width", 30, "30"},      {"_yscale", 0, "0"},      {"_height", 5, "0"},
              {"_rotation", 135, "135"}, {"_alpha", -20, "0"},     {"_alpha", 100, "100"},
              {"_visible", 0, "false"},  {"_currentframe", 2, "3"}};
  for (const auto& row : rows) {
    ASSERT_TRUE(B()->SetMemberByName(ScriptValue::Number(row.value), row.name));
    EXPECT_EQ(player_.Get(std::string("_root.a.b.") + row.name), row.expected) << row.name;
  }
  EXPECT_FALSE(B()->SetMemberByName(ScriptValue::Number(1), "_target"));
  EXPECT_TRUE(B()->SetProperty(static_cast<ClipProperty>(25), ScriptValue::Number(1)));
}

TEST_F(ClipProperties, SomeNumbersAlsoComeAsTheTopOfAFloat) {
  // The upper halves of 13.0f (0x41500000) and 7.0f (0x40E00000). Setting takes both, but reading
  // answers only the first.
  constexpr int kThirteen = 0x4150, kSeven = 0x40E0;
  DisplayInstance* const clip = B();
  clip->SetProperty(static_cast<ClipProperty>(kThirteen), ScriptValue::String("c"));
  clip->SetProperty(static_cast<ClipProperty>(kSeven), ScriptValue::Integer(0));
  player_.Step();
  EXPECT_EQ(Get(clip, kThirteen), "c");
  EXPECT_EQ(Get(clip, kSeven), "untouched");
  EXPECT_TRUE(clip->IsHidden());
  EXPECT_EQ(player_.Clip("_root.a.c"), clip);
  EXPECT_EQ(B(), nullptr);
}

TEST_F(ClipProperties, EachMatrixCountsOnceBetweenLocalAndGlobal) {
  // (1 + 5) * 2 + 30 = 42 and (2 + 5) * 2 + 40 = 54; with b's matrix counted twice, x would be 52.
  const Point3 global = B()->LocalToGlobal({{1, 2, 0}, {1, 2, 0}}).min;
  EXPECT_NEAR(global.x, 42, 1e-3);
  EXPECT_NEAR(global.y, 54, 1e-3);
  EXPECT_NEAR(B()->GlobalToLocal({global, global}).min.y, 2, 1e-3);
}

TEST_F(ClipProperties, TheScreenRectangleFollowsAScriptAtOnce) {
  player_.Clip("_root.a")->SetProperty(ClipProperty::kX, ScriptValue::Number(0.2));
  // No step runs in between. b now spans 10.2 to 30.2, which is rounded outwards to 10 and 31 and
  // widened by a pixel.
  ASSERT_TRUE(B()->ComputeScreenRect());
  EXPECT_EQ(B()->GetScreenRect().left, 9);
  EXPECT_EQ(B()->GetScreenRect().right, 32);
}

TEST(ClipLookup, TheFirstPlacedWinsAlsoFromInsideAButton) {
  MoviePlayer player(MovieBuilder()
                         .DefineSprite(1, MovieBuilder().ShowFrame())
                         .DefineButton(2, {{.id = 1}})
                         .Place({.depth = 5, .id = 2})
                         .Place({.depth = 4, .id = 1, .name = "twin"})
                         .Place({.depth = 3, .id = 1, .name = "Twin"})
                         .ShowFrame());
  player.Step();
  EXPECT_EQ(player.Clip("_root.twin")->GetDepth(), 4);
  // Children are in depth order, so index 2 is the button at depth 5. It was placed before both
  // twins, so its record wins once named.
  DisplayInstance* const record = player.Document().GetRoot()->GetChild(2)->GetPlacedButton()->GetChild(0);
  record->SetName("twin");
  EXPECT_EQ(player.Clip("_root.twin"), record);
}

}  // namespace
}  // namespace reelpane
