#pragma once

#include <span>

#include "foundation/dyn_array.h"
#include "framework/com/object_interface.h"
#include "framework/reflection/reflected.h"
#include "framework/values/variant.h"

namespace reelpane {

/// A node of the scene graph. It holds its children and only points to its parents, of which it may have
/// several. Nodes that are answered carry no reference, and are null past the end of their list.
class SceneNodeInterface : public ObjectInterface {
 public:
  static constexpr Guid kId = MakeGuid("6F242CB6-C6F9-4921-9E0A-240935637892");
  static constexpr Guid kAlternateId = MakeGuid("48E4E331-8B46-4C87-AA08-0BE9194BA6AC");
  static constexpr bool HasId(const Guid& id) { return id == kId || id == kAlternateId; }

  virtual uint32_t ChildCount() = 0;
  virtual SceneNodeInterface* ChildNodeAt(uint32_t index) = 0;
  /// Replaces the child at `index`, or appends when that is the count. Every way to add a child refuses
  /// null, this node and its ancestors.
  virtual bool InsertChild(SceneNodeInterface* child, uint32_t index) = 0;
  virtual bool RemoveChildAt(uint32_t index) = 0;

  // The parent list is kept by the child operations of the parents; there is no other need to edit it.
  virtual uint32_t ParentCount() = 0;
  virtual SceneNodeInterface* ParentAt(uint32_t index) = 0;
  virtual bool SetParentAt(SceneNodeInterface* parent, uint32_t index) = 0;
  virtual bool RemoveParentAt(uint32_t index) = 0;

  /// Calls the reflected `method` of every descendant, or ancestor, that has one, depth first. A method
  /// that answers false keeps the call from going beyond its node.
  virtual void CallOnChildren(const char* method, std::span<const TypedRef> arguments) = 0;
  virtual void CallOnParents(const char* method, std::span<const TypedRef> arguments) = 0;

  virtual bool AppendChild(SceneNodeInterface* child) = 0;
  /// Inserts before the child at `index`, or appends when that is the count.
  virtual bool InsertChildAt(SceneNodeInterface* child, uint32_t index) = 0;
  virtual bool DetachFromParents() = 0;

  // The node's properties, as ElementInterface has them.
  virtual uint32_t PropertyCount() = 0;
  virtual FourCC PropertyIdAt(uint32_t index) = 0;
  virtual FourCC PropertyType(FourCC id) = 0;
  virtual bool HasProperty(FourCC id, uint32_t hint) = 0;
  virtual bool PropertyFlags(FourCC id, uint8_t mask) = 0;
  virtual uint32_t Reserved11() { return 0; }
  virtual uint32_t Reserved12() { return 0; }
  virtual bool GetProperty(FourCC id, void* buffer, uint32_t size) = 0;
  virtual bool SetProperty(FourCC id, const void* buffer, uint32_t size) = 0;
  virtual uint32_t PropertySize(FourCC id, uint32_t hint) = 0;
};

/// The scene node. A child lists a parent once for each time that the parent lists it. A list that was
/// grown through reflection has null entries, which every operation passes over.
/// Its properties are its reflected ones, by member id.
class ZPXSceneElem : public SceneNodeInterface, public Reflected {
 public:
  ClassBinding Reflect() override;
  IUnknown* OwnerFace() override { return this; }
  bool Dispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) override {
    return ClassDispatch(out, selector, argument, flags);
  }

  uint32_t ChildCount() override { return children_.Count(); }
  SceneNodeInterface* ChildNodeAt(uint32_t index) override;
  bool InsertChild(SceneNodeInterface* child, uint32_t index) override;
  bool RemoveChildAt(uint32_t index) override;
  uint32_t ParentCount() override { return parents_.Count(); }
  SceneNodeInterface* ParentAt(uint32_t index) override;
  bool SetParentAt(SceneNodeInterface* parent, uint32_t index) override;
  bool RemoveParentAt(uint32_t index) override;
  void CallOnChildren(const char* method, std::span<const TypedRef> arguments) override;
  void CallOnParents(const char* method, std::span<const TypedRef> arguments) override;
  bool AppendChild(SceneNodeInterface* child) override { return InsertChild(child, ChildCount()); }
  bool InsertChildAt(SceneNodeInterface* child, uint32_t index) override;
  bool DetachFromParents() override;

  uint32_t PropertyCount() override;
  FourCC PropertyIdAt(uint32_t index) override;
  FourCC PropertyType(FourCC id) override;
  bool HasProperty(FourCC id, uint32_t hint) override;
  bool PropertyFlags(FourCC id, uint8_t mask) override;
  bool GetProperty(FourCC id, void* buffer, uint32_t size) override;
  bool SetProperty(FourCC id, const void* buffer, uint32_t size) override;
  uint32_t PropertySize(FourCC id, uint32_t hint) override;

 protected:
  ~ZPXSceneElem();

 private:
  using NodeRef = RefPtr<SceneNodeInterface>;

  /// "SceneChilds".
  class ChildList final : public CollectionOf<NodeRef> {
   public:
    explicit ChildList(ZPXSceneElem& node) : node_(node) {}

    uint32_t Count() override { return node_.ChildCount(); }
    bool SetCount(uint32_t count) override;
    bool GetItem(NodeRef& item, uint32_t index) override;
    bool InsertItem(const NodeRef& item, uint32_t index) override;
    bool ReplaceItem(const NodeRef& item, uint32_t index) override;
    bool Remove(uint32_t index) override { return node_.RemoveChildAt(index); }
    bool SetItems(std::span<const NodeRef> items) override;
    void* Data() override { return Count() ? node_.children_.Data() : nullptr; }

   private:
    ZPXSceneElem& node_;
  };

  /// "SceneParents".
  class ParentList final : public CollectionOf<NodeRef> {
   public:
    explicit ParentList(ZPXSceneElem& node) : node_(node) {}

    uint32_t Count() override { return node_.ParentCount(); }
    bool SetCount(uint32_t count) override { return node_.parents_.SetSize(count); }
    bool GetItem(NodeRef& item, uint32_t index) override;
    bool InsertItem(const NodeRef& item, uint32_t index) override;
    bool ReplaceItem(const NodeRef& item, uint32_t index) override;
    bool Remove(uint32_t index) override { return node_.RemoveParentAt(index); }
    bool SetItems(std::span<const NodeRef> items) override;
    void* Data() override { return Count() ? node_.parents_.Data() : nullptr; }

   private:
    ZPXSceneElem& node_;
  };

  /// False, with a line in the log, when `candidate` is `node` or one of its ancestors.
  static bool CheckNotAncestor(SceneNodeInterface* node, SceneNodeInterface* candidate);

  /// Enters this node among the parents of `child`, unless it cannot become a child at `index`.
  bool Claim(SceneNodeInterface* child, uint32_t index);
  /// Takes one such entry back; `child` may be null.
  void Disown(SceneNodeInterface* child);
  void TruncateChildren(uint32_t count);

  DynArray<NodeRef> children_;
  DynArray<SceneNodeInterface*> parents_;
  ChildList childList_{*this};
  ParentList parentList_{*this};
};

/// Removes the children of `node` from the first to the last, and hands each to `visit` once it is removed.
template <typename Visit>
void TakeChildren(SceneNodeInterface& node, Visit visit) {
  while (const uint32_t count = node.ChildCount()) {
    const RefPtr<SceneNodeInterface> child = node.ChildNodeAt(0);
    node.RemoveChildAt(0);
    if (node.ChildCount() >= count) return;  // A node of the host's that will not let go.
    if (child) visit(*child);
  }
}

}  // namespace reelpane
