#include "player/core/char_object.h"

#include "foundation/limit_report.h"
#include "player/core/limits.h"
#include "player/doc/doc.h"

namespace reelpane {

void CharObject::SetName(std::string_view name) {
  if (name.size() > kMaxNameLength) ReportLimit("name length");
  name_ = name.substr(0, kMaxNameLength);
}

Doc* CharObject::GetOwningDoc() const { return owningDoc_.Get(); }

void CharObject::SetOwningDoc(Doc* doc) { owningDoc_ = doc; }

}  // namespace reelpane
