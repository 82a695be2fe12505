#include "attacks.h"

#include "support/swf/tag_codes.h"
#include "svg/support/gzip_writer.h"

namespace reelpane {
namespace {

using enum Op;
using swf::Writer;

MovieBuilder Once(const Actions& actions) { return BoxMovie().Do(actions); }
MovieBuilder Forever(const Actions& setUp, const Actions& body) {
  return Once(Actions(setUp).While(true, body));
}

/// Doubles `start` that many times, into the variable "s".
Actions Doubled(const char* start, int times) {
  return Actions().Set("s", start).For("i", times, Actions().Set("s", Apply(kAdd2, Var("s"), Var("s"))));
}

/// Attaches a clip for each "i", and leaves it in "c".
Actions AttachNext() {
  const Actions name = Apply(kAdd2, "c", Var("i"));
  return Actions().Run(CallOf("attachMovie", {"box", name, Var("i")})).Set("c", Apply(kGetVariable, name));
}

/// Fills the array "hoard" with that many copies of the first `length` bytes of "s".
Actions Hoard(int count, int length) {
  const Actions copy = MethodOf(Var("s"), "substr", {1, length});
  return Actions()
      .Set("hoard", ArrayOf({}))
      .For("i", count, Actions().SetMember(Var("hoard"), Var("i"), copy));
}

/// Frees all but every sixteenth of many strings, and again with strings too large for the holes.
MovieBuilder Fragmenting(MovieBuilder movie) {
  movie.Do(Doubled("x", 22).Set("kept", ArrayOf({})));
  for (const int length : {4'000, 70'000, 1'200'000}) {
    const int count = 200'000'000 / length;
    const Actions pick = MemberOf(Var("hoard"), Apply(kMultiply, Var("i"), 16));
    movie.Do(Hoard(count, length).For("i", count / 16, Actions().Run(MethodOf(Var("kept"), "push", {pick}))));
  }
  return movie;
}

Actions Recursion(const Actions& inEachCall) {
  const Actions again = MethodOf(ArrayOf({1, 2}), "sort", {Var("f")});
  return Actions()
      .Function("f", {}, Actions(inEachCall).With(Var("this"), Actions().Run(again)))
      .Run(CallOf("f"));
}

/// Sprites that each place the one before `copies` times, around sprite `innermost`.
MovieBuilder Nested(MovieBuilder movie, int levels, int copies, uint16_t innermost = 2) {
  uint16_t inner = innermost;
  for (uint16_t id = 100; id < 100 + levels; inner = id++) {
    MovieBuilder timeline;
    for (uint16_t depth = 1; depth <= copies; ++depth) timeline.Place({.depth = depth, .id = inner});
    movie.DefineSprite(id, timeline.ShowFrame());
  }
  return movie.Place({.depth = 2, .id = inner});
}

/// Buttons of the kind that all placements share.
MovieBuilder NestedButtons(int levels, size_t copies) {
  MovieBuilder movie = BoxMovie();
  uint16_t inner = 1;
  for (uint16_t id = 100; id < 100 + levels; inner = id++) {
    movie.DefineSimpleButton(id, std::vector<swf::ButtonFace>(copies, {.id = inner}), {});
  }
  return movie.Place({.depth = 2, .id = inner});
}

/// A timeline that shows that many boxes.
MovieBuilder Boxes(int count) {
  MovieBuilder timeline;
  for (uint16_t depth = 1; depth <= count; ++depth) timeline.Place({.depth = depth, .id = 1});
  return timeline.ShowFrame();
}

MovieBuilder Placing(int count, swf::Placement placement, MovieBuilder movie = BoxMovie()) {
  for (placement.depth = 10; placement.depth < 10 + count; ++placement.depth) movie.Place(placement);
  return movie;
}

/// A progressive JPEG image whose scans have no data.
swf::Bytes EmptyJpeg(int side, int scans) {
  Writer out;
  const auto segment = [&](uint8_t marker, swf::Bytes body, size_t ones = 0) {
    body.resize(body.size() + ones, 1);
    out.U8(0xFF).U8(marker).U8(0).U8(body.size() + 2).Raw(body);
  };
  const auto high = static_cast<uint8_t>(side >> 8), low = static_cast<uint8_t>(side);
  out.U8(0xFF).U8(0xD8);
  segment(0xDB, {0}, 64);
  segment(0xC2, {8, high, low, high, low, 3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0});
  segment(0xC4, {0x10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  for (int i = 0; i < scans; ++i) segment(0xDA, {1, 1, 0, 1, 63, 0});
  return out.Data();
}

MovieBuilder WithJpegs(int count, int side, int scans) {
  MovieBuilder movie = BoxMovie();
  for (int i = 0; i < count; ++i) {
    movie.Tag(swf::kDefineBitsJpeg2, Writer().U16(10 + i).Raw(EmptyJpeg(side, scans)));
  }
  return movie;
}

/// Bitmaps of 256 colours, whose pixels the file leaves out.
MovieBuilder WithBitmaps(int count, int side) {
  MovieBuilder movie = BoxMovie();
  for (int i = 0; i < count; ++i) {
    const Writer header = Writer().U16(10 + i).U8(3).U16(side).U16(side).U8(255);
    movie.Tag(swf::kDefineBitsLossless, Writer(header).Raw(swf::Deflate(swf::Bytes(4))));
  }
  return movie;
}

std::string Repeated(std::string_view text, int count) {
  std::string repeated;
  for (int i = 0; i < count; ++i) repeated += text;
  return repeated;
}

std::string Svg(const std::string& content) {
  return "<svg xmlns:xlink='x' width='100' height='100'>" + content + "</svg>";
}

std::string MaskChain(int masks, int copies) {
  const auto masked = [&](int mask) {
    return Repeated("<rect width='99' height='99' fill='white' mask='url(#" + std::to_string(mask) + ")'/>",
                    copies);
  };
  std::string content = masked(0);
  for (int i = 0; i < masks; ++i)
    content += "<mask id='" + std::to_string(i) + "'>" + masked(i + 1) + "</mask>";
  return Svg(content);
}

std::string EntityBomb() {
  std::string entities = "<!ENTITY e0 'ha'>";
  for (int i = 1; i <= 9; ++i) {
    entities +=
        "<!ENTITY e" + std::to_string(i) + " '" + Repeated("&e" + std::to_string(i - 1) + ";", 10) + "'>";
  }
  return "<!DOCTYPE svg [" + entities + "]>" + Svg("<text>&e9;</text>");
}

}  // namespace

MovieBuilder BoxMovie() {
  return MovieBuilder()
      .DefineBox(1, {0, 0, 100, 100}, {0xFF0000, 128})
      .DefineSprite(2, MovieBuilder().Place({.id = 1}).ShowFrame())
      .Export(2, "box")
      .Place({.id = 2, .name = "a"});
}

MovieBuilder InEveryFrame(MovieBuilder movie, const Actions& actions, uint16_t depth) {
  return movie.Place({.depth = depth, .id = 2, .events = {{swf::kOnEnterFrame, actions}}});
}

Actions MillionsOfActions(int millions) {
  // Comparing a mebibyte counts as 32,768 actions.
  return Doubled("x", 20).For("i", 30 * millions, Actions().Run(Apply(kStringLess, Var("s"), Var("s"))));
}

// clang-format off
std::vector<Attack> ScriptAttacks() {
  static const Actions kEndlessLoop = Actions().Label("again").Jump("again");
  return {
      {"EndlessLoopsInHundredsOfClips", "script budget",
       [] { return Placing(500, {.id = 2, .events = {{swf::kOnLoad | swf::kOnEnterFrame, kEndlessLoop}}}); }},
      {"JustUnderTheBudgetInEveryFrame", "script budget",
       [] { return InEveryFrame(BoxMovie(), MillionsOfActions(90)); }},
      {"WellUnderTheBudgetInEveryDataEvent", "script budget", [] {
         const Actions loads = Actions().For("i", 50, Actions().Run(CallOf("loadVariables", {"self.swf"})));
         return Placing(1, {.id = 2, .events = {{swf::kOnLoad, loads}, {swf::kOnData, MillionsOfActions(20)}}});
       }},
      {"EndlessRecursionInADeepTree", "script call depth", [] {
         const Actions deepArray = Actions().For("i", 100, Actions().Set("d", ArrayOf({Var("d")})));
         const Actions deepWalks = Actions().Run(Var("_root._width")).Run(Apply(kToString, Var("_root.d")));
         const MovieBuilder leaf = InEveryFrame(MovieBuilder(), Recursion(deepWalks)).ShowFrame();
         return Nested(Once(deepArray).DefineSprite(3, leaf), 125, 1, 3);
       }},
      {"EndlessJumps", "jumps between frames",
       [] { return Once(Actions().GotoFrame(1)).ShowFrame().Do(Actions().GotoFrame(0)); }},
      {"EndlessAttaching", "script budget", [] { return Once(Actions().For("i", INT32_MAX, AttachNext())); }},
      {"AttachingEverDeeper", "display tree depth", [] {
         Actions deeper = Actions().Run(MethodOf(Var("last"), "attachMovie", {"box", "inner", 1}));
         deeper.Set("last", MemberOf(Var("last"), "inner"));
         return Once(Actions().Set("last", Var("_root")).For("i", 1'000, deeper));
       }},
      {"DoublingString", "script string length", [] { return Once(Doubled("x", 40)); }},
      {"HugeIndex", "script array length", [] { return Once(Actions().SetMember(ArrayOf({}), INT32_MAX, 1)); }},
      {"HugeCount", "script array length", [] { return Once(Actions().Run(New("Array", {INT32_MAX}))); }},
      {"LongChainOfObjects", nullptr,
       [] { return Once(Actions().For("i", 200'000, Actions().Set("o", ArrayOf({Var("o")}))).Set("o", 0)); }},
      {"OverwrittenHiddenMembers", nullptr, [] {
         const Actions forge = Actions().Set("~GlintPlayer~", 0x41414141).Set("a.~GlintPlayer~", Var("a"));
         return Once(Actions(forge).Then(AttachNext()).Run(MethodOf(Var("a"), "duplicateMovieClip", {"b", 9})));
       }},
      {"CollectingALargeHeapAgainAndAgain", "script budget", [] {
         MovieBuilder movie = Once(Doubled("x", 22).Set("large", New("Array", {4'000'000})));
         const Actions cycle = Actions().Set("g", ArrayOf({Apply(kAdd2, "x", Var("s"))}));
         for (int i = 0; i < 450; ++i) movie.Do(Actions(cycle).SetMember(Var("g"), 1, Var("g")));
         return movie;
       }},
      {"FloodOfTraces", "script budget", [] { return Forever({}, Actions().Trace("flood")); }},
      {"FloodOfCommands", "script budget", [] {
         return Forever(Doubled("a=1;", 10), Actions().GetUrl2(Apply(kAdd2, "FSCommand:go ", Var("s"))));
       }},
      {"HugeUrl", "URL length", [] { return Once(Doubled("a/", 20).Run(CallOf("loadVariables", {Var("s")}))); }},
      {"LinkToADevice", "outside the content's folder",
       [] { return Once(Actions().Run(CallOf("loadVariables", {"file:///dev/zero"}))); }},
      {"FileOutsideThatIsMissing", "outside the content's folder",
       [] { return Once(Actions().Run(CallOf("loadVariables", {"file:///no-such-folder/no-such-file"}))); }},
      {"MovieThatLoadsItself", "loaded movies", [] {
         return Once(Actions().For("i", 30, AttachNext().Run(MethodOf(Var("c"), "loadMovie", {"self.swf"}))));
       }},
  };
}

std::vector<Attack> MovieAttacks() {
  return {
      {"TrillionSprites", "display instances", [] { return Nested(BoxMovie().DefineSprite(3, Boxes(40)), 40, 2, 3); }},
      {"TrillionSpritesBesideBitmaps", "placement memory", [] {
         return Nested(WithJpegs(4, 4'900, 1), 40, 2);
       }},
      {"TrillionButtons", "timeline work", [] { return NestedButtons(40, 2); }},
      {"DeepSprites", "definition nesting", [] { return Nested(BoxMovie(), 10'000, 1); }},
      {"DeepButtons", "display tree depth", [] { return NestedButtons(10'000, 1); }},
      {"DeepMasks", "mask nesting", [] { return Placing(300, {.id = 1, .clipDepth = 1'000}); }},
      {"SpriteAndButtonThatContainThemselves", nullptr, [] {
         const MovieBuilder both = MovieBuilder().Place({.id = 3}).Place({.depth = 2, .id = 4}).ShowFrame();
         return Nested(BoxMovie().DefineSprite(3, both).DefineButton(4, {{.id = 4}, {.id = 3}}), 1, 1, 3);
       }},
      {"HugeMatrices", nullptr, [] {
         const Actions scale = Actions().Set("_xscale", 1e308).Set("_rotation", 1e300).Set("_y", -1e300);
         return InEveryFrame(Placing(1, {.id = 2, .matrix = swf::At(1e7, -1e7).Scaled(1, 2)}), scale);
       }},
      {"HugeBitmap", "bitmap pixels", [] { return WithBitmaps(1, 65'535); }},
      {"ManyLargeBitmaps", "loading work", [] { return WithBitmaps(100, 5'000); }},
      {"EndlessJpeg", "JPEG scans", [] { return WithJpegs(1, 64, 1'000); }},
      {"ManyJpegScans", "loading work", [] { return WithJpegs(50, 1'000, 90); }},
      {"InflateBomb", "movie size", [] { return BoxMovie().ShowFrame().Tag(777, swf::Bytes(65 << 20)).Compressed(); }},
      {"EveryKindOfMemory", "script memory", [] {
         return Placing(40, {.id = 1, .clipDepth = 1'000}, Fragmenting(WithJpegs(4, 5'000, 1)).Do(Hoard(99, 4'000'000)));
       }},
  };
}

std::vector<Attack> DrawingAttacks() {
  return {
      {"DeepGroups", "nesting of elements", [] { return Svg(Repeated("<g>", 100'000) + Repeated("</g>", 100'000)); }},
      {"ManyElements", "elements in a drawing", [] { return Svg(Repeated("<g/>", 100'000)); }},
      {"ChainOfMasks", "masks within masks", [] { return MaskChain(100, 1); }},
      {"BillionMaskedShapes", "paint work", [] { return MaskChain(3, 200); }},
      {"HugeExponents", nullptr, [] {
         return Svg("<circle r='1e38' cx='1e-999999999' stroke='red' stroke-width='1e999999999'"
                    " transform='scale(1e38) rotate(1e38) skewX(90)'/>");
       }},
      {"LinkOutOfTheFolder", "outside the content's folder",
       [] { return Svg("<image width='9' height='9' xlink:href='file:///etc/passwd'/>"); }},
      {"DrawingThatUsesItself", "downloads of a drawing",
       [] { return Svg(Repeated("<use xlink:href='self.swf'/>", 600)); }},
      {"EntityBomb", "XML entities", EntityBomb, 1},
      {"InflateBomb", "drawing size", [] {
         const std::vector<uint8_t> packed = Gzip(Svg(std::string(17 << 20, ' ')));
         return std::string(packed.begin(), packed.end());
       }, 1},
  };
}
// clang-format on

}  // namespace reelpane
