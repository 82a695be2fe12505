// Writes demo.swf: an orrery, with a button whose script launches comets.

#include <cmath>
#include <fstream>
#include <iostream>
#include <numbers>

#include "support/movie_builder.h"

namespace reelpane {
namespace {

using namespace swf;

constexpr double kWidth = 640;
constexpr double kHeight = 480;
constexpr Point kSun{320, 250};
// Height of an orbit as a share of its width: a radius of 100 across gives 42 up and down.
constexpr double kOrbitTilt = 0.42;
constexpr double kFullTurn = 2 * std::numbers::pi;

// clang-format off
enum Id : uint16_t {
  // Ids count up from 1. kFirstOrbiter must stay last, because AddPlanets takes further ids upward
  // from it, one for each planet.
  kSky = 1, kStarShape, kStar, kRaysMorph, kRays, kSunShape, kOrbits, kMoonShape, kMoon, kDisc, kBands, kShade,
  kRing, kGiant, kCometShape, kComet, kFont, kTitle, kCaption, kCounter, kLabel, kButtonUp, kButtonOver,
  kButtonDown, kButton, kRockShape, kEarthShape, kEarth, kFirstOrbiter
};
// clang-format on

/// The same scatter on every machine: the fraction of a multiple of an irrational `step`.
double Scatter(int index, double step) { return std::fmod(index * step, 1.0); }

Figure Ball(double radius, Color lit, Color dark) {
  // The gradient's area is centred at -0.4 radii on both axes, which puts the highlight at the
  // upper left of the ball.
  const Area light{-1.9 * radius, -1.9 * radius, 3 * radius, 3 * radius};
  return {Circle(0, 0, radius), Radial({{0, lit}, {255, dark}}, light)};
}

Figure Glow(double radius, uint32_t rgb, uint8_t alpha) {
  const Area area{-radius, -radius, 2 * radius, 2 * radius};
  // Both stops have the same colour and only the alpha falls to 0, so the rim melts into whatever
  // lies behind.
  return {Circle(0, 0, radius), Radial({{0, {rgb, alpha}}, {255, {rgb, 0}}}, area)};
}

Outline Ellipse(double radius, double tilt) {
  std::vector<Point> corners;
  // Corners are 15 degrees apart; a step with i = 24 would repeat the first one.
  for (int i = 0; i < 24; ++i) {
    corners.push_back({radius * std::cos(i * kFullTurn / 24), radius * tilt * std::sin(i * kFullTurn / 24)});
  }
  return Blob(corners);
}

Outline Burst(int points, double outer, double inner) {
  std::vector<Point> corners;
  // Even corners lie on the outer radius and odd ones on the inner: 4 points give 8 corners, 45
  // degrees apart.
  for (int i = 0; i < 2 * points; ++i) {
    const double radius = i % 2 ? inner : outer, angle = i * kFullTurn / (2 * points);
    corners.push_back({radius * std::cos(angle), radius * std::sin(angle)});
  }
  return Blob(corners);
}

/// A timeline that shows `id` and changes it on each of `frames` frames; `pose` gets 0 up to 1.
template <typename Pose>
MovieBuilder Animated(uint16_t id, int frames, Pose pose) {
  MovieBuilder timeline;
  for (int frame = 0; frame < frames; ++frame) {
    // The phase stops short of 1: with 60 frames the last is 59/60. Phase 1 would look like phase
    // 0 in a cyclic pose and make the loop stutter.
    Placement placement = pose(static_cast<double>(frame) / frames);
    // Only the first frame names the character; the later placements change the one already there.
    if (frame == 0) placement.id = id;
    timeline.Place(placement).ShowFrame();
  }
  return timeline;
}

// Goes smoothly from 0 at phase 0 to 1 at phase 0.5 and back to 0, so a looping animation has no
// jump.
double Pulse(double phase) { return 0.5 - 0.5 * std::cos(phase * kFullTurn); }

// `start` is a fraction of a turn. The size follows the sine of the angle, from 0.8 at the top of
// the orbit, the far side, to 1.2 at the bottom, the near side.
MovieBuilder Orbiting(uint16_t id, double radius, int frames, double start) {
  return Animated(id, frames, [=](double phase) {
    const double angle = (phase + start) * kFullTurn, size = 1 + 0.2 * std::sin(angle);
    return Placement{.matrix = Matrix()
                                   .Scaled(size, size)
                                   .Moved(radius * std::cos(angle), radius * kOrbitTilt * std::sin(angle))};
  });
}

// `depth` is the last depth used on the main timeline and is shared by the functions that add to
// it. Each raises it before placing something, so later things lie on top and none replaces
// another.
void AddSky(MovieBuilder& movie, uint16_t& depth) {
  // The gradient's area is centred on (320, 250), the same point as kSun; move both together.
  const Fill night = Radial({{0, 0x33246B}, {130, 0x141238}, {255, 0x060716}}, {-160, -150, 960, 800});
  movie.DefineShape(kSky, {{Rectangle(0, 0, kWidth, kHeight), night}}).Place({.depth = ++depth, .id = kSky});
  movie.DefineShape(kStarShape, {Glow(6, 0xBFD4FF, 90), {Burst(4, 7, 0.6), Solid(0xFFFFFF)}});
  movie.DefineSprite(
      kStar, Animated(kStarShape, 60, [](double phase) {
        // The alpha factor runs from 90 to 90 + 166 = 256, which is full strength.
        return Placement{.tint = Tint{{256, 256, 256, 90 + static_cast<int>(166 * Pulse(phase))}}};
      }));
  // Starts each star on a frame from 1 to 59 taken from its own position, so that they twinkle out
  // of step. An _x of 130.7 gives 130, then 130 % 59 = 12, then frame 13.
  const Actions startAnywhere = Actions().Run(MethodOf(
      Var("this"), "gotoAndPlay",
      {Apply(Op::kAdd2, Apply(Op::kModulo, Apply(Op::kToInteger, MemberOf(Var("this"), "_x")), 59), 1)}));
  for (int i = 1; i <= 90; ++i) {
    // The cube makes small stars common and large ones rare: a scatter of 0.5 gives 0.375, and the
    // size stays below 1.25.
    const double size = 0.25 + std::pow(Scatter(i, std::numbers::pi), 3);
    const Point at{kWidth * Scatter(i * i, std::numbers::phi), kHeight * Scatter(i, std::numbers::sqrt2)};
    movie.Place({.depth = ++depth,
                 .id = kStar,
                 .matrix = Matrix().Scaled(size, size).Moved(at.x, at.y),
                 .events = {{kOnLoad, startAnywhere}}});
  }
}

void AddSun(MovieBuilder& movie, uint16_t& depth) {
  const Fill flame = Radial({{90, {0xFFD166, 220}}, {255, {0xFF5E3A, 30}}}, {-72, -72, 144, 144});
  // A morph pairs the edges of its two shapes one by one, so both bursts need the same number of
  // points.
  movie.DefineMorph(kRaysMorph, {{Burst(12, 58, 42), flame}}, {{Burst(12, 80, 30), flame}});
  // Twelve points repeat every 30 degrees, so a turn of 30 over the loop ends on the picture it
  // began with. The ratio returns to its start as well.
  movie.DefineSprite(kRays, Animated(kRaysMorph, 90, [](double phase) {
                       return Placement{.matrix = Matrix().Turned(30 * phase), .ratio = Pulse(phase)};
                     }));
  movie.DefineShape(kSunShape, {Glow(130, 0xFF9A3C, 120), Ball(36, 0xFFFBE0, 0xFFA62B)});
  // The rays come first and so lie behind the sun's glow and ball.
  for (const uint16_t id : {kRays, kSunShape})
    movie.Place({.depth = ++depth, .id = id, .matrix = At(kSun.x, kSun.y)});
}

/// A planet whose bands of cloud drift behind a round mask.
void DefineGiant(MovieBuilder& movie) {
  constexpr double kRadius = 22;
  std::vector<Figure> bands{{Rectangle(-70, -24, 140, 48), Solid(0xE8C48F)}};
  // Three columns by four rows. For i = 7, column 1 and row 2 give x = -66 + 44 + 22 = 0 and y =
  // -19 + 20 = 1. The columns are 44 apart, a distance the drift below relies on.
  for (int i = 0; i < 12; ++i) {
    const double x = -66 + 44 * (i % 3) + 11 * (i / 3), y = -19 + 10 * (i / 3);
    bands.push_back({Blob({{x - 4, y}, {x + 36, y}, {x + 36, y + 6}, {x - 4, y + 6}}),
                     Solid(i / 3 % 2 ? 0xB9703F : 0xFBEBCB)});
  }
  // The disc serves only as a mask, so its colour is not seen.
  movie.DefineShape(kDisc, {{Circle(0, 0, kRadius), Solid(0)}}).DefineShape(kBands, bands);
  movie.DefineShape(kShade, {Ball(kRadius, {0x1A1033, 0}, {0x1A1033, 190})});
  // The outline is left open at the top between x = -21 and 21, where the ring would pass behind
  // the planet.
  movie.DefineShape(kRing, {{Outline()
                                 .MoveTo(-21, -6)
                                 .CurveTo(-42, -3, -40, 2)
                                 .CurveTo(-36, 9, 0, 9)
                                 .CurveTo(36, 9, 40, 2)
                                 .CurveTo(42, -3, 21, -6),
                             {},
                             Line{3, {0xF3DDB5, 210}}}});

  MovieBuilder giant;
  // The mask reaches up to depth 2, so it clips the bands but not the shade and the ring above
  // them.
  giant.Place({.depth = 1, .id = kDisc, .clipDepth = 2}).Place({.depth = 2, .id = kBands});
  giant.Place({.depth = 3, .id = kShade}).Place({.depth = 4, .id = kRing, .matrix = Matrix().Turned(-16)});
  // Moves the bands by half a unit a frame, from -22 to 21.5. The next step would be 22, which is
  // 44 from the start and looks the same, so the loop has no seam.
  for (int frame = 0; frame < 88; ++frame)
    giant.Place({.depth = 2, .matrix = At(frame / 2.0 - 22, 0)}).ShowFrame();
  movie.DefineSprite(kGiant, giant);
}

void AddPlanets(MovieBuilder& movie, uint16_t& depth) {
  movie.DefineShape(kRockShape, {Ball(8, 0xFFB199, 0x8C2F1B)});
  movie.DefineShape(kMoonShape, {Ball(3.5, 0xFFFFFF, 0x77809A)})
      .DefineSprite(kMoon, Orbiting(kMoonShape, 27, 50, 0));
  movie.DefineShape(kEarthShape, {Glow(24, 0x5BC0FF, 130), Ball(14, 0x9BF0E1, 0x1747A6)});
  // The moon sits inside the earth's sprite and so travels and changes size with it.
  movie.DefineSprite(kEarth,
                     MovieBuilder().Place({.id = kEarthShape}).Place({.depth = 2, .id = kMoon}).ShowFrame());
  DefineGiant(movie);

  // Frames are for one whole orbit, so the outer planets take longer. The drawn orbits and the
  // moving sprites both read this table and stay in agreement.
  const struct {
    uint16_t id;
    double radius;
    int frames;
    double start;
  } planets[] = {{kRockShape, 130, 150, 0.2}, {kEarth, 195, 300, 0.85}, {kGiant, 268, 540, 0.27}};
  std::vector<Figure> orbits;
  for (const auto& planet : planets)
    orbits.push_back({Ellipse(planet.radius, kOrbitTilt), {}, Line{1.5, {0x9FB4FF, 70}}});
  movie.DefineShape(kOrbits, orbits).Place({.depth = ++depth, .id = kOrbits, .matrix = At(kSun.x, kSun.y)});

  // Each planet gets a sprite of its own that carries it round, with ids following kFirstOrbiter.
  uint16_t id = kFirstOrbiter;
  for (const auto& planet : planets) {
    movie.DefineSprite(id, Orbiting(planet.id, planet.radius, planet.frames, planet.start));
    movie.Place({.depth = ++depth, .id = id++, .matrix = At(kSun.x, kSun.y)});
  }
}

void DefineComet(MovieBuilder& movie) {
  // The tail points left, against the direction of flight, and the last line returns to the start
  // to close the shape.
  const Outline tail = Outline().MoveTo(0, -4).LineTo(-130, 0).LineTo(0, 4).LineTo(0, -4);
  movie.DefineShape(kCometShape, {{tail, Linear({{0, {0x7FE7FF, 0}}, {255, 0xD9F8FF}}, {-130, -4, 130, 8})},
                                  Glow(14, 0x7FE7FF, 200),
                                  {Circle(0, 0, 4), Solid(0xFFFFFF)}});
  // The comet travels up to 860 * 59 / 60, about 846, which is more than the stage's diagonal of
  // 800.
  MovieBuilder flight =
      Animated(kCometShape, 60, [](double phase) { return Placement{.matrix = At(860 * phase, 0)}; });
  // One more frame removes the clip, so finished comets do not pile up or fly again.
  flight.Do(Actions().Run(MethodOf(Var("this"), "removeMovieClip"))).ShowFrame();
  // The exported name is the one the script passes to attachMovie; the two must match.
  movie.DefineSprite(kComet, flight).Export(kComet, "comet");
}

/// function launch() attaches a comet, aims it, and counts it.
Actions Script() {
  const Actions count = Var("count"), comet = Var("comet");
  // Spreads successive comets without a random number. For the third, 97 * 3 % 230 = 61 gives a _y
  // of 21, and 13 * 3 % 30 = 9 gives a rotation of 14.
  const auto spread = [&](int step, int range) {
    return Apply(Op::kModulo, Apply(Op::kMultiply, count, step), range);
  };
  // Adding a number to a text joins them, as in "comet3".
  const Actions name = Apply(Op::kAdd2, "comet", count);
  // The count is raised first, because it then serves as both name suffix and depth. A depth used
  // twice would replace the comet that is still flying there.
  const Actions launch = Actions()
                             .Set("count", Apply(Op::kIncrement, count))
                             .Run(MethodOf(Var("_root"), "attachMovie", {"comet", name, count}))
                             .Local("comet", MemberOf(Var("_root"), name))
                             .SetMember(comet, "_y", Apply(Op::kAdd2, spread(97, 230), -40))
                             .SetMember(comet, "_rotation", Apply(Op::kAdd2, spread(13, 30), 5))
                             .Set("status", Apply(Op::kAdd2, "Comets launched: ", count));
  // Launching once at the start shows a comet and gives the counter its first text.
  return Actions().Function("launch", {}, launch).Set("count", 0).Run(CallOf("launch")).Stop();
}

void AddControls(MovieBuilder& movie, uint16_t& depth) {
  movie.DefineFont(kFont, {.name = "Liberation Sans"});
  const auto define = [&](uint16_t id, Field field) {
    field.fontId = kFont;
    // The font is defined by name alone, without glyphs, so the text must be drawn with a font of
    // the player's machine.
    field.useOutlines = false;
    movie.DefineField(id, field);
  };
  define(kTitle, {.area = {24, 18, 400, 50}, .text = "Reelpane", .height = 38, .color = 0xFFFFFF});
  define(kCaption, {.area = {26, 62, 400, 24},
                    .text = "Shapes, morphs, masks, clips and scripts",
                    .height = 15,
                    .color = 0xA9B8F5});
  // Bound to the variable that launch sets, so the field follows it without further script.
  define(kCounter, {.area = {210, 433, 300, 24}, .variable = "status", .height = 16, .color = 0xA9B8F5});
  define(kLabel, {.area = {26, 9, 130, 24}, .text = "Launch a comet", .height = 16, .color = 0xFFFFFF});

  // Each curve takes its control point, then its end. The result is 166 by 36 with ends rounded by
  // 18.
  const Outline pill = Outline()
                           .MoveTo(18, 0)
                           .LineTo(148, 0)
                           .CurveTo(166, 0, 166, 18)
                           .CurveTo(166, 36, 148, 36)
                           .LineTo(18, 36)
                           .CurveTo(0, 36, 0, 18)
                           .CurveTo(0, 0, 18, 0);
  const auto defineFace = [&](uint16_t id, Color left, Color right) {
    movie.DefineShape(
        id, {{pill, Linear({{0, left}, {255, right}}, {0, 0, 166, 36}), Line{1.5, {0xFFFFFF, 120}}}});
  };
  defineFace(kButtonUp, 0x5B4BDB, 0x2E8BE0);
  defineFace(kButtonOver, 0x8372FF, 0x4DB2FF);
  defineFace(kButtonDown, 0xF0823C, 0xE0457B);
  // The up shape doubles as the hit area, without which the button would not react to the mouse.
  movie.DefineButton(kButton, {{kUp | kHit, kButtonUp}, {kOver, kButtonOver}, {kDown, kButtonDown}},
                     {{kOnRelease, Actions().Run(CallOf("launch"))}});

  for (const uint16_t id : {kTitle, kCaption, kCounter}) movie.Place({.depth = ++depth, .id = id});
  // Both share one origin, and the label follows the button so that it is drawn over it.
  for (const uint16_t id : {kButton, kLabel})
    movie.Place({.depth = ++depth, .id = id, .matrix = At(26, 424)});
}

MovieBuilder Demo() {
  MovieBuilder movie(kWidth, kHeight, 30);
  uint16_t depth = 0;
  movie.Background(0x060716);
  AddSky(movie, depth);
  AddSun(movie, depth);
  AddPlanets(movie, depth);
  DefineComet(movie);
  AddControls(movie, depth);
  // The main timeline has this one frame; the motion comes from the sprites, which loop on their
  // own timelines.
  return movie.Do(Script()).ShowFrame();
}

}  // namespace
}  // namespace reelpane

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Usage: make-demo FILE.swf\n";
    return 2;
  }
  const reelpane::swf::Bytes bytes = reelpane::Demo().Bytes();
  std::ofstream file(argv[1], std::ios::binary);
  // Flushing here brings out a late write error while the exit status can still report it. A file
  // that failed to open ends in status 1 too.
  file.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes)).flush();
  return file ? 0 : 1;
}
