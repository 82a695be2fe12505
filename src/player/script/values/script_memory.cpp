#include "player/script/values/script_memory.h"

#include "foundation/limit_report.h"

namespace reelpane {

bool ScriptMemory::Refuse() {
  ReportLimit("script memory");
  return false;
}

}  // namespace reelpane
