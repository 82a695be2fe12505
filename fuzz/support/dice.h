/*
 * Draws numbers and list members from one engine, so each draw depends on how many came before it.
 */
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <random>

namespace reelpane::fuzz {

/// Choices that follow from a seed.
class Dice {
 public:
  explicit Dice(unsigned seed) : engine_(seed) {}

  // The count must not be 0, so Pick needs a range that is not empty.
  size_t Below(size_t count) { return engine_() % count; }
  bool OneIn(size_t count) { return Below(count) == 0; }

  template <typename Range>
  auto Pick(const Range& range) {
    return std::begin(range)[Below(std::size(range))];
  }
  template <typename T>
  T Pick(std::initializer_list<T> list) {
    return list.begin()[Below(list.size())];
  }

 private:
  std::mt19937 engine_;
};

}  // namespace reelpane::fuzz
