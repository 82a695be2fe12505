#include "bench/ratios/measure.h"
#include "bench/ratios/sections.h"
#include "bench/ratios/table.h"
#include "bench/scenes/cairo_scene.h"
#include "bench/scenes/scene.h"

namespace reelpane::bench {

/// Reelpane's time includes starting the host and loading the movie; Cairo's is only the drawing.
void MeasureDrawing() {
  const std::vector<std::string> options = {
      "--size",   std::to_string(Scene::kWidth) + "x" + std::to_string(Scene::kHeight),
      "--frames", std::to_string(Scene::kFrames),
      "--fps",    std::to_string(Scene::kFramesPerSecond)};

  Table table("Drawing", "Cairo", "Reelpane");
  for (const Scene& scene : Scenes()) {
    CairoScene cairo(scene);
    const double cairoSeconds = MeasureCall([&] {
      for (int frame = 0; frame < Scene::kFrames; ++frame) cairo.DrawFrame(frame);
    });
    cairo.WritePng(ContentPath(scene.name + "-cairo.png"));
    table.AddRow(scene.description, cairoSeconds, MeasureHost(scene.name, scene.Movie(), options).seconds,
                 Goal::AtLeast(3));
  }
  table.AddGeometricMean(Goal::AtLeast(4));
}

}  // namespace reelpane::bench
