#pragma once

#include <cstdint>
#include <span>

#include "framework/values/method_signature.h"
#include "framework/values/type_descriptor.h"

namespace reelpane {

class ObjectInfo;

/// Anything that a list can find by name.
class NamedEntry : public IUnknown {
 public:
  /// Null counts as the empty name.
  virtual const char* GetName() = 0;
};

/// What properties and methods have in common. Wherever a member is used, `owner` is the ObjectInfo that
/// the lookup reported with it.
class MemberInterface : public NamedEntry {
 public:
  virtual uint32_t GetId() = 0;
};

/// A member that has a value.
class PropertyMemberInterface : public MemberInterface {
 public:
  static constexpr Guid kId = MakeGuid("26DBCB45-EFE6-4919-82C7-65CC98676BDF");

  virtual TypeDescriptor* GetType() = 0;
  virtual uint32_t GetFlags() = 0;

  /// `source` and `destination` are constructed values of exactly the member's type; PropertyRef converts.
  virtual bool SetValue(ObjectInfo* owner, const void* source) = 0;
  virtual bool GetValue(ObjectInfo* owner, void* destination) = 0;
};

/// A member that is a list. Its type is an 'Ary_'; single values have that type's element type.
class RelationMemberInterface : public PropertyMemberInterface {
 public:
  static constexpr Guid kId = MakeGuid("8005558E-6510-41F2-9ECC-160E17424194");

  virtual uint32_t Count(ObjectInfo* owner) = 0;
  virtual bool SetCount(ObjectInfo* owner, uint32_t count) = 0;
  virtual bool InsertAt(ObjectInfo* owner, const void* value, uint32_t index) = 0;
  virtual bool RemoveAt(ObjectInfo* owner, uint32_t index) = 0;
  virtual bool SetAt(ObjectInfo* owner, const void* value, uint32_t index) = 0;
  virtual bool GetAt(ObjectInfo* owner, void* destination, uint32_t index) = 0;
};

/// A member that can be called.
class MethodMemberInterface : public MemberInterface {
 public:
  static constexpr Guid kId = MakeGuid("55B628DA-E70B-4FCD-8014-5A28D8B0136A");
  static constexpr Guid kAlternateId = MakeGuid("744C263D-60ED-4F68-A07E-305DDCD038C6");

  virtual MethodSignature* GetSignature() = 0;
  virtual uint32_t GetFlags() = 0;
  /// Answers whether the call was made; the method's own result is in `arguments` (see BoundMethod).
  virtual bool Invoke(ObjectInfo* owner, void** arguments) = 0;
  virtual const BoundMethod* GetBoundMethod() = 0;
};

/// A member's access bits, which mean nothing to reflection itself. A method has none and refuses them.
class FlagsFace : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("7B3651E2-9822-4FF7-8CF8-B6EF72CC2E5C");

  virtual uint32_t GetFlags() = 0;
  virtual bool SetFlags(uint32_t flags) = 0;
};

/// The list behind a relation member. Implement it through CollectionOf.
class RelationCollection {
 public:
  virtual uint32_t Count() = 0;
  virtual bool SetCount(uint32_t count) = 0;
  virtual bool Insert(const void* value, uint32_t index) = 0;
  virtual bool Remove(uint32_t index) = 0;
  virtual bool Replace(const void* value, uint32_t index) = 0;
  virtual bool Get(void* destination, uint32_t index) = 0;
  virtual bool SetAll(const void* data, uint32_t count) = 0;
  /// The elements side by side, or null when there are none or they are not kept so.
  virtual void* Data() = 0;

 protected:
  ~RelationCollection() = default;
};

/// A collection of `T`, a described type such as String or RefPtr<Interface>.
/// It is read-only until more than Count and GetItem is overridden. Indexes arrive unchecked.
template <typename T>
class CollectionOf : public RelationCollection {
 public:
  using Item = T;

  virtual bool GetItem(T& item, uint32_t index) = 0;
  virtual bool InsertItem(const T&, uint32_t /*index*/) { return false; }
  virtual bool ReplaceItem(const T&, uint32_t /*index*/) { return false; }
  /// The items may be the collection's own Data.
  virtual bool SetItems(std::span<const T>) { return false; }
  bool SetCount(uint32_t) override { return false; }
  bool Remove(uint32_t) override { return false; }
  void* Data() override { return nullptr; }

 protected:
  ~CollectionOf() = default;

 private:
  static const T* AsItem(const void* value) { return static_cast<const T*>(value); }

  bool Get(void* destination, uint32_t index) final { return GetItem(*static_cast<T*>(destination), index); }
  bool Insert(const void* value, uint32_t index) final { return InsertItem(*AsItem(value), index); }
  bool Replace(const void* value, uint32_t index) final { return ReplaceItem(*AsItem(value), index); }
  bool SetAll(const void* data, uint32_t count) final { return SetItems({AsItem(data), count}); }
};

}  // namespace reelpane
