#pragma once

#include "svg/elements/svg_shape.h"

namespace reelpane {

class HostObjectInterface;
class ImageLoadListener;

/// A rectangle that a downloaded JPEG file is stretched over. Until it arrives the fill colour shows.
class SvgImage final : public SvgShape {
 public:
  static constexpr FourCC kClassId = "simg"_cc;

  SvgImage();
  ~SvgImage() override;
  const SvgClass& Class() const override;

  /// Abandons any earlier download. A failure, now or later, leaves the image as it is.
  void StartLoad(HostObjectInterface& services, const char* url);
  void SetBitmap(Bitmap* bitmap);

 private:
  void BuildOutline() override;
  void FitBitmap();

  float x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  RefPtr<ImageLoadListener> listener_;
};

}  // namespace reelpane
