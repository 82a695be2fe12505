#include "host/services/compositing.h"

namespace reelpane::host {

void Compositor::DrawImage(PixelBuffer& destination, const PixelBuffer& source, const IntRect& area) {
  const IntRect to = area.Intersection(clip_);
  const IntRect from = {to.left - area.left, to.top - area.top, to.right - area.left, to.bottom - area.top};
  if (!to.IsEmpty()) blitter_.Blit(destination, &to, source, &from, false, sourceAlpha_);
}

}  // namespace reelpane::host
