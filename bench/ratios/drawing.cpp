#include <map>

#include "bench/ratios/measure.h"
#include "bench/ratios/sections.h"
#include "bench/ratios/table.h"
#include "bench/scenes/cairo_scene.h"
#include "bench/scenes/scene.h"

namespace reelpane::bench {
namespace {

/// Times as fast as Cairo that each scene should be drawn: as fast as the best of the other libraries.
const std::map<std::string, double> kGoals = {
    {"solid", 5.0}, {"small", 4.4}, {"gradient", 15}, {"bitmap", 4.3}, {"stroke", 4.9}};

/// A 16-bit surface takes a dither and a narrower blend, but no more than half as long again.
constexpr double kMost16BitShare = 1.5;

std::vector<std::string> HostOptions(int depth) {
  return {"--size",   std::to_string(Scene::kWidth) + "x" + std::to_string(Scene::kHeight),
          "--frames", std::to_string(Scene::kFrames),
          "--fps",    std::to_string(Scene::kFramesPerSecond),
          "--depth",  std::to_string(depth)};
}

}  // namespace

/// Reelpane's time includes starting the host and loading the movie; Cairo's is only the drawing.
void MeasureDrawing() {
  std::vector<double> seconds32;
  {
    Table table("Drawing", "Cairo", "Reelpane");
    for (const Scene& scene : Scenes()) {
      CairoScene cairo(scene);
      const double cairoSeconds = MeasureCall([&] {
        for (int frame = 0; frame < Scene::kFrames; ++frame) cairo.DrawFrame(frame);
      });
      cairo.WritePng(ContentPath(scene.name + "-cairo.png"));
      seconds32.push_back(MeasureHost(scene.name, scene.Movie(), HostOptions(32)).seconds);
      table.AddRow(scene.description, cairoSeconds, seconds32.back(), Goal::AtLeast(kGoals.at(scene.name)));
    }
    table.AddGeometricMean({});
  }

  Table table("Drawing into 16 bits", "16 bits", "32 bits");
  for (size_t i = 0; i < Scenes().size(); ++i) {
    const Scene& scene = Scenes()[i];
    table.AddRow(scene.description, MeasureHost(scene.name, scene.Movie(), HostOptions(16)).seconds,
                 seconds32[i], Goal::AtMost(kMost16BitShare));
  }
}

}  // namespace reelpane::bench
