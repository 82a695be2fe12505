#pragma once

#include <cstdint>

#include "foundation/four_cc.h"

namespace reelpane {

struct IntRect;
struct PixelBuffer;

/// The surface that the host passes to Tick and Render; borrowed for the call.
class RenderTarget {
 public:
  /// Null when the target has none. The component writes the pixels only during Render.
  virtual PixelBuffer* Pixels() = 0;
  /// The part of the surface that the content is fitted into.
  virtual IntRect Bounds() = 0;
  /// The part that this Render is to draw. The host has already put the background there.
  virtual IntRect UpdateRect() = 0;

 protected:
  ~RenderTarget() = default;
};

/// What an animation target's cast by 'txtr' gives: an image that the component draws into during
/// Tick, in place of the render target. It lives as long as its element.
class TextureInterface {
 public:
  static constexpr FourCC kCast = "txtr"_cc;
  /// The state bit that is cleared before the texture is drawn into.
  static constexpr uint32_t kUnchangingFlag = 0x800;

  /// Null when the texture has none.
  virtual PixelBuffer* Pixels() = 0;
  virtual IntRect Bounds() = 0;
  virtual void SetTextureFlags(uint32_t mask, bool on) = 0;
  /// While true the whole texture is drawn again. The component sets it after drawing.
  virtual bool IsTextureDirty() = 0;
  virtual void SetTextureDirty(bool dirty) = 0;

 protected:
  ~TextureInterface() = default;
};

}  // namespace reelpane
