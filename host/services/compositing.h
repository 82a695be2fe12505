#pragma once

#include "foundation/blitter.h"
#include "framework/elements/time_base.h"
#include "framework/host/renderer_tool.h"
#include "host/services/surface.h"

// What a host needs in order to show content anywhere but straight on its render target.

namespace reelpane::host {

/// Shows a component's layer cache, and composes its textures.
class Compositor : public RendererToolInterface {
 public:
  IUnknown* FindInterface(const Guid& id) { return FindFace<RendererToolInterface>(this, id); }

  void SetSourceAlpha(bool on) override { sourceAlpha_ = on; }
  void SetClipRect(const IntRect& clip) override { clip_ = clip; }
  void DrawImage(PixelBuffer& destination, const PixelBuffer& source, const IntRect& area) override;
  Blitter* GetBlitter() override { return &blitter_; }

 private:
  Blitter blitter_;
  IntRect clip_;
  bool sourceAlpha_ = false;
};

/// An element that a component draws into once it is made its animation target.
class TextureElement : public KVQ_TimeBase, public TextureInterface {
 public:
  Surface& GetSurface() { return surface_; }

  void* CastByCode(FourCC code) override {
    return code == kCast ? static_cast<TextureInterface*>(this) : KVQ_TimeBase::CastByCode(code);
  }

  PixelBuffer* Pixels() override { return surface_.Pixels(); }
  IntRect Bounds() override { return surface_.Bounds(); }
  void SetTextureFlags(uint32_t mask, bool on) override { SetFlags(ElementStates::FromBits(mask), on); }
  bool IsTextureDirty() override { return IsDirty(); }
  void SetTextureDirty(bool dirty) override { SetDirty(dirty); }

 private:
  Surface surface_{{.width = 64, .height = 64}};
};

}  // namespace reelpane::host
