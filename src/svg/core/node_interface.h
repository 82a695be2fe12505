#pragma once

#include "foundation/ref_ptr.h"
#include "framework/com/object_interface.h"
#include "framework/reflection/members.h"

namespace reelpane {

class SvgNode;

/// A node as the host sees it: an object, a read-only property whose value is that object, and the list of
/// the node's children. References to it count on the node.
class SvgNodeInterface final : public ObjectInterface,
                               public PropertyMemberInterface,
                               public CollectionOf<RefPtr<ObjectInterface>> {
 public:
  explicit SvgNodeInterface(SvgNode& owner) : owner_(owner) {}

  Result QueryInterface(const Guid& id, void** out) override;
  uint32_t AddRef() override;
  uint32_t Release() override;

  bool Dispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) override;

  const char* GetName() override;
  uint32_t GetId() override { return 0; }
  TypeDescriptor* GetType() override;
  uint32_t GetFlags() override { return 0; }
  bool SetValue(ObjectInfo*, const void*) override { return false; }
  bool GetValue(ObjectInfo* owner, void* destination) override;

  uint32_t Count() override;
  bool GetItem(RefPtr<ObjectInterface>& item, uint32_t index) override;

 private:
  SvgNode& owner_;
};

}  // namespace reelpane
