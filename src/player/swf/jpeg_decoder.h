#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "foundation/pixel_buffer.h"

namespace reelpane {

/// Decodes JPEG data in memory. It remembers the tables that it has read, so that images may share them.
/// Each call answers false on an error, after which the decoder can be used again.
class JpegDecoder {
 public:
  struct Header {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;  ///< 32 for a colour image; any other is mapped to 8 bits and a palette.
    size_t scratchBytes = 0;   ///< What ReadImage needs while it works, beyond a few rows.
  };

  JpegDecoder();
  ~JpegDecoder();

  bool LoadTables(std::span<const uint8_t> data);

  /// Reads past any streams of tables, up to the pixels of the first image. `data` is borrowed.
  bool ReadHeader(std::span<const uint8_t> data, Header& header);
  /// Reads the pixels into an image made to the header's measure, and an 8-bit image's 256 colours.
  bool ReadImage(const PixelBuffer& image, std::span<uint32_t> palette);

 private:
  struct JpegState;

  std::unique_ptr<JpegState> state_;
};

}  // namespace reelpane
