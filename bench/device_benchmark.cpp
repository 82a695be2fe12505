// The time of one frame of each scene at the render device, in each pipeline and in Cairo.

#include <benchmark/benchmark.h>

#include "bench/scenes/cairo_scene.h"
#include "bench/scenes/scene.h"
#include "foundation/blend.h"
#include "graphics/render_device.h"

namespace reelpane::bench {
namespace {

// Also takes pairs that aren't positions: ToMatrix sends a matrix's coefficients through it to
// narrow them to float.
Point2 ToPoint(swf::Point point) { return {static_cast<float>(point.x), static_cast<float>(point.y)}; }

Matrix34 ToMatrix(const swf::Matrix& m) {
  const Point2 x = ToPoint({m.a, m.b}), y = ToPoint({m.c, m.d}), offset = ToPoint({m.tx, m.ty});
  return Matrix34::Affine2D(x.x, x.y, y.x, y.y, offset.x, offset.y);
}

/// A figure as the player would hand it to the device.
class DeviceFigure {
 public:
  // Builds the path and any texture once, so that Draw has only device calls left to make.
  explicit DeviceFigure(const swf::Figure& figure) : figure_(figure) {
    Point2 from;
    for (const swf::Outline::Step& step : figure.outline.Steps()) {
      // A quadratic curve becomes the equal cubic, whose control points lie two thirds of the way
      // from each end to the quadratic's control. From 0 to 6 with the control at 3, pull is 2 and
      // the cubic's controls are 0 + 2 = 2 and 2 + 2 = 4.
      const Point2 to = ToPoint(step.to), pull = ToPoint(step.control) * (2.0f / 3);
      if (step.kind == swf::Outline::Step::kMove) path_.MoveToPoint2(to);
      if (step.kind == swf::Outline::Step::kLine) path_.LineToPoint2(to);
      if (step.kind == swf::Outline::Step::kCurve)
        path_.CubicToPoint2(from * (1.0f / 3) + pull, to * (1.0f / 3) + pull, to);
      // Moves and lines update this too, since a curve after them starts where they ended.
      from = to;
    }
    if (figure.fill && figure.fill->type != swf::Fill::kSolid) PrepareTexture(*figure.fill);
  }

  // A figure needs a fill or a line: without a fill, the line is read unchecked. Strokes return
  // before the texture and paint settings, which only fills set.
  void Draw(RenderDevice& device) const {
    const swf::Color color = figure_.fill ? figure_.fill->color : figure_.line->color;
    device.SetOpacity(color.alpha);
    if (!figure_.fill) {
      device.SetStrokeColorRGB(color.rgb);
      device.SetStrokeWidth(static_cast<float>(figure_.line->width / 2));
      return device.StrokeXYZ(path_);
    }
    device.SetFillColorRGB(color.rgb);
    // The device is shared by all figures, so a solid fill, which has no texture prepared, passes
    // null here rather than leave the previous figure's.
    device.SetTexture(texture_.valid ? &texture_ : nullptr);
    device.SetRenderState(paintState_, 1);
    device.SetPaintMatrix(paintMatrix_);
    device.FillXYZ(path_);
  }

 private:
  void PrepareTexture(const swf::Fill& fill) {
    swf::Matrix toFillSpace;
    // No stops means a bitmap fill. Otherwise the picture is a ramp, one pixel high, between the
    // colors of the first and last stops.
    if (fill.stops.empty()) {
      picture_ = SceneBitmap();
    } else {
      picture_ = {256, 1};
      for (uint32_t i = 0; i < 256; ++i) {
        // The ramp is opaque; Draw passes the fill's alpha to the device as opacity.
        picture_.pixels.push_back(0xFF000000 |
                                  BlendPixel(fill.stops.front().color.rgb, fill.stops.back().color.rgb, i));
      }
      const bool linear = fill.type == swf::Fill::kLinear;
      paintState_ = linear ? RenderState::kLinearGradient : RenderState::kRadialGradient;
      // A linear ramp spans both sides of the origin: pixels 0, 128 and 256 land at
      // -kGradientReach, 0 and kGradientReach. A radial one runs from the center out, so its 256
      // pixels cover a single reach and need no shift.
      toFillSpace = toFillSpace.Scaled(kGradientReach / (linear ? 128 : 256), kGradientReach)
                        .Moved(linear ? -kGradientReach : 0, 0);
    }
    // Comes after the ramp is filled, because push_back may move the pixels.
    texture_.SetSameDepth(picture_.pixels.data(), picture_.width * 4, picture_.width, picture_.height, 32, 4,
                          true);
    paintMatrix_ = ToMatrix(toFillSpace).Concat(ToMatrix(fill.matrix));
  }

  // Not a copy, so the scene must outlive this object.
  const swf::Figure& figure_;
  Path path_;
  swf::Picture picture_;
  PixelBuffer texture_;
  RenderState paintState_ = RenderState::kBitmapPaint;
  Matrix34 paintMatrix_;
};

// Only the KeepRunning loop is timed; creating the surface and preparing the figures are not.
void DrawWithDevice(benchmark::State& state, const Scene* scene, FillPipeline pipeline) {
  RenderDevice device;
  if (!device.SetFillPipeline(pipeline)) return state.SkipWithError("this processor lacks the instructions");
  device.CreateSurface(Scene::kWidth, Scene::kHeight, 32);
  device.SetBackgroundColor({1, 1, 1});
  device.SetRenderParameter(RenderParameter::kSmoothing, 1);
  std::vector<DeviceFigure> figures;
  for (const Actor& actor : scene->actors) figures.emplace_back(actor.figure);

  for (int frame = 0; state.KeepRunning(); ++frame) {
    device.Budget().Renew();
    device.Clear();
    for (size_t i = 0; i < figures.size(); ++i) {
      // Figures were added in the order of the actors, so one index serves both. Frames wrap
      // round, as the library chooses the number of iterations.
      device.SetMatrix(ToMatrix(scene->actors[i].PlaceAt(frame % Scene::kFrames)));
      figures[i].Draw(device);
    }
  }
}

void DrawWithCairo(benchmark::State& state, const Scene* scene) {
  CairoScene cairo(*scene);
  for (int frame = 0; state.KeepRunning(); ++frame) cairo.DrawFrame(frame % Scene::kFrames);
}

// Each benchmark keeps a pointer to its scene and runs after this returns, so Scenes() must hand
// out scenes that last.
void RegisterScenes() {
  constexpr std::pair<const char*, FillPipeline> kPipelines[] = {{"/avx512", FillPipeline::kAvx512},
                                                                 {"/avx2", FillPipeline::kAvx2},
                                                                 {"/reference", FillPipeline::kReference}};
  for (const Scene& scene : Scenes()) {
    for (const auto& [suffix, pipeline] : kPipelines) {
      benchmark::RegisterBenchmark((scene.name + suffix).c_str(), DrawWithDevice, &scene, pipeline)
          ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark((scene.name + "/cairo").c_str(), DrawWithCairo, &scene)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace
}  // namespace reelpane::bench

int main(int argc, char** argv) {
  // Takes out the options the library knows, so that the next check sees only the rest.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  reelpane::bench::RegisterScenes();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
