/*
 * Runs the CPUID query on first use and answers later calls from the stored result; the class is
 * worked out from the family and model in the signature.
 */
#include "platform/cpu_features.h"

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace reelpane {
namespace {

constexpr uint32_t kMmxBit = 1 << 23;

struct Identity {
  bool known = false;
  uint32_t signature = 0;
  uint32_t featureBits = 0;
};

const Identity& GetIdentity() {
  static const Identity identity = [] {
    Identity found;
#if defined(__x86_64__)
    uint32_t unused = 0;
    // A failed query leaves the zeros in place, so no feature is reported.
    found.known = __get_cpuid(1, &found.signature, &unused, &unused, &found.featureBits);
#endif
    return found;
  }();
  return identity;
}

}  // namespace

bool CpuFeatures::HasCpuid() { return GetIdentity().known; }
uint32_t CpuFeatures::Signature() { return GetIdentity().signature; }
uint32_t CpuFeatures::FeatureBits() { return GetIdentity().featureBits; }
bool CpuFeatures::HasMmx() { return FeatureBits() & kMmxBit; }

// 0x673 has family 6 and model 7, so it is class 3; 0x633 is class 2. The extended family and
// model bits are ignored.
int CpuFeatures::ClassOf(uint32_t signature) {
  const uint32_t family = signature >> 8 & 0xF;
  const uint32_t model = signature >> 4 & 0xF;
  if (family == 6 && (model == 7 || model == 8)) return 3;
  if ((family == 6 || family == 7) && model == 3) return 2;
  return family >= 5 ? 1 : 0;
}

bool CpuFeatures::IsClass(int n) {
  const int own = ClassOf(Signature());
  return n == 0 ? own != 0 : own == n;
}

}  // namespace reelpane
