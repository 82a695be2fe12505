#include "foundation/math_tables.h"

#include <bit>
#include <cmath>

namespace reelpane {
namespace {

constexpr uint32_t kMantissaMask = 0x7FE000;

/// `mantissaOfOne` stands for a result of exactly 1.
MathTables::Table Build(double (*function)(double), uint32_t mantissaOfOne) {
  MathTables::Table table;
  for (uint32_t i = 0; i < table.size(); ++i) {
    const auto argument = std::bit_cast<float>(std::bit_cast<uint32_t>(0.5f) | i << 14);
    const auto result = static_cast<float>(function(argument));
    table[i] = result == 1 ? mantissaOfOne : std::bit_cast<uint32_t>(result) & kMantissaMask;
  }
  return table;
}

}  // namespace

const MathTables::Table& MathTables::InitSqrt() {
  static const Table table = Build([](double x) { return std::sqrt(x); }, 0);
  return table;
}

const MathTables::Table& MathTables::InitRSqrt() {
  // Users compute the exponent of the numbers just below 1, so 1 itself becomes the largest of those.
  static const Table table = Build([](double x) { return 1 / std::sqrt(x); }, kMantissaMask);
  return table;
}

}  // namespace reelpane
