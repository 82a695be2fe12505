#pragma once

#include "framework/elements/parent_link.h"
#include "framework/elements/wrap_base.h"

namespace reelpane {

/// Gives a scene node to an element that has none, so that it can be the child of a time base.
///
/// The wrapper has its own count, parent link and children, and repeats every change of them on the inner
/// element. Reflection reaches that element as the part "ExternAnimator". The wrapper's last Release tears
/// it down.
class KVQTimeBaseZPXSceneElemWrap : public SceneElemWrapBase {
 public:
  explicit KVQTimeBaseZPXSceneElemWrap(ElementInterface& inner) : SceneElemWrapBase(inner) {}

  /// An id that the wrapper does not know is answered with the inner element's own face.
  IUnknown* FindInterface(const Guid& id);
  ClassBinding Reflect() override;
  bool Dispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) override {
    return ClassDispatch(out, selector, argument, flags);
  }

  int32_t IndexInParent() override { return link_.Index(); }
  ElementInterface* GetParent() override { return link_.Parent(); }
  bool SetParent(ElementInterface* parent) override;

  uint32_t ChildCount() override { return ZPXSceneElem::ChildCount(); }
  uint32_t SceneChildCount() override { return ChildCount(); }
  ElementInterface* ChildAt(uint32_t index) override;
  bool AddChild(ElementInterface* child, ElementInterface* parent) override;
  bool InsertChild(SceneNodeInterface* child, uint32_t index) override;
  bool InsertChildAt(SceneNodeInterface* child, uint32_t index) override;
  bool RemoveChild(ElementInterface* child) override;
  bool RemoveChildAt(uint32_t index) override;

  void Shutdown() override { Teardown(); }
  void ReleaseContent() override { Teardown(); }
  void Teardown() override;

 private:
  bool AddToInner(SceneNodeInterface* child);

  ParentLink link_;
};

/// Removes `child` from `parent` wherever it stands; false when it stands nowhere.
bool RemoveEveryOccurrence(ElementInterface& parent, ElementInterface* child);

}  // namespace reelpane
