#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/services/surface.h"

namespace reelpane::host {

/// The file name of the pictures, as printf would write it with the frame's number: "%d" or a width such
/// as "%03d" stands for the number, and "%%" for a percent sign. Without a number only the last frame
/// is written.
class PictureName {
 public:
  /// Nothing, with the reason in `problem`, for any other conversion, or more than one number.
  static std::optional<PictureName> Parse(std::string_view pattern, std::string& problem);

  bool HasFrameNumber() const { return width_.has_value(); }
  std::string ForFrame(int64_t frame) const;

 private:
  std::string before_;
  std::string after_;
  std::optional<int> width_;  ///< Of the frame's number, if the name has one.
  bool zeroPadded_ = false;
};

/// Writes `surface` as a PNG file. On failure `problem` says why.
bool WritePicture(Surface& surface, const std::string& file, std::string& problem);

}  // namespace reelpane::host
