// The fast pipeline on 256-bit vectors: bands of two rows.

#ifdef __x86_64__

#include <array>

#include "graphics/fill/simd/target.h"

REELPANE_BEGIN_TARGET("avx2")
#define REELPANE_VECTOR_BYTES 32
#include "graphics/fill/simd/tile_painter.h"

namespace reelpane {
namespace {

template <typename Vector>
__m256i Raw(Vector vector) {
  return reinterpret_cast<__m256i>(vector);
}

template <typename Vector>
Vector From(__m256i raw) {
  return reinterpret_cast<Vector>(raw);
}

LaneBits LessBits(Ints a, Ints b) { return _mm256_movemask_ps(As<Floats>(a < b)); }
Ints Round(Floats value) { return From<Ints>(_mm256_cvtps_epi32(value)); }
Floats Sqrt(Floats value) { return _mm256_sqrt_ps(value); }
Words MultiplyHigh(Words a, Words b) { return From<Words>(_mm256_mulhi_epu16(Raw(a), Raw(b))); }
Bytes AddSaturating(Bytes a, Bytes b) { return From<Bytes>(_mm256_adds_epu8(Raw(a), Raw(b))); }
/// As signed bytes.
Bytes SubtractSaturating(Bytes a, Bytes b) { return From<Bytes>(_mm256_subs_epi8(Raw(a), Raw(b))); }
Bytes Pick(Bytes bytes, Bytes indices) { return From<Bytes>(_mm256_shuffle_epi8(Raw(bytes), Raw(indices))); }
Ints Permute(Ints lanes, Ints indices) {
  return From<Ints>(_mm256_permutevar8x32_epi32(Raw(lanes), Raw(indices)));
}
template <int kBytes>
Bytes ShiftDown(Bytes bytes) {
  return From<Bytes>(_mm256_bsrli_epi128(Raw(bytes), kBytes));
}

int32_t LeastLane(Ints value) {
  value = Min(value, __builtin_shufflevector(value, value, 4, 5, 6, 7, 0, 1, 2, 3));
  value = Min(value, __builtin_shufflevector(value, value, 2, 3, 0, 1, 6, 7, 4, 5));
  return Min(value, __builtin_shufflevector(value, value, 1, 0, 3, 2, 5, 4, 7, 6))[0];
}

/// Adds up the steps of each half of the table, 16 entries at a time. An index is negative, and picks
/// nothing, in the other half from the start, and in its own half once the steps have passed it; saturation
/// keeps it so.
Bytes LookUp(ByteTable table, Bytes indices) {
  const auto steps = [&](int first) {
    return From<Bytes>(
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table.steps + first))));
  };
  const Bytes sixteen = Bytes{} + 16;
  Bytes lower = indices, upper = indices ^ static_cast<int8_t>(0x80);
  Bytes found = {};
  for (int first = 0; first < 128; first += 16) {
    found ^= Pick(steps(first), lower) ^ Pick(steps(128 + first), upper);
    lower = SubtractSaturating(lower, sixteen);
    upper = SubtractSaturating(upper, sixteen);
  }
  return found;
}

Ints Gather(const uint8_t* base, Ints offsets) {
  return From<Ints>(_mm256_i32gather_epi32(reinterpret_cast<const int*>(base), Raw(offsets), 1));
}

Ints LookUp(const uint32_t* table, Ints indices) {
  return Gather(reinterpret_cast<const uint8_t*>(table), indices * 4);
}

/// The lanes two at a time, the first of each pair in the low half.
std::array<uint64_t, kLanes / 2> LanePairs(Ints lanes) {
  const __m128i low = _mm256_castsi256_si128(Raw(lanes)), high = _mm256_extracti128_si256(Raw(lanes), 1);
  return {static_cast<uint64_t>(_mm_cvtsi128_si64(low)), static_cast<uint64_t>(_mm_extract_epi64(low, 1)),
          static_cast<uint64_t>(_mm_cvtsi128_si64(high)), static_cast<uint64_t>(_mm_extract_epi64(high, 1))};
}

/// Each entry is loaded into its lane on its own.
Ints LookUpEachEntry(const uint32_t* table, Ints indices) {
  const std::array<uint64_t, kLanes / 2> pairs = LanePairs(indices);
  const auto half = [&](uint64_t low, uint64_t high) {
    __m128i entries = _mm_cvtsi32_si128(static_cast<int>(table[static_cast<uint32_t>(low)]));
    entries = _mm_insert_epi32(entries, static_cast<int>(table[low >> 32]), 1);
    entries = _mm_insert_epi32(entries, static_cast<int>(table[static_cast<uint32_t>(high)]), 2);
    return _mm_insert_epi32(entries, static_cast<int>(table[high >> 32]), 3);
  };
  return From<Ints>(
      _mm256_inserti128_si256(_mm256_castsi128_si256(half(pairs[0], pairs[1])), half(pairs[2], pairs[3]), 1));
}

/// Each entry is loaded and stored on its own, which is quicker than a gather on some processors.
void StoreLookUp(void* address, const uint16_t* table, Ints indices) {
  auto* const entries = static_cast<uint16_t*>(address);
  const std::array<uint64_t, kLanes / 2> pairs = LanePairs(indices);
  for (int pair = 0; pair < kLanes / 2; ++pair) {
    std::memcpy(entries + 2 * pair, &table[static_cast<uint32_t>(pairs[pair])], sizeof(uint16_t));
    std::memcpy(entries + 2 * pair + 1, &table[pairs[pair] >> 32], sizeof(uint16_t));
  }
}

/// As above, but two neighbouring entries are stored together: the stores are what limits this.
void StoreLookUp(void* address, const uint32_t* table, Ints indices) {
  auto* const entries = static_cast<uint32_t*>(address);
  const std::array<uint64_t, kLanes / 2> pairs = LanePairs(indices);
  for (int pair = 0; pair < kLanes / 2; ++pair) {
    const uint64_t both = table[static_cast<uint32_t>(pairs[pair])] | uint64_t{table[pairs[pair] >> 32]}
                                                                          << 32;
    std::memcpy(entries + 2 * pair, &both, sizeof both);
  }
}

IntsPair GatherPairs(const uint8_t* base, Ints offsets) {
  const auto* pairs = reinterpret_cast<const long long*>(base);
  return Unzip(From<Ints>(_mm256_i32gather_epi64(pairs, _mm256_castsi256_si128(Raw(offsets)), 1)),
               From<Ints>(_mm256_i32gather_epi64(pairs, _mm256_extracti128_si256(Raw(offsets), 1), 1)));
}

Ints LoadWhere(const void* address, Ints where) {
  return From<Ints>(_mm256_maskload_epi32(static_cast<const int*>(address), Raw(where != 0)));
}

void StoreWhere(void* address, Ints value, Ints where) {
  _mm256_maskstore_epi32(static_cast<int*>(address), Raw(where != 0), Raw(value));
}

}  // namespace
}  // namespace reelpane

REELPANE_END_TARGET

bool reelpane::FillTilesAvx2(const TileJob& job) { return FillTiles(job); }

#endif
