#include "host/picture.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace reelpane::host {
namespace {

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
