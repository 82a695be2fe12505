/*
 * Names the limit that refused a step, while depth_ still counts that step.
 */
#include "player/core/tree_visit.h"

#include "foundation/limit_report.h"

namespace reelpane {

void TreeVisit::Report() { ReportLimit(depth_ > kMaxWalkDepth ? "display tree depth" : "timeline work"); }

}  // namespace reelpane
