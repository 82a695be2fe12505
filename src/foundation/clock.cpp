#include "foundation/clock.h"

#include "platform/time.h"

namespace reelpane {

double Clock::NowSeconds() { return static_cast<double>(Time::PerformanceCounter()) * SecondsPerTick(); }

double Clock::SecondsPerTick() { return 1.0 / Time::kPerformanceFrequency; }

}  // namespace reelpane
