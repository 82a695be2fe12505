/*
 * Answers the host's questions about time and moves the player along with them; after Detach the
 * times are still answered.
 */
#include "component/time_base_object.h"

#include "component/view.h"

namespace reelpane {

float TimeBaseObject::StartTime() {
  if (Doc* player = owner_ ? owner_->PlayerControl() : nullptr) {
    player->Reset();
    player->Rewind();
    player->InvalidateRect(kWholeArea);
  }
  return 0;
}

float TimeBaseObject::EndTime() {
  Doc* player = owner_ ? owner_->PlayerControl() : nullptr;
  if (!player) return 0;
  const double time = player->CurrentTime();
  player->SetTime(time);
  return static_cast<float>(time);
}

float TimeBaseObject::MapTime(float time, float delta) {
  // Time stops at 0: from time 1, a delta of 2 at rate -1 gives -1, which becomes 0, and the
  // player is rewound. At time 0 already, it is not rewound again.
  const float mapped = std::max(0.0f, time + delta * rate_);
  return mapped == 0 && time != 0 ? StartTime() : mapped;
}

}  // namespace reelpane
