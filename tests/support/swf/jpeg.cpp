/*
 * Compresses pictures into memory with libjpeg, either as one complete file or with the tables and
 * the image apart. One Encoder holds the compressor's state, and what it has already written
 * affects what it writes next.
 */
#include "support/swf/jpeg.h"

#include <cstdio>
#include <cstdlib>

// The JPEG header relies on those above.
#include <jpeglib.h>

namespace reelpane::swf {
namespace {

class Encoder {
 public:
  Encoder(const Picture& picture, bool grey) : picture_(picture), grey_(grey) {
    // libjpeg reports errors through this, even while creating the compressor, so it comes first.
    info_.err = jpeg_std_error(&errors_);
    jpeg_create_compress(&info_);
    info_.image_width = picture.width;
    info_.image_height = picture.height;
    info_.input_components = grey ? 1 : 3;
    info_.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set beforehand.
    jpeg_set_defaults(&info_);
    jpeg_set_quality(&info_, 100, TRUE);
  }
  ~Encoder() { jpeg_destroy_compress(&info_); }

  Bytes Tables() {
    return Capture([&] { jpeg_write_tables(&info_); });
  }

  Bytes Image(bool withTables) {
    return Capture([&] {
      jpeg_start_compress(&info_, withTables);
      for (int y = 0; y < picture_.height; ++y) WriteRow(y);
      jpeg_finish_compress(&info_);
    });
  }

 private:
  template <typename Write>
  Bytes Capture(Write write) {
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    // Given null, libjpeg allocates the memory and leaves it to the caller to free. Both variables
    // are filled in by the time `write` finishes.
    jpeg_mem_dest(&info_, &memory, &size);
    write();
    Bytes bytes(memory, memory + size);
    std::free(memory);
    return bytes;
  }

  void WriteRow(int y) {
    Bytes samples;
    for (int x = 0; x < picture_.width; ++x) {
      const uint32_t pixel = picture_.pixels[y * picture_.width + x];
      for (int shift : {16, 8, 0}) {
        // Grey takes the green channel: 0xFF204060 gives 0x40.
        if (!grey_ || shift == 8) samples.push_back(static_cast<uint8_t>(pixel >> shift));
      }
    }
    JSAMPROW row = samples.data();
    jpeg_write_scanlines(&info_, &row, 1);
  }

  const Picture& picture_;
  bool grey_;
  jpeg_compress_struct info_{};
  jpeg_error_mgr errors_{};
};

}  // namespace

Bytes EncodeJpeg(const Picture& picture, bool grey) { return Encoder(picture, grey).Image(true); }

SplitJpeg EncodeSplitJpeg(const Picture& picture) {
  Encoder encoder(picture, false);
  // Braces evaluate left to right, which matters: Tables marks the tables as written, and
  // Image(false) then leaves them out.
  return {encoder.Tables(), encoder.Image(false)};
}

}  // namespace reelpane::swf
