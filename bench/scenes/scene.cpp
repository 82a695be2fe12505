/*
 * Makes the benchmark's scenes from a seeded generator and turns them into movies. Cast draws each
 * actor's size, outline, paint and motion in a fixed order, so a draw that is added, removed or
 * moved changes the actors after it. Scenes keeps the results until the program ends. Movie and
 * CairoScene both take positions from PlaceAt, which gives them the same layout in each frame.
 */
#include "bench/scenes/scene.h"

#include <cmath>
#include <numbers>
#include <random>

namespace reelpane::bench {
namespace {

// Shapes take the ids from 1 up, so a scene must have fewer than 60,000 actors to keep clear of
// this one.
constexpr uint16_t kBitmapId = 60'000;

/// The standard distributions differ from library to library; the generator does not.
class Dice {
 public:
  // The generator yields 0 to 2^32 - 1, so the upper bound is not reached: a draw of 2^31 between
  // 5 and 10 gives 7.5.
  double Between(double low, double high) { return low + (high - low) * random_() / 0x1p32; }
  uint32_t Rgb() { return random_() & 0xFFFFFF; }

 private:
  // The fixed seed, with a new Dice in each Cast, keeps a change to one scene from altering
  // another.
  std::mt19937 random_{1};
};

/// Five to nine curves, which lie at `radius` on average.
swf::Outline RandomBlob(Dice& dice, double radius) {
  // Truncation makes 5 to 9 equally likely; 10 cannot come up.
  const int count = static_cast<int>(dice.Between(5, 10));
  std::vector<swf::Point> corners;
  for (int i = 0; i < count; ++i) {
    const double angle = 2 * std::numbers::pi * i / count;
    const double reach = radius * dice.Between(0.7, 1.5);
    corners.push_back({reach * std::cos(angle), reach * std::sin(angle)});
  }
  return swf::Blob(corners);
}

using Dress = void (*)(swf::Figure& figure, int index, double radius, Dice& dice);

void Opaque(swf::Figure& figure, int, double, Dice& dice) { figure.fill = swf::Solid(dice.Rgb()); }

void PartlyTranslucent(swf::Figure& figure, int index, double, Dice& dice) {
  figure.fill = swf::Solid(swf::Color(dice.Rgb(), index % 3 == 0 ? 128 : 255));
}

void Gradient(swf::Figure& figure, int index, double radius, Dice& dice) {
  const std::vector<swf::Stop> stops = {{0, dice.Rgb()}, {128, dice.Rgb()}, {255, dice.Rgb()}};
  const swf::Area area = {-radius, -radius, 2 * radius, 2 * radius};
  figure.fill = index % 2 == 0 ? swf::Linear(stops, area) : swf::Radial(stops, area);
}

void Bitmap(swf::Figure& figure, int, double, Dice& dice) {
  const double scale = dice.Between(0.75, 2);
  figure.fill = swf::Tiled(kBitmapId, swf::Matrix().Scaled(scale, scale));
}

// Leaves the fill unset, which is how CairoScene knows to stroke.
void Outlined(swf::Figure& figure, int, double, Dice& dice) { figure.line = {4, dice.Rgb()}; }

std::vector<Actor> Cast(int count, double leastRadius, double greatestRadius, Dress dress) {
  Dice dice;
  std::vector<Actor> actors(count);
  for (int i = 0; i < count; ++i) {
    Actor& actor = actors[i];
    actor.radius = dice.Between(leastRadius, greatestRadius);
    actor.figure.outline = RandomBlob(dice, actor.radius);
    dress(actor.figure, i, actor.radius, dice);
    // Braces evaluate from left to right, so x is drawn before y with every compiler.
    actor.start = {dice.Between(0, Scene::kWidth), dice.Between(0, Scene::kHeight)};
    actor.pixelsPerFrame = {dice.Between(-3, 3), dice.Between(-3, 3)};
    actor.degreesPerFrame = dice.Between(0.5, 3) * (i % 2 == 0 ? 1 : -1);
  }
  return actors;
}

/// Keeps a position between 0 and `size` by bouncing off both.
double Bounce(double position, double size) { return std::abs(std::remainder(position, 2 * size)); }

}  // namespace

// Works from the frame number alone, so frames can be asked for in any order. Bounce folds a
// position back: x = 1300 gives remainder(1300, 2560) = -1260, thus 1260, 20 pixels inside the
// right edge.
swf::Matrix Actor::PlaceAt(int frame) const {
  return swf::Matrix()
      .Turned(degreesPerFrame * frame)
      .Moved(Bounce(start.x + pixelsPerFrame.x * frame, Scene::kWidth),
             Bounce(start.y + pixelsPerFrame.y * frame, Scene::kHeight));
}

MovieBuilder Scene::Movie() const {
  MovieBuilder movie(kWidth, kHeight, kFramesPerSecond);
  movie.Background(0xFFFFFF).DefineBitmap(kBitmapId, SceneBitmap());
  for (uint16_t id = 1; id <= actors.size(); ++id) movie.DefineShape(id, {actors[id - 1].figure});
  for (int frame = 0; frame < kFrames; ++frame) {
    // Only frame 0 names a character; a later placement without an id moves what is already at
    // that depth. Depth follows the index, so later actors lie on top, as in CairoScene.
    for (uint16_t id = 1; id <= actors.size(); ++id) {
      movie.Place({.depth = id,
                   .id = frame == 0 ? std::optional(id) : std::nullopt,
                   .matrix = actors[id - 1].PlaceAt(frame)});
    }
    movie.ShowFrame();
  }
  return movie;
}

const std::vector<Scene>& Scenes() {
  static const std::vector<Scene> scenes = {
      {"solid", "400 solid shapes, a third of them translucent", Cast(400, 10, 80, PartlyTranslucent)},
      {"small", "3,000 small solid shapes", Cast(3000, 3, 10, Opaque)},
      {"gradient", "40 linear and radial gradient fills", Cast(40, 60, 180, Gradient)},
      {"bitmap", "30 smoothed, repeating bitmap fills", Cast(30, 60, 180, Bitmap)},
      {"stroke", "300 outlines, 4 pixels wide", Cast(300, 15, 80, Outlined)},
  };
  return scenes;
}

const swf::Picture& SceneBitmap() {
  static const swf::Picture bitmap = [] {
    constexpr uint32_t kSide = 128;
    swf::Picture picture = {kSide, kSide};
    for (uint32_t y = 0; y < kSide; ++y) {
      // Doubled coordinates stay within 254, so no channel spills into the next: x = 3, y = 5
      // gives red 6, green 10 and blue 12.
      for (uint32_t x = 0; x < kSide; ++x)
        picture.pixels.push_back(0xFF000000 | x << 17 | y << 9 | (x ^ y) << 1);
    }
    return picture;
  }();
  return bitmap;
}

}  // namespace reelpane::bench
