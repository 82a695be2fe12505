#pragma once

#include <string>
#include <string_view>

#include "support/actions.h"
#include "support/swf/figures.h"
#include "support/swf/writer.h"

namespace reelpane::swf {

enum ClipEvent : uint32_t {
  kOnLoad = 0x1,
  kOnEnterFrame = 0x2,
  kOnUnload = 0x4,
  kOnMouseMove = 0x8,
  kOnMouseDown = 0x10,
  kOnMouseUp = 0x20,
  kOnKeyDown = 0x40,
  kOnKeyUp = 0x80,
  kOnData = 0x100,
};

enum ButtonEvent : uint32_t {
  kOnRollOver = 0x1,
  kOnRollOut = 0x2,
  kOnPress = 0x4,
  kOnRelease = 0x8,
  kOnDragOut = 0x10,
  kOnDragOver = 0x20,
  kOnReleaseOutside = 0x40,
};

enum ButtonStates : uint8_t { kUp = 0x1, kOver = 0x2, kDown = 0x4, kHit = 0x8, kAllStates = 0xF };

/// Actions for a set of `ClipEvent` or `ButtonEvent` bits.
struct Handler {
  uint32_t events = 0;
  Actions actions;
};

/// Without an id, it changes what is already at the depth.
struct Placement {
  uint16_t depth = 1;
  std::optional<uint16_t> id;
  std::optional<Matrix> matrix;
  std::optional<Tint> tint;
  std::optional<double> ratio;  ///< How far a morph has gone, from 0 to 1.
  std::optional<std::string> name;
  std::optional<uint16_t> clipDepth;  ///< Makes it a mask of the depths up to this one.
  std::vector<Handler> events;
};

struct ButtonFace {
  uint8_t states = kAllStates;
  uint16_t id = 0;
  uint16_t depth = 1;
  Matrix matrix;
  std::optional<Tint> tint;
};

/// The outline and advance are in ems, with the baseline at y = 0 and y growing downward.
struct Glyph {
  uint16_t code = 0;
  Outline outline;
  double advance = 1;
};

struct Font {
  std::string name;
  std::vector<Glyph> glyphs;
  double ascent = 0.8;
  double descent = 0.2;
  bool wide = false;  ///< Writes 16-bit codes and 32-bit offsets.
};

/// What a run leaves out carries over from the run before it.
struct TextRun {
  std::string text;
  std::optional<uint16_t> fontId;  ///< A font that the same builder has defined.
  double height = 12;              ///< Goes with `fontId`.
  std::optional<Color> color;
  std::optional<Point> pen;
};

struct Field {
  enum Align : uint8_t { kLeft, kRight, kCenter, kJustify };

  Area area;
  std::string variable;
  std::optional<std::string> text;
  std::optional<uint16_t> fontId;
  double height = 12;
  std::optional<Color> color;
  std::optional<Align> align;
  bool useOutlines = true;  ///< Draws with the movie's glyphs rather than a system font.
  bool wordWrap = false;
  bool border = false;
  bool html = false;
  bool password = false;
};

}  // namespace reelpane::swf

namespace reelpane {

/// Writes a movie, or the timeline of a sprite, tag by tag:
///
///     MovieBuilder().DefineBox(1, {0, 0, 10, 10}, 0xFF0000).Place({.id = 1}).ShowFrame().Bytes()
class MovieBuilder {
 public:
  explicit MovieBuilder(double width = 100, double height = 100, double framesPerSecond = 12)
      : width_(width), height_(height), framesPerSecond_(framesPerSecond) {}

  /// Comes before any placement with events, whose layout depends on it. The default is 5.
  MovieBuilder& Version(uint8_t version);
  /// Where the frame's rectangle begins, (0, 0) unless set.
  MovieBuilder& Origin(double x, double y);
  MovieBuilder& Compressed();

  /// The whole file.
  swf::Bytes Bytes() const;

  /// Any tag, for what the calls below cannot say.
  MovieBuilder& Tag(uint16_t code, std::span<const uint8_t> body = {});
  MovieBuilder& Tag(uint16_t code, const swf::Writer& body) { return Tag(code, body.Data()); }

  // The timeline.
  MovieBuilder& Background(swf::Color color);
  MovieBuilder& Place(const swf::Placement& placement);
  MovieBuilder& Remove(uint16_t depth);
  /// The first version of the two tags above, which go by character id.
  MovieBuilder& PlaceById(uint16_t id, uint16_t depth, swf::Matrix matrix = {},
                          std::optional<swf::Tint> tint = {});
  MovieBuilder& RemoveById(uint16_t id, uint16_t depth);
  MovieBuilder& Label(std::string_view name);
  MovieBuilder& Do(const Actions& actions);
  MovieBuilder& DoInit(uint16_t spriteId, const Actions& actions);
  MovieBuilder& Trace(std::string_view text);
  MovieBuilder& ShowFrame(int count = 1);

  // Clips and buttons.
  MovieBuilder& DefineSprite(uint16_t id, const MovieBuilder& timeline);
  MovieBuilder& Export(uint16_t id, std::string_view name);
  MovieBuilder& DefineButton(uint16_t id, const std::vector<swf::ButtonFace>& faces,
                             const std::vector<swf::Handler>& handlers = {});
  /// The first version of the tag: no tints, and actions for the release alone.
  MovieBuilder& DefineSimpleButton(uint16_t id, const std::vector<swf::ButtonFace>& faces,
                                   const Actions& onRelease);

  // Shapes. Versions 1 and 2 have no alpha.
  MovieBuilder& DefineShape(uint16_t id, const std::vector<swf::Figure>& figures, int version = 3);
  MovieBuilder& DefineBox(uint16_t id, swf::Area area, swf::Color color);
  /// `end` has the same figures, with the same kinds of paint, as `start`.
  MovieBuilder& DefineMorph(uint16_t id, const std::vector<swf::Figure>& start,
                            const std::vector<swf::Figure>& end);

  // Text.
  MovieBuilder& DefineFont(uint16_t id, const swf::Font& font);
  /// The first version of the tag, followed by the one with its name and codes. It has no metrics.
  MovieBuilder& DefineSimpleFont(uint16_t id, const swf::Font& font);
  MovieBuilder& DefineText(uint16_t id, const std::vector<swf::TextRun>& runs, swf::Matrix matrix = {});
  MovieBuilder& DefineField(uint16_t id, const swf::Field& field);

  // Bitmaps. Each keeps the picture's alpha when it has any.
  MovieBuilder& DefineBitmap(uint16_t id, const swf::Picture& picture);
  /// For a picture of at most 256 colours.
  MovieBuilder& DefinePaletteBitmap(uint16_t id, const swf::Picture& picture);
  MovieBuilder& DefineJpeg(uint16_t id, const swf::Picture& picture);

 private:
  void WriteClipEvents(swf::Writer& out, const std::vector<swf::Handler>& handlers) const;
  const swf::Font& FindFont(uint16_t id) const;

  double width_;
  double height_;
  double originX_ = 0;
  double originY_ = 0;
  double framesPerSecond_;
  uint8_t version_ = 5;
  bool compressed_ = false;
  int frameCount_ = 0;
  swf::Writer tags_;
  std::vector<std::pair<uint16_t, swf::Font>> fonts_;
};

}  // namespace reelpane
