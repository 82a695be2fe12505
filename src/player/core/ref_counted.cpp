#include "player/core/ref_counted.h"

namespace reelpane {

RefCounted::~RefCounted() {
  if (anchor_) anchor_->object = nullptr;
}

ObjectPool& RefCounted::Anchor::Pool() {
  static constinit ObjectPool pool(sizeof(Anchor), alignof(std::max_align_t));
  return pool;
}

void RefCounted::Anchor::Free() { delete this; }

RefCounted::Anchor* RefCounted::GetAnchor() {
  if (!anchor_) anchor_ = new Anchor{this};
  return anchor_.Get();
}

int32_t RefCounted::Destroy() {
  if (anchor_) anchor_->object = nullptr;
  count_ = INT32_MAX / 2;  // A reference taken and dropped by the destructor must not delete again.
  delete this;
  return 0;
}

}  // namespace reelpane
