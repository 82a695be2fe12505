#pragma once

// The command and page-script interfaces are declared for embedders.
#include "framework/com/query.h"
#include "reelpane.h"

namespace reelpane {

/// The callback that `object` holds; null when it has none or is null itself.
inline RefPtr<IKvqCallbackInterface> QueryKvqCallbackInterface(ScriptObjectInterface* object) {
  return Query<IKvqCallbackInterface>(object ? object->FindObject(IKvqCallbackInterface::kName) : nullptr);
}

}  // namespace reelpane
