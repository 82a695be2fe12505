#pragma once

// EventInterface, EventTargetInterface and EventTargetContainerInterface are declared for embedders.
#include "framework/com/query.h"
#include "reelpane.h"

namespace reelpane {

inline RefPtr<EventTargetInterface> QueryEventTarget(IUnknown* object) {
  return Query<EventTargetInterface>(object);
}

}  // namespace reelpane
