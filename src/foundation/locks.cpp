#include "foundation/locks.h"

#include <algorithm>

namespace reelpane {

void RWLock::LockShared() {
  const std::thread::id self = std::this_thread::get_id();
  std::unique_lock lock(mutex_);
  if (ownerThread_ != self && std::ranges::find(readers_, self) == readers_.end()) {
    changed_.wait(lock, [&] { return exclusiveCount_ == 0; });
  }
  readers_.push_back(self);
}

void RWLock::UnlockShared() {
  std::scoped_lock lock(mutex_);
  const auto entry = std::ranges::find(readers_, std::this_thread::get_id());
  if (entry == readers_.end()) return;
  readers_.erase(entry);
  if (readers_.empty() && exclusiveCount_ > 0) changed_.notify_all();
}

void RWLock::LockExclusive() {
  const std::thread::id self = std::this_thread::get_id();
  std::unique_lock lock(mutex_);
  if (ownerThread_ == self) {
    ++exclusiveCount_;
    return;
  }
  changed_.wait(lock, [&] { return exclusiveCount_ == 0; });
  ownerThread_ = self;
  exclusiveCount_ = 1;
  changed_.wait(lock, [&] { return readers_.empty(); });
}

void RWLock::UnlockExclusive() {
  std::scoped_lock lock(mutex_);
  if (--exclusiveCount_ > 0) return;
  ownerThread_ = {};
  changed_.notify_all();
}

}  // namespace reelpane
