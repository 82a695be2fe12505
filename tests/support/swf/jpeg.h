#pragma once

#include "support/swf/figures.h"

namespace reelpane::swf {

/// A JPEG file in two streams; `image` lacks the tables.
struct SplitJpeg {
  Bytes tables;
  Bytes image;
};

/// One ordinary JPEG file at the best quality. Alpha is dropped; a grey file keeps the green channel.
Bytes EncodeJpeg(const Picture& picture, bool grey = false);

/// Every picture gets the same tables.
SplitJpeg EncodeSplitJpeg(const Picture& picture);

}  // namespace reelpane::swf
