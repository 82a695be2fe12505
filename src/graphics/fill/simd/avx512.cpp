// The fast pipeline on 512-bit vectors: bands of four rows.

#ifdef __x86_64__

#include "graphics/fill/simd/target.h"

REELPANE_BEGIN_TARGET("avx512f,avx512bw,avx512dq,avx512vbmi")
#define REELPANE_VECTOR_BYTES 64
#include "graphics/fill/simd/tile_painter.h"

namespace reelpane {
namespace {

template <typename Vector>
__m512i Raw(Vector vector) {
  return reinterpret_cast<__m512i>(vector);
}

template <typename Vector>
Vector From(__m512i raw) {
  return reinterpret_cast<Vector>(raw);
}

// One bit for each lane that is not zero, whichever of its bits are set.
__mmask16 NotZero(Ints value) { return _mm512_test_epi32_mask(Raw(value), Raw(value)); }

LaneBits LessBits(Ints a, Ints b) { return _mm512_cmplt_epi32_mask(Raw(a), Raw(b)); }
Ints Round(Floats value) { return From<Ints>(_mm512_cvtps_epi32(value)); }
Floats Sqrt(Floats value) { return _mm512_sqrt_ps(value); }
Words MultiplyHigh(Words a, Words b) { return From<Words>(_mm512_mulhi_epu16(Raw(a), Raw(b))); }
Bytes AddSaturating(Bytes a, Bytes b) { return From<Bytes>(_mm512_adds_epu8(Raw(a), Raw(b))); }
// Works within each 16 bytes, one row of a band, and gives 0 for an index whose top bit is set.
// SpanCoverage needs both.
Bytes Pick(Bytes bytes, Bytes indices) { return From<Bytes>(_mm512_shuffle_epi8(Raw(bytes), Raw(indices))); }
Ints Permute(Ints lanes, Ints indices) {
  // This intrinsic takes the indices first, the reverse of its AVX2 counterpart.
  return From<Ints>(_mm512_permutexvar_epi32(Raw(indices), Raw(lanes)));
}
template <int kBytes>
Bytes ShiftDown(Bytes bytes) {
  return From<Bytes>(_mm512_bsrli_epi128(Raw(bytes), kBytes));
}
int32_t LeastLane(Ints value) { return _mm512_reduce_min_epi32(Raw(value)); }

// One permutation reaches 128 entries and ignores the top bit of an index, which is its sign and
// so chooses the half. Index 200 reads as -56 and takes entry 72 of the upper half.
Bytes LookUp(ByteTable table, Bytes indices) {
  const auto half = [&](const uint8_t* entries) {
    return From<Bytes>(_mm512_permutex2var_epi8(Raw(Load(entries)), Raw(indices), Raw(Load(entries + 64))));
  };
  return indices < 0 ? half(table.entries + 128) : half(table.entries);
}

/// Halves the table by one bit of the index at a time, down to what one permutation reaches.
template <int kEntries>
Ints LookUpAmong(const uint32_t* table, Ints indices) {
  constexpr int kHalf = kEntries / 2;
  if constexpr (kHalf == kLanes) {
    // Only the low five bits of an index count here, so indices need no reducing on the way down.
    // Index 200 goes through the halves that start at 128 and 192, and takes entry 8 of the last
    // 32.
    return From<Ints>(_mm512_permutex2var_epi32(Raw(Load(table)), Raw(indices), Raw(Load(table + kHalf))));
  } else {
    const __mmask16 upper = _mm512_test_epi32_mask(Raw(indices), Raw(Splat(kHalf)));
    return From<Ints>(_mm512_mask_blend_epi32(upper, Raw(LookUpAmong<kHalf>(table, indices)),
                                              Raw(LookUpAmong<kHalf>(table + kHalf, indices))));
  }
}

/// Neighbouring pixels of a gradient mostly lie close together in its ramp.
Ints LookUp(const uint32_t* table, Ints indices) {
  constexpr int32_t kWindow = 64;
  // A first index of 100 gives 76, rounded down to 64, so the window holds entries 64 to 127. The
  // clamp keeps it within the ramp's 256 entries.
  const int32_t first = std::clamp((indices[0] - kWindow / 2 + kLanes / 2) & -kLanes, 0, 256 - kWindow);
  const Ints near = indices - first;
  // The mask catches negative offsets as well as those from 64 up. One such lane sends the whole
  // vector through eight permutations instead of two.
  return NotZero(near & -kWindow) ? LookUpAmong<256>(table, indices)
                                  : LookUpAmong<kWindow>(table + first, near);
}

[[maybe_unused]] Ints LookUpEachEntry(const uint32_t* table, Ints indices) { return LookUp(table, indices); }

void StoreLookUp(void* address, const uint32_t* table, Ints indices) {
  Store(address, LookUp(table, indices));
}

void StoreLookUp(void* address, const uint16_t* table, Ints indices) {
  auto* const entries = static_cast<uint16_t*>(address);
  for (int lane = 0; lane < kLanes; ++lane) entries[lane] = table[indices[lane]];
}

Ints Gather(const uint8_t* base, Ints offsets) {
  return From<Ints>(_mm512_i32gather_epi32(Raw(offsets), base, 1));
}

IntsPair GatherPairs(const uint8_t* base, Ints offsets) {
  // Eight bytes are read at each offset, and Unzip then parts the first words from the second.
  return Unzip(From<Ints>(_mm512_i32gather_epi64(_mm512_castsi512_si256(Raw(offsets)), base, 1)),
               From<Ints>(_mm512_i32gather_epi64(_mm512_extracti64x4_epi64(Raw(offsets), 1), base, 1)));
}

Ints LoadWhere(const void* address, Ints where) {
  // Lanes left out become 0 and their memory is not touched, so MakeSlopes can ask for lanes
  // beyond the last edge.
  return From<Ints>(_mm512_maskz_loadu_epi32(NotZero(where), address));
}
void StoreWhere(void* address, Ints value, Ints where) {
  _mm512_mask_storeu_epi32(address, NotZero(where), Raw(value));
}

}  // namespace
}  // namespace reelpane

REELPANE_END_TARGET

bool reelpane::FillTilesAvx512(const TileJob& job) { return FillTiles(job); }

#endif
