#pragma once

#include "graphics/fill/simd/target.h"

// The including file has chosen an instruction set and defined REELPANE_VECTOR_BYTES. Everything here and
// in the stages is private to that file.

namespace reelpane {
namespace {

/// The 32-bit lanes of a vector.
constexpr int kLanes = REELPANE_VECTOR_BYTES / 4;

using Floats = float __attribute__((vector_size(REELPANE_VECTOR_BYTES)));
using Ints = int32_t __attribute__((vector_size(REELPANE_VECTOR_BYTES)));
using Uints = uint32_t __attribute__((vector_size(REELPANE_VECTOR_BYTES)));
using Words = uint16_t __attribute__((vector_size(REELPANE_VECTOR_BYTES)));
using Bytes = int8_t __attribute__((vector_size(REELPANE_VECTOR_BYTES)));
using UnsignedBytes = uint8_t __attribute__((vector_size(REELPANE_VECTOR_BYTES)));

/// One bit for each lane.
using LaneBits = uint32_t;
constexpr LaneBits kAllLanes = (1u << kLanes) - 1;

struct IntsPair {
  Ints first;
  Ints second;
};

// What each instruction set supplies.

inline LaneBits LessBits(Ints a, Ints b);
/// To the nearest, halves to even. A lane out of range gives any value.
inline Ints Round(Floats value);
inline Floats Sqrt(Floats value);
/// The high half of each product.
inline Words MultiplyHigh(Words a, Words b);
inline Bytes AddSaturating(Bytes a, Bytes b);  ///< As unsigned bytes.
/// Each byte picks one of the 16 in its part of `bytes`, or 0 when it is negative.
inline Bytes Pick(Bytes bytes, Bytes indices);
inline Ints Permute(Ints lanes, Ints indices);
/// Each byte takes the one `kBytes` after it in its part of 16, or 0 past the end of the part.
template <int kBytes>
inline Bytes ShiftDown(Bytes bytes);
/// A table of 256 bytes, with its ContrastTable::Steps.
struct ByteTable {
  const uint8_t* entries;
  const uint8_t* steps;
};

/// Both tables have 256 entries.
inline Bytes LookUp(ByteTable table, Bytes indices);
inline Ints LookUp(const uint32_t* table, Ints indices);
/// As LookUp, reading the table an entry at a time.
inline Ints LookUpEachEntry(const uint32_t* table, Ints indices);
/// Stores what LookUp gives at an address, or with 16-bit entries, in 16-bit halves of lanes.
inline void StoreLookUp(void* address, const uint32_t* table, Ints indices);
inline void StoreLookUp(void* address, const uint16_t* table, Ints indices);
/// Whether a table is read faster an entry at a time than gathered: gathers of 256-bit vectors are slow on
/// some processors, and 512-bit vectors take their entries by permutation.
constexpr bool kReadsTablesByEntry = kLanes == 8;
/// The word at each byte offset, and that word with the one after it.
inline Ints Gather(const uint8_t* base, Ints offsets);
inline IntsPair GatherPairs(const uint8_t* base, Ints offsets);
/// Lanes where `where` is 0 touch no memory, and load as 0.
inline Ints LoadWhere(const void* address, Ints where);
inline void StoreWhere(void* address, Ints value, Ints where);
inline int32_t LeastLane(Ints value);

// What follows from those.

template <typename To, typename From>
inline To As(From vector) {
  return reinterpret_cast<To>(vector);
}

inline Ints Splat(int32_t value) { return Ints{} + value; }

template <typename Vector>
inline Vector Min(Vector a, Vector b) {
  return a < b ? a : b;
}

template <typename Vector>
inline Vector Max(Vector a, Vector b) {
  return a > b ? a : b;
}

inline Ints Clamp(Ints value, int32_t low, int32_t high) { return Min(Max(value, Splat(low)), Splat(high)); }
inline Floats ToFloats(Ints value) { return __builtin_convertvector(value, Floats); }

/// `start` plus `step` times `count`, wrapping around.
inline Ints Step(uint32_t start, uint32_t step, Ints count) {
  return As<Ints>(start + step * As<Uints>(count));
}

inline Ints Load(const void* address) {
  Ints value;
  std::memcpy(&value, address, sizeof value);
  return value;
}

inline void Store(void* address, Ints value) { std::memcpy(address, &value, sizeof value); }

using LaneSequence = std::make_integer_sequence<int32_t, kLanes>;

template <int32_t... kLane>
constexpr Ints NumberLanes(std::integer_sequence<int32_t, kLane...>) {
  return Ints{kLane...};
}

/// 0, 1, 2 and so on.
constexpr Ints kLaneNumbers = NumberLanes(LaneSequence());

/// The even lanes of two vectors, and the odd ones.
template <int32_t... kLane>
inline IntsPair Unzip(Ints a, Ints b, std::integer_sequence<int32_t, kLane...>) {
  return {__builtin_shufflevector(a, b, (2 * kLane)...), __builtin_shufflevector(a, b, (2 * kLane + 1)...)};
}

inline IntsPair Unzip(Ints a, Ints b) { return Unzip(a, b, LaneSequence()); }

/// BlendPixel for each lane, whose weight is in both of its halves.
inline Ints BlendPixels(Ints from, Ints to, Words weight) {
  const Words even = ((As<Words>(to) & 0xFF) - (As<Words>(from) & 0xFF)) * weight;
  const Words odd = ((As<Words>(to) >> 8) - (As<Words>(from) >> 8)) * weight;
  return As<Ints>(As<UnsignedBytes>(from) + As<UnsignedBytes>(even >> 8 | (odd & 0xFF00)));
}

/// Copies the low half of each lane, whose high half is 0, into both halves.
inline Words InBothHalves(Ints value) { return As<Words>(value | value << 16); }

}  // namespace
}  // namespace reelpane
