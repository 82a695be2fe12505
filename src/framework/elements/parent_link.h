#pragma once

#include "framework/host/element.h"

namespace reelpane {

/// An element's place in a parent's RepoInterface. While it lasts it holds both the parent and the element.
class ParentLink {
 public:
  ElementInterface* Parent() const { return parent_.Get(); }
  int32_t Index() const { return index_; }
  bool IsAttached() const { return parent_ && index_ != kNoIndex; }

  /// Moves `element`, which this link is part of, to `parent`; false, with nothing changed, when that
  /// refuses it. When null is given and the link was the element's last holder, the element is destroyed,
  /// or with `keepAlive` that reference passes to the caller.
  bool LinkParent(ElementInterface& element, ElementInterface* parent, bool keepAlive);

  /// Leaves the parent without releasing the element, which is already on its way out.
  void Drop(ElementInterface& element);

 private:
  static constexpr int32_t kNoIndex = -1;

  void LeaveParent(ElementInterface& element);

  RefPtr<ElementInterface> parent_;
  int32_t index_ = kNoIndex;
};

}  // namespace reelpane
