#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct FT_FaceRec_;

namespace reelpane {

struct FaceRequest {
  std::string_view name;
  int32_t weight = 400;  ///< 400 is regular, 700 bold.
  bool italic = false;
  /// Guides the choice of a substitute: 1 in the low two bits asks for fixed pitch; 0x10 in the next
  /// nibble for serifs, 0x30 for a typewriter's letters.
  uint32_t pitchAndFamily = 0;
};

/// Receives a glyph's contours, in design units with y upward.
class OutlineSink {
 public:
  struct Point {
    double x = 0;
    double y = 0;
  };

  virtual void MoveTo(Point point) = 0;
  virtual void LineTo(Point end) = 0;
  virtual void QuadTo(Point control, Point end) = 0;
  virtual void CubicTo(Point first, Point second, Point end) = 0;
  /// The contour is back at its start by now.
  virtual void Close() = 0;

 protected:
  ~OutlineSink() = default;
};

/// An installed scalable face. All measures are in its design units.
class SystemFace {
 public:
  /// The nearest face to the request, emboldened or slanted where the family lacks that style.
  /// Nullopt only when no usable face is installed.
  static std::optional<SystemFace> Open(const FaceRequest& request);

  int32_t UnitsPerEm() const;
  /// Both are distances from the baseline.
  int32_t Ascent() const;
  int32_t Descent() const;

  /// Walks the outline of a character and answers its advance. Codes 128 to 159 are those of the Western
  /// code page 1252. A character that the face lacks has no contours.
  double WalkOutline(uint32_t code, OutlineSink& sink) const;

 private:
  SystemFace(FT_FaceRec_* face, bool embolden, bool slant)
      : face_(face), embolden_(embolden), slant_(slant) {}

  /// Shared, and open until the process ends.
  FT_FaceRec_* face_;
  bool embolden_;
  bool slant_;
};

}  // namespace reelpane
