#pragma once

#include <cstddef>
#include <cstdint>

// What content may ask of the player. Limits count work or size, never time.

namespace reelpane {

// Work for each call from the host; see WorkBudget.

/// One unit is about the cost of one script action.
inline constexpr int64_t kWorkPerHostCall = 100'000'000;
/// What one pass of the timeline is charged for each instance that it visits.
inline constexpr int64_t kWorkPerInstanceVisit = 8;
/// Jumps between frames that one call follows; the rest stay queued.
inline constexpr int kMaxJumpsPerCall = 1'000;
/// Jumps, removals and loads that may wait in each of a document's queues.
inline constexpr size_t kMaxQueuedRequests = 100'000;

// The display tree.

/// Instances on the way from the top of the tree to a leaf. A sprite or a button takes two of them.
inline constexpr int kMaxTreeDepth = 300;
/// Display instances alive at once.
inline constexpr int kMaxInstances = 200'000;
/// Bytes in the name of a character or an instance.
inline constexpr size_t kMaxNameLength = 1'024;

}  // namespace reelpane
