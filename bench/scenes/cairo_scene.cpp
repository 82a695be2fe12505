/*
 * Draws a scene's frames into an image in memory, which can then be saved as a PNG. The
 * constructor turns each actor's outline and paint into Cairo objects once; DrawFrame only places
 * and paints them. Entry i of prepared_ belongs to actor i of the borrowed scene, so the scene
 * must outlive this object and keep its actors in order.
 */
#include "bench/scenes/cairo_scene.h"

namespace reelpane::bench {
namespace {

cairo_matrix_t ToCairo(const swf::Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

double Channel(swf::Color color, int shift) { return (color.rgb >> shift & 0xFF) / 255.0; }

}  // namespace

// The bitmap surface uses the pixels of bitmapPixels_ in place, so that member is declared before
// it and destroyed after it. A row takes 128 * 4 = 512 bytes.
CairoScene::CairoScene(const Scene& scene)
    : scene_(scene),
      bitmap_(cairo_image_surface_create_for_data(reinterpret_cast<uint8_t*>(bitmapPixels_.pixels.data()),
                                                  CAIRO_FORMAT_ARGB32, bitmapPixels_.width,
                                                  bitmapPixels_.height, bitmapPixels_.width * 4),
              cairo_surface_destroy),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Scene::kWidth, Scene::kHeight),
               cairo_surface_destroy),
      context_(cairo_create(surface_.get()), cairo_destroy) {
  cairo_set_fill_rule(context_.get(), CAIRO_FILL_RULE_EVEN_ODD);
  cairo_set_line_join(context_.get(), CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(context_.get(), CAIRO_LINE_CAP_ROUND);
  for (const Actor& actor : scene.actors) {
    const swf::Figure& figure = actor.figure;
    // A figure without a fill must have a line, whose colour then becomes the pattern.
    prepared_.push_back(
        {{MakePath(figure.outline), cairo_path_destroy},
         {MakePattern(figure.fill ? *figure.fill : swf::Solid(figure.line->color)), cairo_pattern_destroy}});
  }
}

void CairoScene::DrawFrame(int frame) {
  cairo_t* const context = context_.get();
  cairo_set_source_rgb(context, 1, 1, 1);
  cairo_paint(context);
  for (size_t i = 0; i < prepared_.size(); ++i) {
    const Actor& actor = scene_.actors[i];
    const cairo_matrix_t place = ToCairo(actor.PlaceAt(frame));
    // The matrix comes first: Cairo ties a source to the matrix in force when it is set, and maps
    // a path's points as they are appended.
    cairo_set_matrix(context, &place);
    cairo_set_source(context, prepared_[i].pattern.get());
    cairo_append_path(context, prepared_[i].path.get());
    if (actor.figure.fill) {
      cairo_fill(context);
    } else {
      cairo_set_line_width(context, actor.figure.line->width);
      cairo_stroke(context);
    }
  }
  cairo_surface_flush(surface_.get());
}

void CairoScene::WritePng(const std::filesystem::path& file) const {
  cairo_surface_write_to_png(surface_.get(), file.c_str());
}

// Builds the path in the drawing context while its matrix is still the identity, then clears it so
// that the next outline starts empty. The caller owns the copy.
cairo_path_t* CairoScene::MakePath(const swf::Outline& outline) {
  cairo_t* const context = context_.get();
  swf::Point from;
  for (const auto& [kind, to, control] : outline.Steps()) {
    if (kind == swf::Outline::Step::kMove) cairo_move_to(context, to.x, to.y);
    if (kind == swf::Outline::Step::kLine) cairo_line_to(context, to.x, to.y);
    if (kind == swf::Outline::Step::kCurve) {
      // The same quadratic curve as a cubic one. With from.x = 0 and both control.x and to.x = 30,
      // the new controls lie at 20 and 30.
      cairo_curve_to(context, (from.x + 2 * control.x) / 3, (from.y + 2 * control.y) / 3,
                     (to.x + 2 * control.x) / 3, (to.y + 2 * control.y) / 3, to.x, to.y);
    }
    from = to;
  }
  cairo_close_path(context);
  cairo_path_t* const path = cairo_copy_path(context);
  cairo_new_path(context);
  return path;
}

cairo_pattern_t* CairoScene::MakePattern(const swf::Fill& fill) {
  if (fill.type == swf::Fill::kSolid) {
    const swf::Color color = fill.color;
    return cairo_pattern_create_rgba(Channel(color, 16), Channel(color, 8), Channel(color, 0),
                                     color.alpha / 255.0);
  }

  cairo_pattern_t* const pattern =
      fill.type == swf::Fill::kLinear   ? cairo_pattern_create_linear(-kGradientReach, 0, kGradientReach, 0)
      : fill.type == swf::Fill::kRadial ? cairo_pattern_create_radial(0, 0, 0, 0, 0, kGradientReach)
                                        : cairo_pattern_create_for_surface(bitmap_.get());
  for (const auto& [position, color] : fill.stops) {
    cairo_pattern_add_color_stop_rgb(pattern, position / 255.0, Channel(color, 16), Channel(color, 8),
                                     Channel(color, 0));
  }
  if (fill.stops.empty()) {
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
  }
  cairo_matrix_t matrix = ToCairo(fill.matrix);
  // Cairo wants the way from user space to the pattern, the inverse of the fill's matrix: at a
  // scale of 2, x = 100 samples bitmap column 50.
  cairo_matrix_invert(&matrix);
  cairo_pattern_set_matrix(pattern, &matrix);
  return pattern;
}

}  // namespace reelpane::bench
