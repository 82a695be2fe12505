/*
 * Presents a node to the host by forwarding to the owning SvgNode: counts, dispatch, name and
 * children come from there, so a reference to this object keeps the node alive. Read as a
 * property, its value is the object itself.
 */
#include "svg/core/node_interface.h"

#include "framework/values/builtin_types.h"
#include "svg/core/svg_node.h"

namespace reelpane {

Result SvgNodeInterface::QueryInterface(const Guid& id, void** out) {
  return QueryInThreeSteps(static_cast<ObjectInterface*>(this), id, out,
                           [this](const Guid& wanted) { return FindFace<ObjectInterface>(this, wanted); });
}

uint32_t SvgNodeInterface::AddRef() { return owner_.AddRef(); }

uint32_t SvgNodeInterface::Release() { return owner_.Release(); }

bool SvgNodeInterface::Dispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) {
  return owner_.ClassDispatch(out, selector, argument, flags);
}

const char* SvgNodeInterface::GetName() { return owner_.GetNameCStr(); }

TypeDescriptor* SvgNodeInterface::GetType() { return TypeOf<RefPtr<ObjectInterface>>(); }

bool SvgNodeInterface::GetValue(ObjectInfo*, void* destination) {
  const RefPtr<ObjectInterface> self(this);
  return GetType()->Copy(&self, destination);
}

uint32_t SvgNodeInterface::Count() { return static_cast<uint32_t>(owner_.GetChildCount()); }

bool SvgNodeInterface::GetItem(RefPtr<ObjectInterface>& item, uint32_t index) {
  // A child that is no SvgNode is still part of Count, but gets false here and leaves `item` as it
  // was.
  SvgNode* child = As<SvgNode>(owner_.GetChild(index));
  if (child) item = &child->Interface();
  return child != nullptr;
}

}  // namespace reelpane
