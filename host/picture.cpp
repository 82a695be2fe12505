#include "host/picture.h"

#include <png.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace reelpane::host {
namespace {

/// Wider numbers would only make names longer than a file system takes.
constexpr int kMaxNumberWidth = 20;

std::vector<uint8_t> RgbBytes(Surface& surface) {
  const IntRect bounds = surface.Bounds();
  std::vector<uint8_t> bytes(size_t{3} * bounds.right * bounds.bottom);
  uint8_t* next = bytes.data();
  for (int32_t y = 0; y < bounds.bottom; ++y) {
    for (int32_t x = 0; x < bounds.right; ++x) {
      const uint32_t color = surface.ColorAt(x, y);
      for (int shift : {16, 8, 0}) *next++ = static_cast<uint8_t>(color >> shift);
    }
  }
  return bytes;
}

}  // namespace

std::optional<PictureName> PictureName::Parse(std::string_view pattern, std::string& problem) {
  PictureName name;
  std::string* text = &name.before_;
  for (size_t at = 0; at < pattern.size(); ++at) {
    if (pattern[at] != '%') {
      *text += pattern[at];
      continue;
    }
    const size_t start = at++;
    if (at < pattern.size() && pattern[at] == '%') {
      *text += '%';
      continue;
    }
    const bool zeroPadded = at < pattern.size() && pattern[at] == '0';
    int width = 0;
    while (at < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[at])) &&
           width <= kMaxNumberWidth) {
      width = width * 10 + (pattern[at++] - '0');
    }
    const std::string_view conversion = pattern.substr(start, at + 1 - start);
    if (at == pattern.size() || pattern[at] != 'd' || width > kMaxNumberWidth) {
      problem = "\"" + std::string(conversion) +
                "\" is not a frame number, which is %d or %d with a width of up to " +
                std::to_string(kMaxNumberWidth) + " such as %03d; %% is a percent sign";
      return std::nullopt;
    }
    if (name.width_) {
      problem = "holds more than one frame number";
      return std::nullopt;
    }
    name.width_ = width;
    name.zeroPadded_ = zeroPadded;
    text = &name.after_;
  }
  return name;
}

std::string PictureName::ForFrame(int64_t frame) const {
  if (!width_) return before_;
  std::string number = std::to_string(frame);
  if (std::ssize(number) < *width_) number.insert(0, *width_ - number.size(), zeroPadded_ ? '0' : ' ');
  return before_ + number + after_;
}

bool WritePicture(Surface& surface, const std::string& file, std::string& problem) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = surface.Bounds().right;
  image.height = surface.Bounds().bottom;
  image.format = PNG_FORMAT_RGB;
  image.flags = PNG_IMAGE_FLAG_FAST;

  // libpng's own file writer would delete `file` after a failure, even when it is a device.
  std::FILE* stream = std::fopen(file.c_str(), "wb");
  bool written = stream && png_image_write_to_stdio(&image, stream, 0, RgbBytes(surface).data(), 0, nullptr);
  if (stream && std::fclose(stream) != 0) written = false;
  if (!written) problem = file + ": cannot be written: " + std::strerror(errno);
  return written;
}

}  // namespace reelpane::host
