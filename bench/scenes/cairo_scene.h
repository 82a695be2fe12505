#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench/scenes/scene.h"

namespace reelpane::bench {

/// Draws a scene with Cairo's image backend at its default settings. Paths and patterns are made once.
class CairoScene {
 public:
  /// Borrows the scene.
  explicit CairoScene(const Scene& scene);

  void DrawFrame(int frame);
  void WritePng(const std::filesystem::path& file) const;

 private:
  template <typename T>
  using Owned = std::unique_ptr<T, void (*)(T*)>;

  struct Prepared {
    Owned<cairo_path_t> path;
    Owned<cairo_pattern_t> pattern;
  };

  cairo_path_t* MakePath(const swf::Outline& outline);
  cairo_pattern_t* MakePattern(const swf::Fill& fill);

  const Scene& scene_;
  swf::Picture bitmapPixels_ = SceneBitmap();
  Owned<cairo_surface_t> bitmap_;
  Owned<cairo_surface_t> surface_;
  Owned<cairo_t> context_;
  std::vector<Prepared> prepared_;
};

}  // namespace reelpane::bench
