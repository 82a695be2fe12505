#include "foundation/limit_report.h"
#include "foundation/text.h"
#include "graphics/path.h"
#include "svg/limits.h"
#include "svg/syntax/svg_syntax.h"

namespace reelpane {
namespace {

/// The numbers of an arc, the most that a segment takes.
constexpr size_t kArcNumbers = 7;

/// Turns path data into the segments of a Path, one command at a time.
class PathDataReader {
 public:
  PathDataReader(std::string_view text, Path& path) : scanner_(text), path_(path) {}

  bool Read();

 private:
  /// The last control point of the segment before, from which a smooth segment continues.
  struct Controls {
    std::optional<Point2> cubic;
    std::optional<Point2> quadratic;
  };

  bool ReadSegment(char command, bool isRepeated);
  Point2 Reflect(std::optional<Point2> control) const { return control ? current_ * 2 - *control : current_; }

  bool MoveTo(Point2 point);
  bool LineTo(Point2 end);
  bool CubicTo(Point2 first, Point2 second, Point2 end);
  bool QuadTo(Point2 control, Point2 end);
  bool Close();
  /// A segment that follows a close starts a new subpath where the closed one began.
  bool OpenSubpath() { return isOpen_ || MoveTo(current_); }

  SvgScanner scanner_;
  Path& path_;
  Point2 current_;
  Point2 start_;
  Controls controls_;
  /// The numbers of the segments so far: a segment that finds fewer than it takes keeps the rest from the one
  /// before.
  std::array<float, kArcNumbers> numbers_{};
  bool isOpen_ = false;
};

/// The command that numbers without a letter continue; NUL when there is none.
char Repeated(char command) {
  if (command == 'M') return 'L';
  if (command == 'm') return 'l';
  return ToUpperAscii(command) == 'Z' ? '\0' : command;
}

bool PathDataReader::Read() {
  for (char command = '\0';;) {
    while (scanner_.MatchLiteral(",")) continue;
    if (scanner_.AtEnd()) return true;
    if (path_.GetCount() >= kMaxSvgPathPoints) {
      ReportLimit("points in a path");
      return false;
    }
    const bool isRepeated = !IsLetter(scanner_.Peek());
    if (isRepeated) {
      command = Repeated(command);
    } else {
      command = scanner_.Peek();
      scanner_.Advance();
    }
    if (!ReadSegment(command, isRepeated)) return false;
  }
}

bool PathDataReader::ReadSegment(char command, bool isRepeated) {
  const Point2 origin = command == ToLowerAscii(command) ? current_ : Point2{};
  // Whether the segment is made: a command repeated without its letter must find a number, or it would
  // repeat for ever.
  const auto read = [&](size_t count) {
    return scanner_.ParseNumbers(std::span(numbers_).first(count)) > 0 || !isRepeated;
  };
  const auto point = [&](size_t index) {
    return origin + Point2{numbers_[2 * index], numbers_[2 * index + 1]};
  };
  const Controls previous = std::exchange(controls_, {});

  switch (ToUpperAscii(command)) {
    case 'M':
      return read(2) && MoveTo(point(0));
    case 'L':
      return read(2) && LineTo(point(0));
    case 'H':
      return read(1) && LineTo({origin.x + numbers_[0], current_.y});
    case 'V':
      return read(1) && LineTo({current_.x, origin.y + numbers_[0]});
    case 'C':
      return read(6) && CubicTo(point(0), point(1), point(2));
    case 'S':
      return read(4) && CubicTo(Reflect(previous.cubic), point(0), point(1));
    case 'Q':
      return read(4) && QuadTo(point(0), point(1));
    case 'T':
      return read(2) && QuadTo(Reflect(previous.quadratic), point(0));
    case 'A':
      // An arc adds nothing, and its flags may run into the numbers after them, as in "0 011 1".
      return read(kArcNumbers);
    case 'Z':
      return Close();
    default:
      return false;
  }
}

bool PathDataReader::MoveTo(Point2 point) {
  current_ = start_ = point;
  isOpen_ = true;
  return path_.MoveTo(point.x, point.y);
}

bool PathDataReader::LineTo(Point2 end) {
  if (!OpenSubpath()) return false;
  current_ = end;
  return path_.LineTo(end.x, end.y);
}

bool PathDataReader::CubicTo(Point2 first, Point2 second, Point2 end) {
  if (!OpenSubpath()) return false;
  current_ = end;
  controls_ = {.cubic = second};
  return path_.CubicTo(first.x, first.y, second.x, second.y, end.x, end.y);
}

bool PathDataReader::QuadTo(Point2 control, Point2 end) {
  // The device draws a quadratic segment as its chord.
  constexpr float kTwoThirds = 2.0f / 3;
  if (!CubicTo(current_ + (control - current_) * kTwoThirds, end + (control - end) * kTwoThirds, end)) {
    return false;
  }
  controls_ = {.quadratic = control};
  return true;
}

bool PathDataReader::Close() {
  if (!isOpen_) return true;
  const bool isClosed = LineTo(start_) && path_.Close();
  isOpen_ = false;
  return isClosed;
}

}  // namespace

bool SvgSyntax::ParsePathData(std::string_view text, Path& path) {
  path.Clear();
  const bool isComplete = PathDataReader(text, path).Read();
  path.Compact();
  return isComplete;
}

}  // namespace reelpane
