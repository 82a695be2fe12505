/*
 * Supplies what scripts and movies act on: files to load, a picture, two fonts and the stage
 * around a script. Names such as clip, other, inner, leaf, symbol and two also stand in the word
 * lists of script_writer.cpp, so a rename here has to be made there as well. Scenery lays out the
 * stage, and ScriptStage adds the script to a copy of it.
 */
#include "fuzz/support/content.h"

#include "support/font_file.h"
#include "support/swf/jpeg.h"
#include "support/swf/tag_codes.h"

namespace reelpane::fuzz {
namespace {

using namespace swf;

Actions CallBack(const std::string& function) {
  return Actions().Run(MethodOf(Var("_root"), function, {Var("this")}));
}

// Hands its own function f to g of the movie that loads it, so that the code of one movie can be
// called from the other.
MovieBuilder ChildMovie() {
  return MovieBuilder()
      .DefineBox(1, {0, 0, 30, 30}, 0x00AA00)
      .DefineSprite(2, MovieBuilder().Place({.id = 1}).ShowFrame())
      .Export(2, "symbol")
      .Place({.id = 2, .name = "inner"})
      .Do(Actions()
              .Function("f", {}, Actions().Return(Var("this")))
              .Run(MethodOf(Var("_parent"), "g", {Var("f")})))
      .ShowFrame(2);
}

/// All of the script stage that comes before its script.
MovieBuilder Scenery() {
  const MovieBuilder leaf =
      MovieBuilder().Place({.id = 1}).ShowFrame().Label("two").Do(CallBack("g")).ShowFrame();
  const MovieBuilder branch = MovieBuilder()
                                  .Place({.id = 2, .name = "inner", .events = {{kOnUnload, CallBack("f")}}})
                                  .Place({.depth = 2, .id = 5})
                                  .ShowFrame(2)
                                  .Label("two")
                                  .Remove(1)
                                  .ShowFrame();
  // The order matters: field 5 uses font 4, and sprite 3 places both field 5 and sprite 2, so each
  // is defined after what it needs.
  return MovieBuilder()
      .DefineBox(1, {0, 0, 30, 30}, 0xFF0000)
      .DefineSprite(2, leaf)
      .DefineFont(4, SmallFont())
      .DefineField(5, {.area = {0, 0, 40, 20}, .variable = "a", .fontId = 4, .wordWrap = true, .html = true})
      .DefineSprite(3, branch)
      .DefineButton(6, {{.id = 1}, {.states = kOver, .id = 2, .depth = 2}},
                    {{kOnPress | kOnRelease, CallBack("f")}})
      .Export(2, "leaf")
      .Export(3, "symbol")
      .Export(6, "button")
      .Place(
          {.id = 3, .matrix = At(40, 0), .name = "clip", .events = {{kOnData | kOnKeyDown, CallBack("g")}}})
      .Place({.depth = 2,
              .id = 2,
              .matrix = At(40, 40),
              .name = "other",
              .events = {{kOnEnterFrame, CallBack("f")}}})
      .Place({.depth = 3, .id = 6})
      .Place({.depth = 4, .id = 5, .matrix = At(0, 70)});
}

}  // namespace

std::vector<std::pair<std::string, Bytes>> SideFiles() {
  // The count 'd' is 100, so the font covers the codes 0 to 99 and its last three are a, b and c.
  return {{"child.swf", ChildMovie().Bytes()},
          {"vars.txt", Writer().Text("a=1&b=two+%41&clip.c=3&/other:_x=4&_name=n").Data()},
          {"photo.jpg", EncodeJpeg(SmallPicture(false))},
          {"face.font", SmallFontFile('d')}};
}

MovieBuilder ScriptStage(std::span<const uint8_t> byteCode) {
  // Built on the first call only. The chain below works on a copy, so the script of one call does
  // not end up in the next.
  static const MovieBuilder kScenery = Scenery();
  return MovieBuilder(kScenery).Tag(kDoAction, byteCode).ShowFrame(3).Label("two").Remove(2).ShowFrame(2);
}

Picture SmallPicture(bool withAlpha) {
  Picture picture{5, 3};
  // The top byte is the alpha. It rises from 0 at the first pixel to 0xEF at the last, unless it
  // is forced to 0xFF.
  for (uint32_t i = 0; i < 15; ++i) picture.pixels.push_back(i * 0x11230D47 | (withAlpha ? 0 : 0xFF000000));
  return picture;
}

swf::Font SmallFont() {
  return {"Small",
          {{' ', {}, 0.4},
           {'a', Rectangle(0, -0.7, 0.5, 0.7), 0.6},
           {'b', Blob({{0, 0}, {0.3, -1}, {0.6, 0}}), 0.7},
           {'c', Polygon({{0, 0}, {0.2, -0.5}, {0.4, 0}}), 0.5}}};
}

Bytes SmallFontFile(uint32_t glyphCount) {
  FontFile file;
  file.Name("Mine").Record(2).Word(0).Record(3).Word(0).Record(4).Float(400);
  file.Record(5).Float(100).Record(6).Float(1600).Record(7).Float(400).Glyphs(glyphCount);
  for (uint32_t code = 0; code < glyphCount; ++code) {
    // Codes 4 to 96 stay blank. A count of 4 therefore gives four drawn glyphs, and a count of 100
    // gives seven, with 93 blank ones in between.
    if (code > 3 && code < 'a') {
      file.BlankGlyph(600);
      continue;
    }
    // A move, a line, a quadratic and a closing cubic.
    file.Word(7).Text("\x01\x02\x04\x04\x08\x08\x18");
    for (float value : {0, 0, 900, 0, 1200, -700, 800, -1400, 400, -1800, -300, -600, 0, 0, 1200, 0})
      file.Float(value);
  }
  return file.bytes;
}

}  // namespace reelpane::fuzz
