#pragma once

// ElementInterface and the types of its operations are declared for embedders.
#include "framework/com/query.h"
#include "reelpane.h"

namespace reelpane {

inline RefPtr<ElementInterface> QueryElement(IUnknown* object) { return Query<ElementInterface>(object); }

/// Null when `parent` is null or takes no links.
inline RepoInterface* RepoOf(ElementInterface* parent) {
  return parent ? static_cast<RepoInterface*>(parent->CastByCode(RepoInterface::kCast)) : nullptr;
}

}  // namespace reelpane
