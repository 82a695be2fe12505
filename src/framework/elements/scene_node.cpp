/*
 * Keeps the two sides of each scene link in step: the parent's counted entry for a child and the
 * child's plain pointer back. Adding goes through Claim, which does the checks and enters the
 * parent in the child, before the child list changes. Removing goes through Disown first, while
 * the list still holds the child. The reflected lists at the end use the same paths for children,
 * but edit the parent list alone.
 */
#include "framework/elements/scene_node.h"

#include "framework/elements/reflected_properties.h"
#include "framework/host/debug_log.h"
#include "framework/reflection/reflected_class.h"

namespace reelpane {
namespace {

/// Calls the reflected `method` of `node`, and answers whether the call goes on beyond it.
bool CallAndGoOn(SceneNodeInterface& node, const char* method, std::span<const TypedRef> arguments) {
  // A byte, because to a host's method any byte but 0 is true.
  uint8_t goOn = 1;
  PointerType pointer(BuiltinType("boo_"_cc));
  FindMethodRef(GetObjectInfo(&node), method).Invoke(arguments).MoveTo({&goOn, &pointer});
  // The byte starts at 1, so a call that writes no answer lets the walk go on.
  return goOn != 0;
}

// Only the first match goes; a child that is listed twice keeps its other entry.
bool RemoveFirstChild(SceneNodeInterface& parent, SceneNodeInterface* child) {
  for (uint32_t i = 0; i < parent.ChildCount(); ++i) {
    if (parent.ChildNodeAt(i) == child) return parent.RemoveChildAt(i);
  }
  return false;
}

}  // namespace

ClassBinding ZPXSceneElem::Reflect() {
  using namespace reflect;
  static const ClassInfoHolder kClass(this, "ZPXSceneElem",
                                      Relation("SceneParents", &ZPXSceneElem::parentList_),
                                      Relation("SceneChilds", &ZPXSceneElem::childList_));
  return kClass.Bind(this);
}

// The children point back here without a reference, so a child that outlives this node must lose
// its entry first.
ZPXSceneElem::~ZPXSceneElem() { TruncateChildren(0); }

SceneNodeInterface* ZPXSceneElem::ChildNodeAt(uint32_t index) {
  return children_.IsValidIndex(index) ? children_[index].Get() : nullptr;
}

SceneNodeInterface* ZPXSceneElem::ParentAt(uint32_t index) {
  return parents_.IsValidIndex(index) ? parents_[index] : nullptr;
}

// Climbs through all parents of `node`. With A above B above C, adding A to C compares C, B and
// then A, and refuses. A null candidate passes, which SetItems relies on for its null entries.
bool ZPXSceneElem::CheckNotAncestor(SceneNodeInterface* node, SceneNodeInterface* candidate) {
  if (!node) return true;
  if (node == candidate) {
    LogToHost(kSceneCategory, LogKind::kError, {"You attempt to add an element child of itself"});
    return false;
  }
  for (uint32_t i = 0; i < node->ParentCount(); ++i) {
    if (!CheckNotAncestor(node->ParentAt(i), candidate)) return false;
  }
  return true;
}

bool ZPXSceneElem::Claim(SceneNodeInterface* child, uint32_t index) {
  // The order matters: room is reserved before the child is told of its parent, so that a failed
  // allocation leaves no parent entry without a child entry. Passing the child's own parent count
  // as the index appends.
  return child && CheckNotAncestor(this, child) && index <= children_.size() &&
         children_.SetCapacity(children_.Count() + 1) && child->SetParentAt(this, child->ParentCount());
}

void ZPXSceneElem::Disown(SceneNodeInterface* child) {
  for (uint32_t i = 0; child && i < child->ParentCount(); ++i) {
    if (child->ParentAt(i) == this) {
      child->RemoveParentAt(i);
      return;
    }
  }
}

bool ZPXSceneElem::InsertChild(SceneNodeInterface* child, uint32_t index) {
  if (child && child == ChildNodeAt(index)) return true;
  if (!Claim(child, index)) return false;
  if (index == children_.size()) return children_.Append(child);
  // Claim has succeeded by now, so a refused child leaves the old one in place. The old child is
  // disowned before the assignment, which may drop its last reference.
  Disown(children_[index].Get());
  children_[index] = child;
  return true;
}

bool ZPXSceneElem::InsertChildAt(SceneNodeInterface* child, uint32_t index) {
  return Claim(child, index) && children_.InsertAt(static_cast<int32_t>(index), child);
}

bool ZPXSceneElem::RemoveChildAt(uint32_t index) {
  if (!children_.IsValidIndex(index)) return false;
  // Must come before RemoveAt, which may release the last reference to the child.
  Disown(children_[index].Get());
  return children_.RemoveAt(static_cast<int32_t>(index));
}

// Works from the end, so nothing has to shift. The qualified call keeps to this class's own
// removal, also when an override exists. A `count` at or above the size changes nothing.
void ZPXSceneElem::TruncateChildren(uint32_t count) {
  while (children_.size() > count) ZPXSceneElem::RemoveChildAt(children_.Count() - 1);
}

bool ZPXSceneElem::SetParentAt(SceneNodeInterface* parent, uint32_t index) {
  // With two parents, index 2 appends and index 3 is refused.
  if (!parents_.IsValidIndex(index)) return index == parents_.size() && parents_.Append(parent);
  parents_[index] = parent;
  return true;
}

bool ZPXSceneElem::RemoveParentAt(uint32_t index) {
  return parents_.IsValidIndex(index) && parents_.RemoveAt(static_cast<int32_t>(index));
}

bool ZPXSceneElem::DetachFromParents() {
  const NodeRef self = this;  // The last parent may be the last holder.
  while (const uint32_t count = ParentCount()) {
    if (SceneNodeInterface* parent = ParentAt(0)) RemoveFirstChild(*parent, this);
    // Removing the child from its parent normally takes the parent entry along through Disown.
    // When the count has not moved, as with a null parent or one that does not list this node, the
    // entry is dropped here, or the loop would not end.
    if (ParentCount() == count) RemoveParentAt(0);
  }
  return true;
}

void ZPXSceneElem::CallOnChildren(const char* method, std::span<const TypedRef> arguments) {
  // The count is taken once: children appended by a called method are not visited, and an index
  // that has become invalid yields null and is skipped.
  for (uint32_t i = 0, count = ChildCount(); i < count; ++i) {
    const NodeRef child = ChildNodeAt(i);
    if (child && CallAndGoOn(*child, method, arguments)) child->CallOnChildren(method, arguments);
  }
}

void ZPXSceneElem::CallOnParents(const char* method, std::span<const TypedRef> arguments) {
  for (uint32_t i = 0, count = ParentCount(); i < count; ++i) {
    const NodeRef parent = ParentAt(i);
    if (parent && CallAndGoOn(*parent, method, arguments)) parent->CallOnParents(method, arguments);
  }
}

uint32_t ZPXSceneElem::PropertyCount() { return ReflectedProperties(this).Count(); }
FourCC ZPXSceneElem::PropertyIdAt(uint32_t index) { return ReflectedProperties(this).IdAt(index); }
FourCC ZPXSceneElem::PropertyType(FourCC id) { return ReflectedProperties(this).Type(id); }
bool ZPXSceneElem::HasProperty(FourCC id, uint32_t) { return ReflectedProperties(this).Has(id); }
uint32_t ZPXSceneElem::PropertySize(FourCC id, uint32_t) { return ReflectedProperties(this).Size(id); }

bool ZPXSceneElem::PropertyFlags(FourCC id, uint8_t mask) {
  return ReflectedProperties(this).HasFlags(id, mask);
}

bool ZPXSceneElem::GetProperty(FourCC id, void* buffer, uint32_t size) {
  return ReflectedProperties(this).Get(id, buffer, size);
}

bool ZPXSceneElem::SetProperty(FourCC id, const void* buffer, uint32_t size) {
  return ReflectedProperties(this).Set(id, buffer, size);
}

// Truncating first lets the dropped children lose their parent entry. SetSize then matters for
// growth: from 2 to 5 it adds three null entries.
bool ZPXSceneElem::ChildList::SetCount(uint32_t count) {
  node_.TruncateChildren(count);
  return node_.children_.SetSize(count);
}

bool ZPXSceneElem::ChildList::GetItem(NodeRef& item, uint32_t index) {
  item = node_.ChildNodeAt(index);
  // A null entry inside the list still answers true; only an index past the end answers false.
  return index < Count();
}

bool ZPXSceneElem::ChildList::InsertItem(const NodeRef& item, uint32_t index) {
  return node_.InsertChildAt(item.Get(), index);
}

bool ZPXSceneElem::ChildList::ReplaceItem(const NodeRef& item, uint32_t index) {
  return node_.InsertChild(item.Get(), index);
}

bool ZPXSceneElem::ChildList::SetItems(std::span<const NodeRef> items) {
  // The copy keeps the nodes alive and readable if `items` lies in this node's own list, which is
  // emptied below. All checks and the copy come before that, so a refusal there leaves the old
  // children.
  DynArray<NodeRef> wanted;
  const auto isAllowed = [this](const NodeRef& item) { return CheckNotAncestor(&node_, item.Get()); };
  if (!std::ranges::all_of(items, isAllowed) || !wanted.CopyFrom(items)) return false;
  node_.TruncateChildren(0);
  return std::ranges::all_of(wanted, [this](const NodeRef& item) {
    return item ? node_.ZPXSceneElem::InsertChild(item.Get(), Count()) : node_.children_.Append(nullptr);
  });
}

bool ZPXSceneElem::ParentList::GetItem(NodeRef& item, uint32_t index) {
  item = node_.ParentAt(index);
  return index < Count();
}

bool ZPXSceneElem::ParentList::InsertItem(const NodeRef& item, uint32_t index) {
  return index <= Count() && node_.parents_.InsertAt(static_cast<int32_t>(index), item.Get());
}

bool ZPXSceneElem::ParentList::ReplaceItem(const NodeRef& item, uint32_t index) {
  return node_.SetParentAt(item.Get(), index);
}

// Replaces only this side: no parent's child list is touched, and no reference is kept. The new
// list is complete before it is moved in, so a failed SetSize keeps the old one.
bool ZPXSceneElem::ParentList::SetItems(std::span<const NodeRef> items) {
  DynArray<SceneNodeInterface*> parents;
  if (!parents.SetSize(std::ssize(items))) return false;
  std::ranges::transform(items, parents.begin(), &NodeRef::Get);
  node_.parents_ = std::move(parents);
  return true;
}

}  // namespace reelpane
