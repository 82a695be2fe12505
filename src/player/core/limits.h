#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/limits.h"
#include "graphics/limits.h"

// What content may ask of the player. Limits count work or size, never time.

namespace reelpane {

// Work for each call from the host; see WorkBudget.

/// One unit is about the cost of one script action.
inline constexpr int64_t kWorkPerHostCall = 100'000'000 / kWorkDivisor;
/// Steps of all walks through the display tree.
inline constexpr int64_t kVisitsPerHostCall = 5'000'000 / kWorkDivisor;
/// What drawing an instance counts as, in those steps.
inline constexpr int64_t kVisitsPerDrawing = 4;
/// Children that a walk can pass over for the price of one step.
inline constexpr int64_t kChildrenSkippedPerVisit = 2;
/// Work on all that arrives, in which a sprite counts once for each placement. The clips that scripts make
/// are charged as actions too.
inline constexpr int64_t kLoadingPerHostCall = 300'000'000 / kWorkDivisor;
/// How many jumps between frames one call follows: so many for each that it finds queued, and so many
/// more. The rest stay queued.
inline constexpr size_t kJumpsPerQueuedJump = 8;
inline constexpr size_t kSpareJumps = 1'000 / kWorkDivisor;
/// What may wait for the end of a frame.
inline constexpr size_t kMaxQueuedJumps = 100'000 / kWorkDivisor;
inline constexpr size_t kMaxQueuedLoads = 1'000;
inline constexpr size_t kMaxQueuedUrlLength = 16'384;
/// What scripts are charged for searching and for rearranging the children of a clip.
inline constexpr int64_t kWorkPerChildSearched = 4;
/// Comparing names costs a unit for so many of their bytes.
inline constexpr int64_t kNameBytesPerWorkUnit = 8;
inline constexpr int64_t kChildrenShiftedPerWorkUnit = 32;

// Work over many calls; see WorkReserve.

/// What a unit of each budget can cost at worst, in the units of paint work.
inline constexpr int64_t kCostOfAction = 16;
inline constexpr int64_t kCostOfVisit = 250;
inline constexpr int64_t kCostOfLoading = 10;
/// Some four seconds.
inline constexpr int64_t kWorkReserve = 4'000'000'000 / kWorkDivisor;
/// A frame is two calls, so content can keep up some 15 million actions in each, or their like.
inline constexpr int64_t kReserveRefill = kWorkReserve / 32;

// The display tree.

/// Instances on the way from the top of the tree to a leaf. A sprite or a button takes two of them.
inline constexpr int kMaxTreeDepth = 300;
/// Steps of walks that are open at once; a script in the middle of one walk can start another.
inline constexpr int kMaxWalkDepth = 3 * kMaxTreeDepth;
/// Display instances alive at once. A sprite takes one for its definition, and each placement of it two and
/// one for each thing in it.
inline constexpr int kMaxInstances = 300'000;
/// Bytes in the name of a character or an instance.
inline constexpr size_t kMaxNameLength = 1'024;

// Loading a movie.

/// Bytes of one movie, after inflating.
inline constexpr size_t kMaxMovieBytes = size_t{64} << 20;
/// How much of kMaxHeapBytes may be in use when more is decoded, and when more is placed; see Allowance.
/// The steps let a movie that has run into the first still place what it has, and then draw it.
inline constexpr size_t kMaxHeapForDefinitions = (size_t{480} << 20) / kMemoryDivisor;
inline constexpr size_t kMaxHeapForPlacements = (size_t{544} << 20) / kMemoryDivisor;
inline constexpr int64_t kMaxBitmapPixels = int64_t{32} << 20;
inline constexpr int kMaxJpegScans = 100;
/// Sprites and buttons that are being instantiated one inside the other.
inline constexpr size_t kMaxDefinitionNesting = 128;
/// In the units of kLoadingPerHostCall. A tag also costs one for each of its bytes, and a bitmap one for each
/// pixel.
inline constexpr int64_t kWorkPerTag = 60;
inline constexpr int64_t kWorkPerCopy = 400;
/// What one of those units pays for: bytes that are read or inflated, bytes of memory that are filled with
/// definitions, and pixels in each scan of an ordinary JPEG image.
inline constexpr int64_t kBytesReadPerLoadingUnit = 2;
inline constexpr int64_t kBytesDefinedPerLoadingUnit = 4;
inline constexpr int64_t kPixelsScannedPerLoadingUnit = 2;
/// What an Allowance is charged for a character's bookkeeping, and for a name, a label or an action record.
inline constexpr size_t kBytesPerDefinition = 256;
inline constexpr size_t kBytesPerTimelineEntry = 96;

// Scripts.

/// Calls under way at once. A list of actions that is run from within another counts as several.
inline constexpr int kMaxCallDepth = 1'280;
inline constexpr int kCallDepthOfNestedRun = 40;
/// Functions defined within functions, With blocks within With blocks, and arrays printed within arrays.
inline constexpr int kMaxScriptNesting = 64;
/// Targets that SetTarget remembers; the oldest is forgotten.
inline constexpr size_t kMaxSavedTargets = 64;
/// Values on the stack of one movie.
inline constexpr size_t kMaxStackSize = size_t{1} << 20;
inline constexpr size_t kMaxStringLength = size_t{16} << 20;
inline constexpr size_t kMaxArrayLength = size_t{4} << 20;
/// Bytes in all strings, objects, stacks and decoded actions.
inline constexpr size_t kMaxScriptMemory = (size_t{256} << 20) / kMemoryDivisor;
/// How much of kMaxHeapBytes may be in use when scripts take more.
inline constexpr size_t kMaxHeapForScripts = (size_t{592} << 20) / kMemoryDivisor;

/// What scripts are charged, in actions, for work that costs far more than one.
inline constexpr int64_t kWorkPerAllocation = 2;
inline constexpr int64_t kWorkPerCall = 2;
inline constexpr int64_t kWorkPerNumberText = 8;
inline constexpr int64_t kWorkPerDateOperation = 100;
inline constexpr int64_t kWorkPerClipOperation = 16;
inline constexpr int64_t kWorkPerNewClip = 1'000;
inline constexpr int64_t kWorkPerHitTest = 1'000;
inline constexpr int64_t kWorkPerHostMessage = 500;
inline constexpr int64_t kWorkPerLoad = 100'000;

// Downloads that content starts.

/// Movies that scripts have loaded and that are still shown.
inline constexpr int kMaxLoadedMovies = 500;
/// Bytes of one variables file or image.
inline constexpr size_t kMaxDownloadBytes = size_t{64} << 20;

// Drawing; the render device has limits of its own.

/// Memory for the surfaces of masks that lie inside one another. What a further mask covers is not drawn.
inline constexpr int64_t kMaxClipLayerBytes = int64_t{256} << 20;
/// Masks inside one another, however small the target.
inline constexpr size_t kMaxClipLayers = 256;

}  // namespace reelpane
