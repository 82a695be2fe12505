/*
 * Downloads a JPEG file and stretches it over the image's rectangle. StartLoad connects a
 * listener, which decodes the complete file and hands the bitmap to SetBitmap. The paint matrix
 * depends on both the bitmap and the rectangle, so FitBitmap runs when either one changes.
 */
#include "svg/elements/image.h"

#include "framework/com/com_object.h"
#include "player/net/stream_receiver.h"
#include "svg/core/attribute_rows.h"
#include "svg/elements/basic_shapes.h"

namespace reelpane {

/// Collects an image's file, and decodes it when it is complete.
class ImageLoadListener : public StreamReceiver {
 public:
  explicit ImageLoadListener(SvgImage* image) : image_(image) {}

  void OnEnd(Result status) override {
    const WorkBudget::Scope call = BeginCall();
    // After Abandon there is no image to tell, and the bytes are merely dropped.
    if (status == kOk && image_ && IsIntact()) {
      const auto bitmap = MakeCounted<Bitmap>();
      if (bitmap->DecodeJpegStandalone(Bytes())) image_->SetBitmap(bitmap.Get());
    }
    Reset();
  }

  /// The image hears nothing more.
  void Abandon() {
    // Cleared before the stream is stopped, so that an OnEnd during Stop finds no image.
    image_ = nullptr;
    if (StreamInterface* stream = GetSource()) stream->Stop();
    Reset();
  }

 private:
  // Not owned. The image clears it through Abandon before it goes away.
  SvgImage* image_;
};

SvgImage::SvgImage() {
  // The complement of the kept bits is stopped: an image takes visibility and fill opacity from
  // its parent, but neither fill nor stroke.
  constexpr Flags<SvgInherited> kKept = {SvgInherited::kVisibility, SvgInherited::kFillOpacity};
  StopInheriting(Flags<SvgInherited>::FromBits(~kKept.Bits()));
}

SvgImage::~SvgImage() {
  // The listener is counted and may outlive the image, so it has to forget it here.
  if (listener_) listener_->Abandon();
}

const SvgClass& SvgImage::Class() const {
  using namespace svg_rows;
  static constexpr SvgAttribute kAttributes[] = {
      Field<Length, &SvgImage::x_, SvgChange::kGeometryDirty>("x"),
      Field<Length, &SvgImage::y_, SvgChange::kGeometryDirty>("y"),
      Field<Length, &SvgImage::width_, SvgChange::kGeometryDirty>("width"),
      Field<Length, &SvgImage::height_, SvgChange::kGeometryDirty>("height"),
  };
  static const SvgClass kClass{kClassId, "CQX_SvgImage", &SvgShape::Class(), kAttributes};
  return kClass;
}

void SvgImage::StartLoad(HostObjectInterface& services, const char* url) {
  if (listener_) listener_->Abandon();
  listener_ = MakeComObject<ImageLoadListener>(this);
  if (!listener_) return;
  listener_->Connect(&services);
  if (const RefPtr<StreamInterface> stream = listener_->GetSource()) stream->Open(url);
}

void SvgImage::SetBitmap(Bitmap* bitmap) {
  GetStyle().bitmap = bitmap;
  GetStyle().fillKind = PaintKind::kClippedBitmap;
  FitBitmap();
  NoteChange(SvgChange::kRepaintPending);
}

void SvgImage::BuildOutline() {
  AppendRectangle(NewOutlinePath(), {x_, y_, x_ + width_, y_ + height_});
  FitBitmap();
}

void SvgImage::FitBitmap() {
  PaintStyle& style = GetStyle();
  const PixelBuffer* image = style.bitmap ? style.bitmap->GetImage() : nullptr;
  // An empty bitmap would mean a division by zero.
  if (!image || image->width == 0 || image->height == 0) return;
  // A bitmap 400 pixels wide over a width of 100 is scaled by 0.25, so its right edge falls on x +
  // 100.
  style.paintMatrix = Matrix34::Affine2D(width_ / image->width, 0, 0, height_ / image->height, x_, y_);
}

}  // namespace reelpane
