#pragma once

namespace reelpane {

/// Hears the name of a limit that content ran into.
using LimitListener = void (*)(const char* limit);

/// Sets who hears of exceeded limits, or nobody, and forgets which were reported.
void SetLimitListener(LimitListener listener);

/// Says that something was dropped for exceeding `limit`, a literal such as "script call depth".
/// Each limit is passed on once, however often content runs into it.
void ReportLimit(const char* limit);

/// Lets every limit be reported again; called when new content begins to load.
void ForgetReportedLimits();

}  // namespace reelpane
