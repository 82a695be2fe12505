#include "framework/elements/parent_link.h"

namespace reelpane {

bool ParentLink::LinkParent(ElementInterface& element, ElementInterface* parent, bool keepAlive) {
  RefPtr<ElementInterface> newParent = parent;
  int32_t index = kNoIndex;
  if (parent) {
    RepoInterface* repo = RepoOf(parent);
    if (repo) index = repo->AddElement(&element);
    if (index == kNoIndex) return false;
    element.AddRef();
  }
  if (parent_ && element.GetRefCount() == 1) {
    if (keepAlive) {
      LeaveParent(element);
    } else {
      element.Release();  // Destroys the element, and this link with it.
    }
    return true;
  }
  // The old parent may hold the only other reference, so the old link's own goes last of all.
  const auto oldLink = RefPtr<ElementInterface>::Adopt(parent_ ? &element : nullptr);
  if (oldLink) LeaveParent(element);
  index_ = index;
  parent_ = std::move(newParent);
  return true;
}

void ParentLink::Drop(ElementInterface& element) {
  if (!parent_) return;
  LeaveParent(element);
  index_ = kNoIndex;
}

void ParentLink::LeaveParent(ElementInterface& element) {
  if (RepoInterface* repo = RepoOf(parent_.Get())) repo->RemoveElement(&element);
  parent_.Release();
}

}  // namespace reelpane
