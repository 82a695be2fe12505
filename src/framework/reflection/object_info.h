#pragma once

#include <cstdint>

#include "foundation/flags.h"
#include "foundation/four_cc.h"
#include "framework/reflection/members.h"

namespace reelpane {

class ClassInfo;
class DispatchHookHolder;
class DynamicPropertyList;
class RegistryLock;
template <typename Entry>
class DynamicList;

/// The reflection request that asks an object for its ObjectInfo.
inline constexpr FourCC kQueryObjectInfo = "QOVA"_cc;

// What that request stores in `*out`, by its flags.
inline constexpr uint32_t kCountedObjectInfo = 0;   ///< The ObjectInfo, with a reference on its owner.
inline constexpr uint32_t kBorrowedObjectInfo = 1;  ///< The ObjectInfo, valid as long as its owner.
inline constexpr uint32_t kClassPartOfObject = 2;   ///< The ClassPart; an argument is its derived part.

/// Says that a list of an object, a class or the registry is worth searching.
enum class MemberFlag : uint32_t {
  kDispatchHook = 0x01,
  kStaticMethods = 0x02,
  kDynamicMethods = 0x04,
  kStaticProperties = 0x08,
  kDynamicProperties = 0x10,
  kAggregatedParts = 0x20,
  kAttachedObjects = 0x40,
  kBaseParts = 0x80,
};

/// Leads from an object to another, named one, whose members count as the first one's too.
class ObjectLink : public NamedEntry {
 public:
  /// The linked object as seen from `holder`, or null.
  virtual ObjectInfo* ObjectInfoOf(ObjectInfo* holder) = 0;
};

using DynamicMethodList = DynamicList<MethodMemberInterface>;
using AttachedObjectList = DynamicList<ObjectLink>;

/// Receives what a lookup finds: a property member from a property lookup, else a method member.
class MemberSink {
 public:
  /// Takes a reference of its own.
  virtual void Accept(MemberInterface* member) = 0;
  /// The object that the member applies to; null for a member that needs none.
  virtual void SetOwner(ObjectInfo* owner) = 0;

 protected:
  ~MemberSink() = default;
};

/// Finds the members of one object. Each lookup answers whether it handed one to the sink.
///
/// The search goes through the object's run-time members, its class's, its attached objects, aggregated
/// parts and base classes, and the global members. Of two with one name in one list, the later is found.
/// "Name::member" looks only in the class or part of that name.
class MemberQuery : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("6A5679DE-2E6B-4991-9F72-033E4BB122AD");

  /// Stores this interface's id and its version, and answers the version.
  virtual uint32_t GetQueryId(Guid* id, uint32_t* version) = 0;

  virtual bool MethodAt(MemberSink& sink, uint32_t index) = 0;
  virtual bool FindMethod(MemberSink& sink, const char* name) = 0;
  virtual bool FindMethodById(MemberSink& sink, uint32_t id) = 0;
  virtual uint32_t MethodCount() = 0;

  virtual bool PropertyAt(MemberSink& sink, uint32_t index) = 0;
  virtual bool FindProperty(MemberSink& sink, const char* name) = 0;
  virtual bool FindPropertyById(MemberSink& sink, uint32_t id) = 0;
  virtual uint32_t PropertyCount() = 0;

  /// Gives the object a run-time property, which hides any other of its name. The name must not be empty.
  virtual bool AddValue(const char* name, TypeDescriptor* type) = 0;
  virtual bool AddValueByCode(const char* name, FourCC typeCode) = 0;
};

/// One object as reflection sees it. It lives as long as that owner, and references to it count on the
/// owner. Nothing that it hands out carries a reference.
class ObjectInfo : public IUnknown {
 public:
  virtual IUnknown* GetOwnerUnknown() = 0;
  /// The owner as an object of the class that GetClassInfo describes.
  virtual void* GetOwner() = 0;
  virtual Flags<MemberFlag> GetMemberFlags() = 0;
  virtual ClassInfo* GetClassInfo() = 0;
  /// For a base class's share of an object, that of the class derived from it; otherwise null.
  virtual ObjectInfo* GetDerivedObjectInfo() = 0;

  // The object's run-time lists, made on first use and guarded by the class lock.
  virtual DynamicPropertyList& GetDynamicProperties() = 0;
  virtual DynamicMethodList& GetDynamicMethods() = 0;
  virtual AttachedObjectList& GetAttachedObjects() = 0;
  virtual DispatchHookHolder& GetDispatchHook() = 0;
  virtual RegistryLock& GetClassLock() = 0;

  virtual MemberQuery* GetMemberQuery() = 0;

  /// Makes a request as though it had come to the owner.
  virtual bool OwnerDispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) = 0;

  /// Offers a request to the hooks, the class's handlers, the attached objects, the parts and the base
  /// classes, until one answers true. No lock is held while any of them runs.
  virtual bool Dispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) = 0;
};

}  // namespace reelpane
