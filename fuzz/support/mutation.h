#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

/// libFuzzer's own mutations of plain bytes. Answers the new size.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace reelpane::fuzz {

/// Puts `mutant` in place of the input and answers its size. One that does not fit gives way to a plain
/// mutation.
template <typename Bytes>
size_t Adopt(const Bytes& mutant, uint8_t* data, size_t size, size_t maxSize) {
  if (mutant.empty() || mutant.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::ranges::copy(mutant, data);
  return mutant.size();
}

}  // namespace reelpane::fuzz
