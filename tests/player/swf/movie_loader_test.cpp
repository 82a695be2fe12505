/*
 * Feeds generated movies to the loader whole, in pieces, compressed, cut short or with altered
 * headers, then checks the status, pixels, traces and object lifetimes that result. Tests that
 * need frames to run go through a player, while those that only look at the parsed result load the
 * file without playing it. Several tests share one showcase movie and compare two ways of loading
 * or painting it, so a change to its layout also moves the coordinates and frame counts that they
 * rely on.
 */
#include "platform/heap.h"
#include "player/script/script_context.h"
#include "player/swf/loaded_movie.h"
#include "support/movie_player.h"
#include "support/pixel_matchers.h"

namespace reelpane {
namespace {

using namespace swf;
using testing::ElementsAre;
using testing::IsEmpty;

/// Three frames with every kind of character, most of them moving.
MovieBuilder Showcase() {
  const Font font{"Blocks", {{'a', Rectangle(0, -0.8, 0.8, 0.8)}}};
  const std::vector<Stop> stops = {{0, 0xFF0000}, {255, {0x0000FF, 128}}};
  MovieBuilder movie;
  movie.Background(0xF0F0E0)
      .DefineBitmap(1, {2, 1, {0xFF00FF00, 0x80000000}})
      .DefineShape(2, {{Circle(10, 10, 10), Radial(stops, {0, 0, 20, 20}), Line{3, 0x008080}},
                       {Rectangle(15, 0, 10, 10), Tiled(1, Matrix().Scaled(3, 3))},
                       {Outline().MoveTo(0, 30).LineTo(40, 30), std::nullopt, Line{0.05}}})
      .DefineMorph(3, {{Rectangle(0, 0, 5, 5), Solid(0xFF0000)}},
                   {{Rectangle(5, 5, 20, 20), Solid(0x00FF00)}})
      .DefineFont(4, font)
      .DefineText(5, {{"aa", 4, 10, 0x804000, Point{0, 10}}})
      .DefineField(6, {.area = {0, 0, 30, 15}, .variable = "v", .text = "a", .fontId = 4, .border = true})
      .DefineSprite(7, MovieBuilder().Place({.id = 2}).ShowFrame().Place({.matrix = At(7, 3)}).ShowFrame())
      .DefineSprite(8, MovieBuilder().Place({.id = 7, .matrix = Matrix().Turned(20)}).ShowFrame())
      .DefineButton(9, {{.id = 5}});
  // Depth 6 is placed before depth 1, so the order in the file differs from the order of drawing.
  // The clipDepth of 2 makes depth 1 a mask for depth 2.
  movie.Place({.depth = 6, .id = 3, .matrix = At(60, 5)})
      .Place({.depth = 1, .id = 2, .matrix = At(8, 45), .clipDepth = 2})
      .Place({.depth = 2, .id = 8, .matrix = At(10, 40)})
      .Place({.depth = 3, .id = 9, .matrix = At(50, 80)})
      .Place({.depth = 4, .id = 6, .matrix = At(60, 40)})
      .Place({.depth = 5, .id = 7})
      .ShowFrame();
  // A placement without an id changes what already stands at that depth: character 3 keeps its
  // matrix and only moves halfway to its end shape.
  movie.Place({.depth = 6, .ratio = 0.5}).Do(Actions().Set("v", "aaa")).ShowFrame();
  // The button at depth 3 is missing from the last frame only, and comes back when the movie
  // loops.
  return movie.Remove(3).Place({.depth = 4, .matrix = At(65, 60)}).ShowFrame();
}

TEST(MovieLoader, PlainOrCompressedWholeOrBytewiseGivesTheSamePixels) {
  const Playback whole = Play(Showcase(), {.frames = 2});
  // In the second frame the morph is halfway from (0,0)-(5,5) to (5,5)-(25,25), so it covers 2.5
  // to 15 on both axes, or (62.5,7.5)-(75,20) once moved by (60,5). The point lies inside that and
  // outside the start shape, and its color is halfway between red and green.
  EXPECT_THAT(whole.ColorAt(68, 13), IsColor(0x7F7F00));
  for (const MovieBuilder& movie : {Showcase(), Showcase().Compressed()}) {
    // Each file goes in once byte by byte and once in a single piece, which makes four runs with
    // the two forms of the movie.
    for (size_t pieceSize : {size_t{1}, SIZE_MAX}) {
      EXPECT_TRUE(Play(movie, {.frames = 2, .pieceSize = pieceSize}).pixels == whole.pixels) << pieceSize;
    }
  }
}

TEST(MovieLoader, RepaintingWhatChangedGivesThePictureOfRepaintingEverything) {
  MoviePlayer player(Showcase());
  // Seven steps go round the three frames twice and begin a third time, so the jumps back to the
  // first frame are compared as well.
  for (int frame = 0; frame < 7; ++frame) {
    // This has to be a copy, because the full repaint that follows is compared with it.
    const std::vector<uint32_t> patched = player.Step().pixels;
    EXPECT_TRUE(player.RepaintAll().pixels == patched) << frame;
  }
}

TEST(MovieLoader, ReleasingItFreesEverything) {
  // The count is taken before the player exists and compared with the one after it, so objects
  // that were alive earlier do not matter.
  const size_t scriptObjects = ScriptObject::LiveCount();
  // Weak pointers watch the objects without keeping them alive; a counted pointer here would
  // defeat the test.
  std::vector<WeakPtr<RefCounted>> objects;
  {
    MoviePlayer player(Showcase());
    // The fourth step is the first frame again, after the button was removed and placed anew. The
    // first glyph of its text covers 50 to 58 across and 82 to 90 down, so the click lands on it.
    player.Step(4).Click(52, 86);
    objects = {&player.Loader(), &player.Document(), &player.Context()};
    // The cursor starts below the lowest id, and the walk ends when Next returns null.
    int64_t cursor = -1;
    while (CharObject* character = player.Document().GetCharacters().Next(cursor))
      objects.push_back(character);
    for (DisplayInstance* child : player.Document().GetRoot()->GetChildren()) objects.push_back(child);
  }
  for (const auto& object : objects) EXPECT_FALSE(object);
  EXPECT_EQ(ScriptObject::LiveCount(), scriptObjects);
}

TEST(MovieLoader, RefusesOtherFilesForGood) {
  const Bytes movie = MovieBuilder().ShowFrame().Bytes();
  // The last is a movie's signature, before a body that is not compressed.
  for (std::string_view signature : {"FWC", "GWS", "CWX", "CWS"}) {
    // Only the three signature bytes are replaced; the version, length and body stay those of a
    // good movie.
    LoadedMovie file(Writer().Text(signature).Raw(std::span(movie).subspan(3)).Data());
    EXPECT_EQ(file.status, LoadStatus::kBadFile) << signature;
    // A complete, valid movie arriving after the refusal must not revive the loader.
    file.loader->AppendData(movie);
    EXPECT_EQ(file.loader->Parse(), LoadStatus::kBadFile) << signature;
  }
}

TEST(MovieLoader, AMovieCutAnywhereWaitsAndPlaysWhatItHas) {
  const Bytes file = Showcase().Bytes();
  // The cuts run from no bytes at all to all but the last one, so they fall inside the header, tag
  // headers and tag bodies alike.
  for (size_t size = 0; size < file.size(); ++size) {
    MoviePlayer player;
    ASSERT_EQ(player.Feed(std::span(file).first(size)), LoadStatus::kNeedsMoreData) << size;
    // Playing between the two pieces checks that frames run on a half-loaded movie do not disturb
    // the loading of the rest.
    player.Step(2);
    ASSERT_EQ(player.Feed(std::span(file).subspan(size)), LoadStatus::kComplete) << size;
    ASSERT_EQ(player.Step().Document().FrameCount(), 3) << size;
  }
}

TEST(MovieLoader, APieceThatCannotBeKeptEndsTheFileThere) {
  for (const bool compressed : {false, true}) {
    SCOPED_TRACE(compressed);
    const Bytes file = (compressed ? Showcase().Compressed() : Showcase()).Bytes();
    const size_t third = file.size() / 3;
    MoviePlayer cut;
    // This player gets the first third and nothing else, and is the reference for the one that
    // loses its second piece.
    cut.Feed(std::span(file).first(third));
    cut.Step(3);

    MoviePlayer player;
    player.Feed(std::span(file).first(third));
    // The first allocation is the one that would keep the piece.
    Heap::BeginTrial(1);
    EXPECT_EQ(player.Feed(std::span(file).subspan(third, third)), LoadStatus::kNeedsMoreData);
    // Memory is available again before the last third arrives. That piece must still be ignored,
    // since joining it to the first third would leave a hole in the middle of the file.
    Heap::EndTrial();
    EXPECT_EQ(player.Feed(std::span(file).subspan(2 * third)), LoadStatus::kNeedsMoreData);
    player.Step(3);
    EXPECT_EQ(player.traces, cut.traces);
    EXPECT_EQ(player.Document().FrameCount(), cut.Document().FrameCount());
    EXPECT_EQ(player.pixels, cut.pixels);
    // The limit is reported once, although two pieces were dropped.
    EXPECT_THAT(player.limits, ElementsAre("memory"));
  }
}

TEST(MovieLoader, DrawsByDepthWhileItLoads) {
  MovieBuilder movie;
  movie.DefineBox(1, {0, 0, 20, 20}, 0xFF0000).DefineBox(2, {0, 0, 20, 20}, 0x0000FF);
  const Bytes file = movie.Place({.depth = 2, .id = 1}).Place({.depth = 1, .id = 2}).ShowFrame(3).Bytes();
  MoviePlayer player;
  // The four bytes held back are the last ShowFrame tag and the End tag, two bytes each, so two
  // frames are complete while the file is not.
  ASSERT_EQ(player.Feed(std::span(file).first(file.size() - 4)), LoadStatus::kNeedsMoreData);
  // Red was placed first but at the higher depth, so it covers blue.
  EXPECT_THAT(player.Step().ColorAt(10, 10), IsColor(0xFF0000));
}

TEST(MovieLoader, ReadsTheHeaderOfTheSmallestMovie) {
  const LoadedMovie movie(MovieBuilder(3, 2, 12.5));
  EXPECT_EQ(movie.status, LoadStatus::kComplete);
  // Bounds are in twips, 20 to a pixel: 3 by 2 pixels become 60 by 40.
  EXPECT_EQ(movie.GetDoc().GetDocBounds(), (IntRect{0, 0, 60, 40}));
  EXPECT_EQ(movie.GetDoc().FrameRate(), 12.5);
}

TEST(MovieLoader, AFrameRateOfZeroPlaysAtTheDefaultRate) {
  const auto movie = MovieBuilder(10, 10, 0).Trace("one").ShowFrame().Trace("two").ShowFrame();
  // The third step wraps round to the first of the two frames, which shows that the movie advances
  // at all.
  EXPECT_THAT(Play(movie, {.frames = 3}).traces, ElementsAre("one", "two", "one"));
}

TEST(MovieLoader, EndsAtTheLengthThatTheHeaderGives) {
  Bytes file = MovieBuilder().ShowFrame(5).Bytes();
  // Byte 4 is the low byte of the file length in the header. Taking 6 off it cuts the End tag and
  // two ShowFrame tags, which leaves three of the five frames.
  file[4] -= 6;
  const LoadedMovie movie(file);
  EXPECT_EQ(movie.status, LoadStatus::kComplete);
  EXPECT_EQ(movie.GetDoc().FrameCount(), 3);
}

TEST(MovieLoader, AnUnknownOrShortTagCostsOnlyItself) {
  MovieBuilder movie;
  // The label's text has no closing zero, so its string has to end where the tag ends.
  movie.Tag(777, Bytes(100, 0xFF)).Tag(kFrameLabel, Writer().Text("cut")).Trace("one");
  // Codes 0 and 1 are left out because they end the movie and show a frame. The others each come
  // once empty and once with a single byte.
  for (uint16_t code = 2; code < 64; ++code) movie.Tag(code).Tag(code, Bytes{0xFF});
  MoviePlayer player(movie.DefineBox(1, {0, 0, 20, 20}, 0xFF0000).Place({.id = 1}).ShowFrame());
  EXPECT_THAT(player.Step().traces, ElementsAre("one"));
  EXPECT_THAT(player.ColorAt(10, 10), IsColor(0xFF0000));
  EXPECT_NE(player.Document().FindLabel("cut"), nullptr);
}

TEST(MovieLoader, TellsScriptsItsUrlAndItsInflatedSize) {
  MovieBuilder movie;
  // The thousand equal bytes compress well, which keeps the compressed size clearly apart from the
  // inflated one that scripts must see.
  movie.Tag(777, Bytes(1000)).DefineSprite(1, MovieBuilder().ShowFrame()).Place({.id = 1, .name = "a"});
  movie.Place({.depth = 2, .id = 1, .name = "b"}).Do(Actions().SetMember(Var("a"), "_url", "changed"));
  movie.Do(Actions().Trace(Var("a._url")).Trace(Var("b._url")));
  movie.Do(Actions().Trace(MethodOf(Var("b"), "getBytesLoaded")));
  movie.Do(Actions().Trace(MethodOf(Var("_root"), "getBytesLoaded")));
  movie.Do(Actions().Trace(MethodOf(Var("_root"), "getBytesTotal"))).ShowFrame();
  // The size is taken after the last script is added, since the scripts themselves count towards
  // it.
  const std::string size = std::to_string(movie.Bytes().size());

  MoviePlayer player;
  player.Loader().SetUrl("file.swf");
  player.Feed(movie.Compressed().Bytes());
  // Setting the URL on one clip leaves the other's alone. The sprite reports 4 bytes, its
  // ShowFrame and End tags of two bytes each.
  EXPECT_THAT(player.Step().traces, ElementsAre("changed", "file.swf", "4", size, size));
}

TEST(MovieLoader, TellsScriptsTheLengthThatTheHeaderClaimsHoweverLarge) {
  const Actions total = MethodOf(Var("_root"), "getBytesTotal");
  const Actions loading = Apply(Op::kLess2, MethodOf(Var("_root"), "getBytesLoaded"), total);
  const Bytes movie = MovieBuilder().Do(Actions().Trace(total).Trace(loading)).ShowFrame().Bytes();
  // The values lie on both sides of the point where a signed 32-bit number would turn negative.
  for (const uint32_t claimed : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
    Bytes file = movie;
    // The length is stored low byte first in bytes 4 to 7, so 0x80000000 becomes 00 00 00 80.
    for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<uint8_t>(claimed >> 8 * i);
    MoviePlayer player;
    player.Feed(file);
    EXPECT_THAT(player.Step().traces, ElementsAre(std::to_string(claimed), "true"));
  }
}

}  // namespace
}  // namespace reelpane
