#include "framework/elements/element_object.h"
#include "framework/elements/element_wrapper.h"
#include "framework/elements/property_buffer.h"
#include "framework/elements/time_base.h"
#include "framework/reflection/property_ref.h"

namespace reelpane {
namespace {

/// As the index of a new child: append it.
constexpr uint32_t kAfterLastChild = 0xFFFFFFFF;

void TearDownNode(SceneNodeInterface& node) {
  ReflectClearDynamic(&node);
  TakeChildren(node, [](SceneNodeInterface& child) {
    if (const auto element = QueryElement(&child)) {
      element->Teardown();
    } else {
      TearDownNode(child);
    }
  });
}

RefPtr<ElementInterface> ElementInBuffer(const void* buffer, uint32_t size) {
  return QueryElement(ReadBuffer<IUnknown*>(buffer, size).value_or(nullptr));
}

}  // namespace

bool KVQ_TimeBase::SetParent(ElementInterface* parent) {
  if (parent == GetParent()) return true;
  if (parent) {
    ForEachChild([&](ElementInterface& child) {
      if (!child.GetParent()) child.SetParent(parent);
    });
  }
  return ElementBase::SetParent(parent);
}

bool KVQ_TimeBase::AddChild(ElementInterface* child, ElementInterface* parent) {
  return InsertChildElement(child, parent, kAfterLastChild);
}

bool KVQ_TimeBase::InsertChildElement(ElementInterface* child, ElementInterface* parent, uint32_t index) {
  if (!child || child == this) return false;
  RefPtr<SceneNodeInterface> node = Query<SceneNodeInterface>(child);
  if (!node) node = MakeElement<KVQTimeBaseZPXSceneElemWrap>(*child);
  if (index == kAfterLastChild) index = node_.ChildCount();
  if (!node_.InsertChildAt(node.Get(), index)) return false;
  if (!parent) parent = GetParent();
  if (parent) child->SetParent(parent);
  return true;
}

bool KVQ_TimeBase::RemoveChild(ElementInterface* child) { return RemoveEveryOccurrence(*this, child); }

ElementInterface* KVQ_TimeBase::ChildAt(uint32_t index) {
  return QueryInterfaceNoRef<ElementInterface>(node_.ChildNodeAt(index));
}

uint32_t KVQ_TimeBase::ValueCount(FourCC id) {
  return id == kChildren ? ChildCount() : ElementBase::ValueCount(id);
}

uint32_t KVQ_TimeBase::ListLength(FourCC id, uint32_t hint) {
  return id == kChildren ? ChildCount() : ElementBase::ListLength(id, hint);
}

uint32_t KVQ_TimeBase::ValueSize(FourCC id) {
  return id == kChildren ? sizeof(ElementInterface*) : ElementBase::ValueSize(id);
}

FourCC KVQ_TimeBase::ValueType(FourCC id) { return id == kChildren ? "unkn"_cc : ElementBase::ValueType(id); }

bool KVQ_TimeBase::GetValueAt(FourCC id, uint32_t index, void* buffer, uint32_t size) {
  if (id != kChildren) return ElementBase::GetValueAt(id, index, buffer, size);
  return WriteBuffer(ChildAt(index), buffer, size);
}

bool KVQ_TimeBase::SetValueAt(FourCC id, uint32_t index, const void* buffer, uint32_t size) {
  if (id != kChildren) return ElementBase::SetValueAt(id, index, buffer, size);
  return InsertChildElement(ElementInBuffer(buffer, size).Get(), nullptr, index);
}

bool KVQ_TimeBase::AddValue(FourCC id, const void* buffer, uint32_t size) {
  return id == kChildren && AddChild(ElementInBuffer(buffer, size).Get(), nullptr);
}

bool KVQ_TimeBase::RemoveValueAt(FourCC id, uint32_t index) {
  return id == kChildren && RemoveChildAt(index);
}

void KVQ_TimeBase::Teardown() { TearDownNode(node_); }

void KVQ_TimeBase::Shutdown() {
  ReleaseContent();
  ElementBase::Shutdown();
}

}  // namespace reelpane
