/*
 * Gives key lists their memory and works out the values between two keys. Blocks whose size is a
 * power of two from 512 bytes to 64 KiB come from shared pools, and the others straight from Mem.
 * A pooled block is laid out with a Mem header too, so Free can read its size back and find the
 * same pool from that alone.
 */
#include "player/display/keyframe_track.h"

#include <bit>
#include <iterator>

#include "foundation/numeric.h"
#include "player/core/object_pool.h"

namespace reelpane {
namespace {

/// Blocks of 512 bytes to 64 KiB: a track doubles its room as it grows, and those of 32-byte keys, the
/// matrices, take these sizes. A smaller one is mostly soon outgrown, and a larger one spans pages itself.
constexpr int kLeastPooledShift = 9;
constexpr int kMostPooledShift = 16;
constexpr size_t kSlotAlignment = 16;

constexpr ObjectPool PoolOfShift(int shift) {
  return ObjectPool(Mem::kHeaderBytes + (size_t{1} << shift), kSlotAlignment);
}

// Sixteen keys of 32 bytes take 512 bytes, shift 9, and so the first pool; seventeen take 544,
// which is no power of two, and get null. Alloc and Free both choose by this answer, so it must
// depend on the size alone.
ObjectPool* PoolFor(size_t size) {
  static constinit ObjectPool pools[] = {PoolOfShift(9),  PoolOfShift(10), PoolOfShift(11), PoolOfShift(12),
                                         PoolOfShift(13), PoolOfShift(14), PoolOfShift(15), PoolOfShift(16)};
  static_assert(std::size(pools) == kMostPooledShift - kLeastPooledShift + 1);
  if (!std::has_single_bit(size)) return nullptr;
  const int shift = std::countr_zero(size);
  return shift >= kLeastPooledShift && shift <= kMostPooledShift ? &pools[shift - kLeastPooledShift]
                                                                 : nullptr;
}

}  // namespace

void* KeyBlocks::Alloc(size_t size) {
  ObjectPool* const pool = PoolFor(size);
  if (!pool) return Mem::Alloc(size);
  // Charged first, so that a refusal leaves the pool untouched.
  if (!Mem::Charge(size)) return nullptr;
  return Mem::Place(pool->Allocate(Mem::kHeaderBytes + size), size);
}

void KeyBlocks::Free(void* block) {
  if (!block) return;
  const size_t size = Mem::Size(block);
  ObjectPool* const pool = PoolFor(size);
  if (!pool) return Mem::Free(block);
  Mem::Refund(size);
  // The pool handed out the address of the header, not of the keys after it.
  pool->Free(static_cast<char*>(block) - Mem::kHeaderBytes, Mem::kHeaderBytes + size);
}

float BlendKeys(float from, float to, double fraction) {
  return static_cast<float>(from + (to - from) * fraction);
}

PlaneMatrix BlendKeys(const PlaneMatrix& from, const PlaneMatrix& to, double fraction) {
  PlaneMatrix blend = from;
  blend.tx = BlendKeys(from.tx, to.tx, fraction);
  blend.ty = BlendKeys(from.ty, to.ty, fraction);
  return blend;
}

ColorTransform BlendKeys(const ColorTransform& from, const ColorTransform& to, double fraction) {
  using Channel = ColorTransform::Channel;
  // Doubles keep the difference from overflowing, and the fraction is cut off: 255 to 0 at 0.25
  // gives 191.25, kept as 191.
  const auto term = [&](double start, double end) { return TruncToInt(start + (end - start) * fraction); };
  const auto channel = [&](Channel start, Channel end) {
    return Channel{term(start.multiplier, end.multiplier), term(start.addend, end.addend)};
  };
  return {channel(from.red, to.red), channel(from.green, to.green), channel(from.blue, to.blue),
          channel(from.alpha, to.alpha)};
}

/// A blend lies between its ends, so it fits as they do.
PackedColorTransform BlendKeys(const PackedColorTransform& from, const PackedColorTransform& to,
                               double fraction) {
  return PackedColorTransform::Of(BlendKeys(from.Expand(), to.Expand(), fraction));
}

}  // namespace reelpane
