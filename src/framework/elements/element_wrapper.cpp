/*
 * Presents an inner element as a node of the scene tree and keeps the two in step: parent and
 * child changes are made on the wrapper first and repeated on the inner element if they succeed.
 * Interfaces that the wrapper does not implement itself are looked up in the inner objects.
 */
#include "framework/elements/element_wrapper.h"

#include "framework/reflection/reflected_class.h"

namespace reelpane {
namespace {

/// Unlinks everything below `node`, without tearing anything down.
void ClearSceneChildren(SceneNodeInterface& node) { TakeChildren(node, ClearSceneChildren); }

}  // namespace

// Goes through the whole list, since the same child may occur more than once, and backwards, since
// a removal moves the later children down. True when at least one was removed.
bool RemoveEveryOccurrence(ElementInterface& parent, ElementInterface* child) {
  bool removed = false;
  for (uint32_t i = parent.ChildCount(); i-- > 0;) {
    if (parent.ChildAt(i) == child) removed |= parent.RemoveChildAt(i);
  }
  return removed;
}

IUnknown* KVQTimeBaseZPXSceneElemWrap::FindInterface(const Guid& id) {
  if (ElementInterface::HasId(id)) return static_cast<ElementInterface*>(this);
  if (id == ObjectInterface::kId || SceneNodeInterface::HasId(id)) {
    return static_cast<SceneNodeInterface*>(this);
  }
  if (id == AnimatorCoreInterface::kId) {
    // Offered when the inner element has an animator core to forward to; otherwise the search ends
    // here with null.
    return innerCore_ ? static_cast<AnimatorCoreInterface*>(this) : nullptr;
  }
  // The wrapper's references lock this module, whichever module the inner element is from.
  if (id == ModuleObject::kId) return nullptr;
  // The wrapper's own faces were tried first, so that callers asking for an element or a scene
  // node get the wrapper and not the inner element behind it.
  IUnknown* face = QueryInterfaceNoRef(innerObject_.Get(), id);
  return face ? face : QueryInterfaceNoRef(inner_.Get(), id);
}

ClassBinding KVQTimeBaseZPXSceneElemWrap::Reflect() {
  using namespace reflect;
  static const ClassInfoHolder kClass(
      this, "KVQTimeBaseZPXSceneElemWrap",
      ReferencedPart("ExternAnimator", &KVQTimeBaseZPXSceneElemWrap::innerObject_), Base<ZPXSceneElem>());
  return kClass.Bind(this);
}

bool KVQTimeBaseZPXSceneElemWrap::SetParent(ElementInterface* parent) {
  const RefPtr<ElementInterface> self = this;  // The link may be the last holder.
  return link_.LinkParent(*this, parent, true) && inner_->SetParent(parent);
}

ElementInterface* KVQTimeBaseZPXSceneElemWrap::ChildAt(uint32_t index) {
  // Indexes count scene nodes; a node that is no element gives null.
  return QueryInterfaceNoRef<ElementInterface>(ChildNodeAt(index));
}

bool KVQTimeBaseZPXSceneElemWrap::AddChild(ElementInterface* child, ElementInterface* parent) {
  if (child == this || !AppendChild(Query<SceneNodeInterface>(child).Get())) return false;
  // Without an explicit parent the child gets the wrapper's own parent, not the wrapper. If there
  // is none either, the child's parent is left alone.
  if (!parent) parent = GetParent();
  if (parent) child->SetParent(parent);
  return true;
}

bool KVQTimeBaseZPXSceneElemWrap::InsertChild(SceneNodeInterface* child, uint32_t index) {
  return ZPXSceneElem::InsertChild(child, index) && AddToInner(child);
}

bool KVQTimeBaseZPXSceneElemWrap::InsertChildAt(SceneNodeInterface* child, uint32_t index) {
  return ZPXSceneElem::InsertChildAt(child, index) && AddToInner(child);
}

bool KVQTimeBaseZPXSceneElemWrap::AddToInner(SceneNodeInterface* child) {
  const RefPtr<ElementInterface> element = QueryElement(child);
  // A node that is no element has nothing to add to the inner element and counts as success.
  return !element || inner_->AddChild(element.Get(), nullptr);
}

bool KVQTimeBaseZPXSceneElemWrap::RemoveChild(ElementInterface* child) {
  return RemoveEveryOccurrence(*this, child);
}

bool KVQTimeBaseZPXSceneElemWrap::RemoveChildAt(uint32_t index) {
  return ZPXSceneElem::RemoveChildAt(index) && inner_->RemoveChildAt(index);
}

void KVQTimeBaseZPXSceneElemWrap::Teardown() {
  // The inner element is torn down while the scene links still stand; then the nodes below the
  // wrapper are unlinked, level by level.
  inner_->Teardown();
  ClearSceneChildren(*this);
}

}  // namespace reelpane
