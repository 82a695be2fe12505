/*
 * Plays small movies made of colored squares and sprites, and checks what the timeline tags put on
 * the stage, which scripts they run and how much a movie may ask for. A sampled pixel usually
 * tells which character stands at a spot, while traces tell which scripts and events ran and in
 * what order. The first tests cover placing, moving and removing by depth, the next ones the
 * copies that scripts make of clips. The last ones cover definitions that contain themselves and
 * movies that exceed a load limit, where the rest must still be drawn.
 */
#include "player/swf/loaded_movie.h"
#include "support/movie_player.h"
#include "support/pixel_matchers.h"

namespace reelpane {
namespace {

using namespace swf;
using testing::Contains;
using testing::ElementsAre;

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;
// The colors are multiplied by 0 and alpha by 256, which stands for 1, so the square turns black
// and stays opaque.
constexpr Tint kToBlack = {.multiply = {0, 0, 0, 256}};

/// Character 1 is a red square of 10 pixels, 2 a blue one.
MovieBuilder Squares() {
  return MovieBuilder().DefineBox(1, {0, 0, 10, 10}, kRed).DefineBox(2, {0, 0, 10, 10}, kBlue);
}

TEST(Placement, MovesKeepTheTintAndANewCharacterKeepsOnlyTheMatrix) {
  MovieBuilder movie = Squares();
  // A placement that names no depth goes to depth 1, which is why the removal of depth 1 later
  // clears it.
  movie.Place({.id = 1, .tint = kToBlack}).ShowFrame().Place({.matrix = At(20, 0)}).ShowFrame();
  MoviePlayer player(movie.Place({.id = 2}).ShowFrame().Remove(1).ShowFrame());
  EXPECT_THAT(player.Step().ColorAt(5, 5), IsColor(0));
  EXPECT_THAT(player.Step().ColorAt(25, 5), IsColor(0));
  // The blue square takes over the place at (20,0) but not the black tint of the character it
  // replaces.
  EXPECT_THAT(player.Step().ColorAt(25, 5), IsColor(kBlue));
  EXPECT_THAT(player.Step().ColorAt(25, 5), IsColor(kWhite));
}

// A tint that comes later than the defaults of a new character leaves them in force before it.
TEST(Placement, ALaterTintKeepsTheFramesBeforeItAsTheyWere) {
  MovieBuilder movie = Squares();
  movie.Place({.id = 1}).ShowFrame().Place({.tint = kToBlack}).ShowFrame();
  // Frames count from 0 in scripts, so the third frame jumps back to the first and holds it.
  MoviePlayer player(movie.Do(Actions().GotoFrame(0).Stop()).ShowFrame());
  EXPECT_THAT(player.Step().ColorAt(5, 5), IsColor(kRed));
  EXPECT_THAT(player.Step().ColorAt(5, 5), IsColor(0));
  // The first frame gave no tint. After the jump back it has to show the default again, not the
  // black that the second frame set.
  EXPECT_THAT(player.Step(2).ColorAt(5, 5), IsColor(kRed));
}

// Files leave out a matrix that is the identity and a tint that changes nothing. The frames before the first
// one that gives either look the same each time that they come round, and a character placed on an empty
// depth stands where the placement says.
TEST(Placement, WhatAPlacementLeavesOutIsTheIdentityInEveryFrameUntilItIsGiven) {
  // Each layout is played past its last frame, so the first frame is also seen after a loop. In
  // the last layout the new square stands at the origin, because the removal ended the old matrix;
  // without a removal the replacement would have kept it.
  const struct {
    const char* layout;
    MovieBuilder movie;
    std::vector<uint32_t> colorsAt5;  ///< Frame by frame, looping after the last.
  } cases[] = {
      {"moved later",
       Squares().Place({.id = 1}).ShowFrame().Place({.matrix = At(20, 0)}).ShowFrame(),
       {kRed, kWhite, kRed, kWhite}},
      {"old tags, tinted later",
       Squares().PlaceById(1, 1).ShowFrame().PlaceById(1, 1, {}, kToBlack).ShowFrame(),
       {kRed, 0, kRed, 0}},
      {"old tag, tinted by a move",
       Squares().PlaceById(1, 1).ShowFrame().Place({.tint = kToBlack}).ShowFrame(),
       {kRed, 0, kRed, 0}},
      {"placed again after a removal",
       Squares()
           .Place({.id = 1, .matrix = At(20, 0)})
           .ShowFrame()
           .Remove(1)
           .ShowFrame()
           .Place({.id = 2})
           .ShowFrame(),
       {kWhite, kWhite, kBlue, kWhite}},
  };
  for (const auto& test : cases) {
    MoviePlayer player(test.movie);
    for (size_t frame = 0; frame < test.colorsAt5.size(); ++frame) {
      EXPECT_THAT(player.Step().ColorAt(5, 5), IsColor(test.colorsAt5[frame]))
          << test.layout << ", " << frame;
    }
  }
}

TEST(Placement, AMoveBringsNothingBackToAnEmptiedDepth) {
  MovieBuilder movie = Squares().Place({.id = 1}).ShowFrame().Remove(1).ShowFrame();
  // The move in the third frame finds nothing to move and leaves no trace: the square placed in
  // the fourth frame stands at the origin, not at (20,0).
  MoviePlayer player(movie.Place({.matrix = At(20, 0)}).ShowFrame().Place({.id = 2}).ShowFrame());
  EXPECT_THAT(player.Step(3).ColorAt(25, 5), IsColor(kWhite));
  EXPECT_THAT(player.ColorAt(5, 5), IsColor(kWhite));
  EXPECT_THAT(player.Step().ColorAt(5, 5), IsColor(kBlue));
}

TEST(Placement, TheOldTagsPlaceTintAndRemove) {
  MovieBuilder movie = Squares().DefineField(3, {.area = {0, 0, 20, 20}, .border = true}).Background(kBlue);
  movie.PlaceById(1, 1)
      .PlaceById(3, 2, At(50, 50))
      .ShowFrame()
      .PlaceById(1, 1, At(20, 0), kToBlack)
      .ShowFrame();
  // The first removal names depth 9, where nothing stands, yet character 1 must still leave depth
  // 1. The third frame then shows the blue background at (25,5).
  MoviePlayer player(movie.RemoveById(1, 9).RemoveById(3, 2).ShowFrame());
  EXPECT_THAT(player.Step().ColorAt(5, 5), IsColor(kRed));
  EXPECT_THAT(player.Step().ColorAt(25, 5), IsColor(0));
  // The stage is blue here, so white at this point comes from the bordered field and shows that it
  // is still placed.
  EXPECT_THAT(player.ColorAt(60, 60), IsColor(kWhite));
  EXPECT_THAT(player.Step().ColorAt(25, 5), IsColor(kBlue));
  EXPECT_THAT(player.ColorAt(60, 60), IsColor(kBlue));
}

TEST(Placement, TheOldTagsPlaceOneCharacterAtManyDepths) {
  MovieBuilder movie = Squares().PlaceById(1, 1).PlaceById(1, 2, At(20, 0)).ShowFrame();
  // Both depths hold character 1, so the removal has to go by the depth and leave the copy at
  // depth 2 alone.
  MoviePlayer player(movie.RemoveById(1, 1).ShowFrame().PlaceById(1, 1, At(40, 0)).ShowFrame());
  EXPECT_THAT(player.Step().ColorAt(5, 5), IsColor(kRed));
  EXPECT_THAT(player.ColorAt(25, 5), IsColor(kRed));
  EXPECT_THAT(player.Step().ColorAt(5, 5), IsColor(kWhite));
  EXPECT_THAT(player.ColorAt(25, 5), IsColor(kRed));
  EXPECT_THAT(player.Step().ColorAt(45, 5), IsColor(kRed));
  EXPECT_THAT(player.ColorAt(25, 5), IsColor(kRed));
}

TEST(Placement, EachSpriteIsACopyWithANameAndRestartsWhenPlacedAgain) {
  MovieBuilder movie;
  // The sprite traces in the first of its nine frames. It does not loop within the four steps, so
  // a second trace can only come from a new instance.
  movie.DefineSprite(1, MovieBuilder().Do(Actions().Trace(Var("_name"))).ShowFrame(9));
  movie.Place({.depth = 1, .id = 1}).Place({.depth = 2, .id = 1, .name = "b"}).ShowFrame(2);
  MoviePlayer player(movie.Remove(1).Place({.depth = 1, .id = 1}).ShowFrame(2));
  EXPECT_THAT(player.Step(2).TakeTraces(), ElementsAre("instance1", "b"));
  // Copies of sprites get ids of their own, counted from 900,000, and this is the second copy.
  EXPECT_EQ(player.Clip("_root.b")->GetCharacterId(), 900'001);
  // Placing the same sprite again at depth 1 makes a fresh instance, which runs its first frame
  // again and takes the next free name.
  EXPECT_THAT(player.Step(2).TakeTraces(), ElementsAre("instance2"));
}

// The names are kept apart from the keys, in a block that grows; a jump back finds the earlier name again.
// Names of more than 15 characters are kept outside the one that the tracks hold inside.
TEST(Placement, AClipTakesTheNameOfEachFrameAndAgainAfterAJumpBack) {
  constexpr int kFrames = 6;
  // Names alternate between short ones and ones of 27 characters, so both kinds of storage are
  // used in neighboring frames.
  const auto nameOf = [](int frame) {
    return (frame % 2 ? "a_name_of_many_characters_" : "n") + std::to_string(frame);
  };
  MovieBuilder movie;
  movie.DefineSprite(1, MovieBuilder().ShowFrame()).Place({.id = 1, .name = nameOf(0)}).ShowFrame();
  for (int frame = 1; frame < kFrames; ++frame) movie.Place({.name = nameOf(frame)}).ShowFrame();
  // The jump sits in a seventh frame, after the six that each give a name.
  MoviePlayer player(movie.Do(Actions().GotoFrame(2).Stop()).ShowFrame());
  for (int frame = 0; frame < kFrames; ++frame) {
    player.Step();
    EXPECT_TRUE(player.Clip("_root." + nameOf(frame))) << frame;
    // The name of the previous frame must stop finding the clip; the first frame has none before
    // it.
    EXPECT_FALSE(frame > 0 && player.Clip("_root." + nameOf(frame - 1))) << frame;
  }
  player.Step(2);
  EXPECT_TRUE(player.Clip("_root." + nameOf(2)));
  EXPECT_FALSE(player.Clip("_root." + nameOf(kFrames - 1)));
}

TEST(Placement, AClipEventRecordRunsForEachOfItsEventsInBothLayouts) {
  // Version 5 stores the event flags in 16 bits and version 6 in 32, so the two files lay out the
  // same records differently.
  for (int version : {5, 6}) {
    MovieBuilder movie;
    movie.Version(version).DefineSprite(1, MovieBuilder().ShowFrame());
    movie.Place(
        {.id = 1,
         .events = {{kOnLoad | kOnMouseUp, Actions().Trace("a")}, {kOnMouseDown, Actions().Trace("b")}}});
    // Loading traces "a", pressing "b" and letting go "a" again, so the first record runs for both
    // of its events.
    EXPECT_THAT(MoviePlayer(movie.ShowFrame()).Step().Click(1, 1).traces, ElementsAre("a", "b", "a"))
        << version;
  }
}

TEST(TimelineTags, ActionsRunInOrderAndInitActionsOnceBeforeThem) {
  const auto movie =
      MovieBuilder().Trace("a").Do({}).DoInit(1, Actions().Trace("init")).Trace("b").ShowFrame(2);
  // The init script stands after the first trace in the file and still runs before it. The third
  // step loops to the first frame, where only the ordinary scripts run again.
  EXPECT_THAT(Play(movie, {.frames = 3}).traces, ElementsAre("init", "a", "b", "a", "b"));
}

TEST(TimelineTags, ALabelDoesNotDisturbASpritesLabelOfTheSameName) {
  MovieBuilder movie;
  movie.DefineSprite(1, MovieBuilder().ShowFrame().Label("x").ShowFrame()).Place({.id = 1});
  const LoadedMovie loaded(movie.ShowFrame(3).Label("x").ShowFrame());
  // Frames count from 0: this label comes after three shown frames, the sprite's after one.
  EXPECT_EQ(loaded.GetDoc().FindLabel("x")->frame, 3);
  // The id is that of the first copy made of a placed sprite, so the label is looked up in the
  // copy and not in the definition.
  EXPECT_EQ(loaded.Find<Doc>(900'000)->FindLabel("x")->frame, 1);
}

// Plays a movie whose sprite "a" stands at (20,0) and traces its name on load, with a script of
// the test's choice in the first frame.
class Instantiation : public testing::Test {
 protected:
  // The second step lets what the script made take part in a frame before it is checked. A further
  // call replaces the player, so references from an earlier one are then invalid.
  MoviePlayer& PlayWith(const Actions& actions) {
    MovieBuilder movie =
        Squares().DefineSprite(3, MovieBuilder().Place({.id = 1}).ShowFrame()).Export(3, "red");
    movie.Place(
        {.id = 3, .matrix = At(20, 0), .name = "a", .events = {{kOnLoad, Actions().Trace(Var("_name"))}}});
    return player_.emplace(movie.Do(actions).ShowFrame(9)).Step(2);
  }

  const Actions duplicate_ = Actions().Run(MethodOf(Var("a"), "duplicateMovieClip", {"b", 5}));
  std::optional<MoviePlayer> player_;
};

TEST_F(Instantiation, AnExportedSpriteCanBeAttached) {
  MoviePlayer& player = PlayWith(Actions().Run(MethodOf(Var("_root"), "attachMovie", {"red", "b", 5})));
  // An attached clip has no placement to repeat and stands at the origin, left of "a", which
  // starts at 20.
  EXPECT_THAT(player.ColorAt(5, 5), IsColor(kRed));
}

TEST_F(Instantiation, ADuplicateRepeatsThePlacementWithItsEvents) {
  MoviePlayer& player = PlayWith(duplicate_);
  ASSERT_NE(player.Clip("_root.b"), nullptr);
  // Depths given by scripts lie 16384 above those of the timeline, so 5 becomes 16389.
  EXPECT_EQ(player.Clip("_root.b")->GetDepth(), 16389);
  EXPECT_NE(player.Clip("_root.b")->GetCharacter(), player.Clip("_root.a")->GetCharacter());
  // The duplicate runs the load event of the original, with its own name.
  EXPECT_THAT(player.traces, ElementsAre("a", "b"));
}

TEST_F(Instantiation, ADuplicateIsOfTheClipThatItsDepthHoldsNowAndCanBeMovedAtOnce) {
  // Depth 1 first holds a plain square or another sprite, both blue, and then sprite 3. The
  // duplicate must come from sprite 3, which is red.
  for (uint16_t earlierId : {2, 4}) {
    MoviePlayer player(Squares()
                           .DefineSprite(3, MovieBuilder().Place({.id = 1}).ShowFrame())
                           .DefineSprite(4, MovieBuilder().Place({.id = 2}).ShowFrame())
                           .Place({.id = earlierId})
                           .ShowFrame()
                           .Remove(1)
                           .Place({.id = 3, .matrix = At(20, 0), .name = "a"})
                           .Do(Actions(duplicate_).SetMember(Var("b"), "_x", 40))
                           .ShowFrame(9));
    // The script moves the duplicate to 40 in the same block that makes it, so the square covers
    // 40 to 50.
    EXPECT_THAT(player.Step(4).ColorAt(45, 5), IsColor(kRed)) << earlierId;
  }
}

// A clip and its copy's root item keep one record of the placement, which must outlive either of them
// and move with the clip into the side record that scripts may make.
TEST_F(Instantiation, ADuplicateReadsThePlacementBackThroughChangesToTheSource) {
  const auto duplicate = [](const char* source, const char* name, int depth) {
    return Actions().Run(MethodOf(Var(source), "duplicateMovieClip", {name, depth}));
  };
  const struct {
    const char* what;
    Actions actions;
  } cases[] = {
      {"after its alpha is set", Actions().SetMember(Var("a"), "_alpha", 100).Then(duplicate("a", "c", 6))},
      {"from a duplicate whose source is gone",
       Actions(duplicate_).Run(MethodOf(Var("a"), "removeMovieClip", {})).Then(duplicate("b", "c", 6))},
  };
  for (const auto& [what, actions] : cases) {
    // The clip named "c" is moved to 60, clear of the others, so red at 65 can only be its square.
    MoviePlayer& player = PlayWith(Actions(actions).SetMember(Var("c"), "_x", 60));
    ASSERT_NE(player.Clip("_root.c"), nullptr) << what;
    EXPECT_THAT(player.Step(1).ColorAt(65, 5), IsColor(kRed)) << what;
    // The trace shows that the load event was carried over to "c" as well, not only the picture.
    EXPECT_THAT(player.traces, Contains("c")) << what;
  }
}

TEST_F(Instantiation, AnOverwrittenLoaderMemberCountsAsMissing) {
  // The member is replaced by a plain number before the duplication. The call must then make
  // nothing, rather than treat the number as a loader.
  MoviePlayer& player = PlayWith(Actions().SetMember(Var("a"), "~GlintPlayer~", 0x7FFFFFFF).Then(duplicate_));
  EXPECT_EQ(player.Clip("_root.b"), nullptr);
}

TEST_F(Instantiation, AClipWithManyMembersOfItsOwnCanStillBeDuplicated) {
  Actions members;
  // The members are set before the duplication, and the first and last are read back to check that
  // they kept their values.
  for (int i = 0; i < 12; ++i) members.SetMember(Var("a"), "m" + std::to_string(i), i);
  MoviePlayer& player = PlayWith(members.Then(duplicate_));
  EXPECT_NE(player.Clip("_root.b"), nullptr);
  EXPECT_EQ(player.Get("a.m0"), "0");
  EXPECT_EQ(player.Get("a.m11"), "11");
}

TEST_F(Instantiation, AClipThatOverwritesItsLoaderMemberLeavesTheOtherClipsTheirs) {
  const auto duplicate = [](const char* source, const char* name, int depth) {
    return Actions().Run(MethodOf(Var(source), "duplicateMovieClip", {name, depth}));
  };
  MoviePlayer& player = PlayWith(Actions(duplicate_)
                                     .SetMember(Var("b"), "~GlintPlayer~", 0x7FFFFFFF)
                                     .Then(duplicate("b", "c", 6))
                                     .Then(duplicate("a", "d", 7)));
  // The source of "c" is the clip whose member was overwritten, so nothing is made, while "a"
  // keeps its own member and still gives "d".
  EXPECT_EQ(player.Clip("_root.c"), nullptr);
  EXPECT_NE(player.Clip("_root.d"), nullptr);
}

TEST_F(Instantiation, AMovieLoadedIntoAClipLeavesTheRootItsOwnLoader) {
  MoviePlayer& player = PlayWith({});
  const auto inner = MakeCounted<MovieLoader>();
  inner->Attach(player.Clip("_root.a")->GetPlacedDoc());
  // Attaching a second loader to the clip's document must not change which loader is found from
  // the root.
  EXPECT_EQ(MovieLoader::Of(*player.Document().GetRoot()), &player.Loader());
}

TEST(SelfReference, SpritesThatPlaceEachOtherAreEmptyTheSecondTimeRound) {
  MovieBuilder movie = Squares();
  // Sprite 3 refers to sprite 4 before that is defined, and sprite 4 refers back. The inner sprite
  // 3 comes out empty, so its trace is heard once and the nesting ends without reaching a load
  // limit.
  movie.DefineSprite(3, MovieBuilder().Place({.id = 4}).Trace("three").ShowFrame());
  movie.DefineSprite(4, MovieBuilder().Place({.id = 3}).Place({.depth = 2, .id = 1}).ShowFrame());
  const Playback played = Play(movie.Place({.id = 3}).ShowFrame());
  EXPECT_THAT(played.ColorAt(5, 5), IsColor(kRed));
  EXPECT_THAT(played.traces, ElementsAre("three"));
  EXPECT_THAT(played.limits, ElementsAre());
}

TEST(SelfReference, AButtonInsideItselfIsLeftOut) {
  // The button contains itself directly and again through sprite 4; the red square is the face
  // that remains to be clicked.
  const std::vector<ButtonFace> faces = {{.id = 5}, {.id = 4, .depth = 2}, {.id = 1, .depth = 3}};
  const Actions release = Actions().Trace("released");
  const MovieBuilder base = Squares().DefineSprite(4, MovieBuilder().Place({.id = 5}).ShowFrame());
  // The same button is built with the simple tag and with the one that has event records, as both
  // have to break the cycle.
  for (MovieBuilder movie :
       {MovieBuilder(base).DefineSimpleButton(5, faces, release),
        MovieBuilder(base).DefineButton(5, faces, {{kOnRelease | kOnReleaseOutside, release}})}) {
    MoviePlayer player(movie.Place({.id = 5}).ShowFrame());
    EXPECT_THAT(player.Step().Click(5, 5).traces, ElementsAre("released"));
    EXPECT_THAT(player.limits, ElementsAre());
  }
}

TEST(SelfReference, ARingThatALaterButtonClosesIsDrawnAndFreed) {
  MovieBuilder movie = Squares().DefineSprite(4, MovieBuilder().Place({.id = 6}).ShowFrame());
  // Sprite 4 places button 6 before that exists. Button 6 contains 5, and 5 contains 4, so the
  // ring closes only with the last definition.
  movie.DefineSimpleButton(5, {{.id = 4}, {.id = 1}}, {}).DefineSimpleButton(6, {{.id = 5}}, {});
  std::optional<MoviePlayer> player(movie.Place({.id = 6}).ShowFrame());
  EXPECT_THAT(player->Step(2).ColorAt(5, 5), IsColor(kRed));
  const WeakPtr<CharObject> button = player->Document().GetCharacters().Find(6);
  player.reset();
  // If the members of the ring held counted pointers to each other all the way round, none would
  // be released with the player, and this weak pointer would still be set.
  EXPECT_FALSE(button);
}

/// Sprites that each place the one before them `fanOut` times, beside a blue square.
MovieBuilder Nested(int levels, int fanOut, const MovieBuilder& innermost = MovieBuilder()) {
  MovieBuilder movie = Squares().DefineSprite(10, innermost).Place({.depth = 2, .id = 2});
  // Each level multiplies the copies of the innermost sprite by the fan-out, so 12 levels of 2
  // make 4096 of them.
  for (uint16_t id = 11; id <= 10 + levels; ++id) {
    MovieBuilder timeline;
    for (uint16_t depth = 1; depth <= fanOut; ++depth) timeline.Place({.depth = depth, .id = id - 1});
    movie.DefineSprite(id, timeline.ShowFrame());
  }
  // The blue square is shown a frame before the nest is placed. It lies at depth 2, above the nest
  // at depth 1, so it stays visible whatever part of the nest gets drawn.
  return movie.ShowFrame().Place({.id = 10 + levels}).ShowFrame();
}

TEST(LoadLimits, WhatExceedsOneIsDroppedAndTheRestPlays) {
  // Cheap instances, so that their number runs out long before the memory for them.
  MovieBuilder boxes;
  for (uint16_t depth = 1; depth <= 40; ++depth) boxes.Place({.depth = depth, .id = 1});
  // The font takes only seven bytes to claim 65535 glyphs, none of which follow.
  const Writer manyGlyphs = Writer().U16(9).U16(0).U8(0).U16(65535);
  MovieBuilder fonts = Squares().Place({.id = 2}).ShowFrame();
  for (int i = 0; i < 20; ++i) fonts.Tag(kDefineFont2, manyGlyphs);

  // Each movie is built to reach the limit it is named after. Two to the power of 40 copies of 40
  // boxes exhaust the instances, and 4096 readings of a tag of 1 MiB add up to 4 GiB of loading
  // work. The last one is small as a file and grows past the size limit only when inflated.
  const std::pair<const char*, MovieBuilder> attacks[] = {
      {"definition nesting", Nested(1000, 1)},
      {"display instances", Nested(40, 2, boxes.ShowFrame())},
      {"loading work", Nested(12, 2, MovieBuilder().Tag(777, Bytes(1 << 20)))},
      {"definition memory", fonts},
      {"movie size", Squares().Place({.id = 2}).ShowFrame().Tag(777, Bytes(kMaxMovieBytes)).Compressed()},
  };
  for (const auto& [limit, movie] : attacks) {
    const Playback played = Play(movie);
    // Other limits may be reported as well, so only the presence of the expected one is checked.
    EXPECT_THAT(played.limits, Contains(limit));
    EXPECT_THAT(played.ColorAt(5, 5), IsColor(kBlue)) << limit;
  }
}

}  // namespace
}  // namespace reelpane
