#include "framework/reflection/class_info.h"

#include "foundation/text.h"
#include "framework/com/object_interface.h"
#include "framework/reflection/reflect_closure.h"
#include "framework/reflection/reflected_class.h"

namespace reelpane {

ObjectInfo* BasePartTable::ObjectInfoAt(uint32_t index, ObjectInfo* owner) {
  if (index >= rows_.size() || !owner) return nullptr;
  const BaseRow& row = rows_[index];
  return row.classInfo->ObjectInfoOf(row.toBase(owner->GetOwner()));
}

ClassInfo* BasePartTable::ClassInfoAt(uint32_t index) {
  return index < rows_.size() ? rows_[index].classInfo : nullptr;
}

ObjectInfo* BasePartTable::ObjectInfoByName(const char* name, ObjectInfo* owner) {
  return ObjectInfoAt(IndexOf(name), owner);
}

ClassInfo* BasePartTable::ClassInfoByName(const char* name) { return ClassInfoAt(IndexOf(name)); }

uint32_t BasePartTable::IndexOf(const char* name) const {
  uint32_t index = 0;
  while (index < rows_.size() && Str::Compare(rows_[index].classInfo->GetName(), name) != 0) ++index;
  return index;
}

ObjectInfo* PartRef::ObjectInfoOf(ObjectInfo* holder) {
  if (IsEmbedded()) return &row_.embedded(holder->GetOwner()).OwnObjectInfo();
  return GetObjectInfo(QueryBaseObject(row_.referenced(holder->GetOwner())));
}

bool PartRef::Dispatch(ObjectInfo* holder, void* out, FourCC selector, uintptr_t argument, uint32_t flags) {
  // Not through the part's own Dispatch, which may lead back to its owner.
  if (IsEmbedded()) return row_.embedded(holder->GetOwner()).ClassDispatch(out, selector, argument, flags);
  const RefPtr<ObjectInterface> part = QueryBaseObject(row_.referenced(holder->GetOwner()));
  return part && part->Dispatch(out, selector, argument, flags);
}

ClassInfo::ClassInfo(ClassDefinition definition)
    : name_(definition.name),
      toReflected_(definition.toReflected),
      properties_(flags_, MemberFlag::kStaticProperties, Holding::kWithinModule, definition.properties),
      methods_(flags_, MemberFlag::kStaticMethods, Holding::kWithinModule, definition.methods),
      bases_(std::move(definition.bases)),
      parts_(definition.parts),
      handlers_(std::move(definition.handlers)) {
  flags_.Set(MemberFlag::kBaseParts, bases_.Count() > 0);
  flags_.Set(MemberFlag::kAggregatedParts, parts_.Count() > 0);
}

Result ClassInfo::QueryInterface(const Guid& id, void** out) {
  if (!out) return kErrNullOutput;
  if (id != IUnknown::kId && id != kId && id != kAlternateId) return kErrNoInterface;
  AddRef();
  *out = this;
  return kOk;
}

uint32_t ClassInfo::Release() {
  const uint32_t count = --references_;
  if (count == 0) delete this;
  return count;
}

void ClassInfoHolder::RegisterClass(ClassDefinition definition) {
  classInfo_ = ClassInfo::Create(std::move(definition)).Detach();
}

ClassInfoHolder::~ClassInfoHolder() { classInfo_->Release(); }

}  // namespace reelpane
