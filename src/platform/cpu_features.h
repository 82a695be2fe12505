#pragma once

#include <cstdint>

namespace reelpane {

/// What the processor says of itself; all zero where it has no CPUID instruction.
struct CpuFeatures {
  static bool HasCpuid();
  static uint32_t Signature();
  static uint32_t FeatureBits();
  static bool HasMmx();

  /// The generation, 0 to 3, that a signature's family and model stand for.
  static int ClassOf(uint32_t signature);
  /// Whether this processor is of class `n`; for 0, whether it is of any class above 0.
  static bool IsClass(int n);
};

}  // namespace reelpane
