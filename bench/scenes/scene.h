#pragma once

#include <string>
#include <vector>

#include "support/movie_builder.h"

namespace reelpane::bench {

/// A blob that drifts and turns.
struct Actor {
  /// Where the figure lies in a frame.
  swf::Matrix PlaceAt(int frame) const;

  swf::Figure figure;  ///< About the origin.
  double radius = 0;
  swf::Point start;
  swf::Point pixelsPerFrame;
  double degreesPerFrame = 0;
};

/// Figures on white, every one of which moves in every frame.
struct Scene {
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;
  static constexpr int kFrames = 120;
  static constexpr int kFramesPerSecond = 60;

  MovieBuilder Movie() const;

  std::string name;  ///< One word.
  std::string description;
  std::vector<Actor> actors;
};

/// Solid, small, gradient, bitmap and stroked blobs; the same on every run.
const std::vector<Scene>& Scenes();

/// The picture of every bitmap fill.
const swf::Picture& SceneBitmap();

/// A gradient's matrix maps the square that reaches this far from the origin.
inline constexpr double kGradientReach = 819.2;

}  // namespace reelpane::bench
