/*
 * Composes movies by chaining calls on MovieBuilder, with character ids as the link between the
 * steps. A movie that defines bitmap 2 goes through Painted, which adds shape 1 filled with it and
 * passes the result to Shown, which puts character 1 on the stage. Shapes, morphs, texts and
 * fields are character 1 themselves and go to Shown directly. Masks, Buttons and Clips lay out a
 * stage of their own.
 */
#include "fuzz/seeds/movie_seeds.h"

#include "fuzz/support/content.h"
#include "support/swf/jpeg.h"
#include "support/swf/tag_codes.h"

namespace reelpane::fuzz {
namespace {

using namespace swf;

const Tint kTint = {{256, 128, 300, 200}, {20, 0, -40, 0}};
const std::vector<Stop> kStops = {{0, 0xFF0000}, {90, {0x00FF00, 100}}, {255, 0x0000FF}};

// Only coordinates and one line width depend on the size, so two sizes give the same figures with
// the same number of points. The morph in MovieSeeds relies on this, as the edges of its two ends
// must pair up.
std::vector<Figure> Figures(double size) {
  const Area area = {0, 0, size, size};
  return {
      {Rectangle(0, 0, size, size), Linear(kStops, area), Line{1, 0}},
      {Blob({{20, 20}, {size, 30}, {40, size}}), Radial(kStops, area), Line{size / 8, {0x804000, 128}}, true},
      {Polygon({{5, 5}, {size, 9}, {9, size}}), Solid({0x00FFFF, 200}), Line{0, 0}}};
}

/// Shows character 1 plain, then turned and tinted, and then moves it about.
MovieBuilder Shown(MovieBuilder movie) {
  // The third Place names no id, so it changes what already stands at its depth, the plain copy.
  // The ratios matter when character 1 is a morph: 0.5 is half way and 1 is the end shape.
  return movie.Place({.id = 1})
      .ShowFrame()
      .Place({.depth = 2, .id = 1, .matrix = Matrix().Turned(30).Moved(40, 10), .tint = kTint, .ratio = 0.5})
      .ShowFrame()
      .Place({.matrix = Matrix().Scaled(2, 0.5), .ratio = 1})
      .ShowFrame(3)
      .Remove(2)
      .ShowFrame();
}

/// Paints with the bitmap that is character 2.
MovieBuilder Painted(MovieBuilder movie) {
  // Takes id 1 for the shape, so the movie passed in must leave that id free and must already
  // define 2.
  return Shown(
      movie.DefineShape(1, {{Rectangle(0, 0, 50, 30), Tiled(2, Matrix().Scaled(3, 3))},
                            {Rectangle(0, 30, 50, 30), Clipped(2, Matrix().Turned(20).Moved(9, 35))}}));
}

MovieBuilder Lossless15() {
  // Format 4 stores 15-bit colour in two bytes a pixel and pads each row to a multiple of four
  // bytes. Three pixels take 6 bytes, padded to 8, and two rows make the 16 here.
  const Bytes pixels = Deflate(Bytes(16, 0x5A));
  return MovieBuilder().Tag(kDefineBitsLossless, Writer().U16(2).U8(4).U16(3).U16(2).Raw(pixels));
}

MovieBuilder SharedJpegTables() {
  const SplitJpeg jpeg = EncodeSplitJpeg(SmallPicture(false));
  // DefineBits holds an image without its tables, so the tag with the tables comes first.
  return MovieBuilder().Tag(kJpegTables, jpeg.tables).Tag(kDefineBits, Writer().U16(2).Raw(jpeg.image));
}

MovieBuilder Masks() {
  // Character 1 masks depth 2 inside this sprite. The sprite then serves below both as a mask and
  // as the clip under it, so that masks nest.
  const MovieBuilder masked =
      MovieBuilder().Place({.id = 1, .clipDepth = 2}).Place({.depth = 2, .id = 2}).ShowFrame();
  return MovieBuilder()
      .DefineShape(1, {{Circle(30, 30, 25), Solid(0)}})
      .DefineShape(2, Figures(50))
      .DefineSprite(3, masked)
      .Place({.id = 3, .matrix = At(9, 9), .clipDepth = 3})
      .Place({.depth = 2, .id = 3, .name = "clip"})
      .ShowFrame(2)
      .PlaceById(2, 3, At(20, 0), kTint)
      .ShowFrame(2)
      .RemoveById(2, 3)
      .ShowFrame();
}

MovieBuilder Buttons() {
  const std::vector<ButtonFace> faces = {
      {kUp | kHit, 1}, {kOver, 2, 2, At(3, 3), kTint}, {kDown, 1, 3, At(5, 0)}};
  // The key of a button condition sits in bits 9 to 15, above the mouse events, so both fit in one
  // 16-bit value: 97 << 9 is 49664.
  const uint32_t keyA = 'a' << 9;
  return MovieBuilder()
      .DefineBox(1, {0, 0, 30, 30}, 0xFF0000)
      .DefineSprite(2, MovieBuilder().Place({.id = 1}).ShowFrame().Remove(1).ShowFrame())
      .DefineButton(3, faces,
                    {{kOnPress | kOnDragOut, Actions().GotoFrame(1)}, {kOnRelease | keyA, Actions().Play()}})
      .DefineSimpleButton(4, faces, Actions().GetUrl("FSCommand:go", "a=1"))
      .Place({.id = 3})
      .Place({.depth = 2, .id = 4, .matrix = At(45, 0)})
      .Do(Actions().Stop())
      .ShowFrame(4)
      .Remove(1)
      .ShowFrame();
}

MovieBuilder Clips(uint8_t version) {
  // Belongs to the events of the placement named clip, not to the symbol, so the copy it attaches
  // does not attach another. The later load of self.swf aims at this copy.
  const Actions attach = Actions().Run(MethodOf(Var("_root"), "attachMovie", {"symbol", "copy", 5}));
  return MovieBuilder()
      .Version(version)
      .Background(0xEEEEEE)
      .DefineBox(1, {0, 0, 30, 30}, 0xFF0000)
      .DefineSprite(2, MovieBuilder().Place({.id = 1}).ShowFrame().Label("two").Trace("leaf").ShowFrame())
      .DefineSprite(
          3, MovieBuilder().Place({.id = 2, .name = "inner"}).ShowFrame(2).Place({.id = 1}).ShowFrame())
      .Export(3, "symbol")
      .Tag(kNameCharacter, Writer().U16(2).String("leaf"))
      .DoInit(3, Actions().Set("a", 1))
      .Place({.id = 3,
              .name = "clip",
              .events = {{kOnLoad | kOnMouseDown, attach}, {kOnUnload | kOnData, Actions().Stop()}}})
      .Place({.depth = 2, .id = 2, .name = "other"})
      .Do(Actions().GetUrl2("child.swf", "other").GetUrl2("vars.txt", "clip").UsePool())
      .ShowFrame(2)
      .Label("two")
      .Do(Actions().GetUrl2("self.swf", "copy"))
      .ShowFrame(2)
      .Remove(1)
      .Do(Actions().GoToLabel("two").Play())
      .ShowFrame();
}

}  // namespace

std::vector<MovieBuilder> MovieSeeds() {
  std::vector<MovieBuilder> seeds = {Masks(),
                                     Buttons(),
                                     Clips(5),
                                     Clips(6),
                                     Clips(6).Compressed(),
                                     ScriptStage(Actions().Set("a", "ab <b>c</b>").Bytes()),
                                     Shown(MovieBuilder().DefineMorph(1, Figures(30), Figures(70))),
                                     Painted(Lossless15()),
                                     Painted(SharedJpegTables())};
  for (int version : {1, 2, 3}) seeds.push_back(Shown(MovieBuilder().DefineShape(1, Figures(60), version)));

  const std::vector<TextRun> runs = {{"abc", 2, 20, 0x0000FF, Point{2, 20}},
                                     {" cba", {}, 12, Color(0xFF0000, 99)}};
  // Each round flips the alpha of the picture, the wide setting of the font and two flags of the
  // field together, so two rounds of six movies show each setting both ways.
  for (bool variant : {false, true}) {
    const Picture picture = SmallPicture(variant);
    seeds.push_back(Painted(MovieBuilder().DefineBitmap(2, picture)));
    seeds.push_back(Painted(MovieBuilder().DefinePaletteBitmap(2, picture)));
    seeds.push_back(Painted(MovieBuilder().DefineJpeg(2, picture)));

    swf::Font font = SmallFont();
    font.wide = variant;
    seeds.push_back(Shown(MovieBuilder().DefineFont(2, font).DefineText(1, runs)));
    seeds.push_back(Shown(MovieBuilder().DefineSimpleFont(2, font).DefineText(1, {runs.front()})));
    const Field field = {
        {0, 0, 60, 40}, "a",    "ab <i>c</i> abc\rcab", 2, 14, 0x008000, Field::kCenter, variant, true,
        true,           variant};
    seeds.push_back(Shown(MovieBuilder().DefineFont(2, font).DefineField(1, field)));
  }
  return seeds;
}

}  // namespace reelpane::fuzz
