#include "framework/reflection/member_list.h"

#include <algorithm>

#include "framework/reflection/member_factories.h"

namespace reelpane {

void HoldEntry(IUnknown* entry, Holding holding) {
  switch (holding) {
    case Holding::kCounted:
      if (entry) entry->AddRef();
      return;
    case Holding::kWithinModule:
      return AddRefWithinModule(entry);
    case Holding::kUnpinned:
      return AddRefUnpinned(entry);
  }
}

void ReleaseEntry(IUnknown* entry, Holding holding) {
  switch (holding) {
    case Holding::kCounted:
      if (entry) entry->Release();
      return;
    case Holding::kWithinModule:
      return ReleaseWithinModule(entry);
    case Holding::kUnpinned:
      return ReleaseUnpinned(entry);
  }
}

namespace {

std::string_view KeyOf(const char* name) { return name ? name : ""; }

}  // namespace

template <typename Entry>
std::span<Entry* const> NameIndex<Entry>::Find(const char* name) const {
  const auto group = groups_.find(KeyOf(name));
  if (group == groups_.end()) return {};
  return group->second;
}

template <typename Entry>
void NameIndex<Entry>::Add(Entry* entry) {
  groups_[std::string(KeyOf(entry->GetName()))].push_back(entry);
}

template <typename Entry>
void NameIndex<Entry>::RemoveMember(Entry* entry) {
  auto holdsEntry = [entry](const auto& group) {
    return std::find(group.second.begin(), group.second.end(), entry) != group.second.end();
  };
  auto group = groups_.find(KeyOf(entry->GetName()));
  if (group == groups_.end() || !holdsEntry(*group)) {
    group = std::find_if(groups_.begin(), groups_.end(), holdsEntry);
  }
  if (group == groups_.end()) return;

  std::vector<Entry*>& entries = group->second;
  entries.erase(std::find(entries.begin(), entries.end(), entry));
  if (entries.empty()) groups_.erase(group);
}

template <typename Entry>
MemberList<Entry>::MemberList(MemberFlagWord& ownerFlags, MemberFlag flag, Holding holding,
                              std::span<const RefPtr<Entry>> entries)
    : ownerFlags_(ownerFlags), flag_(flag), holding_(holding) {
  for (const RefPtr<Entry>& entry : entries) Append(entry.Get());
}

template <typename Entry>
MemberList<Entry>::~MemberList() {
  EraseAll();
}

template <typename Entry>
bool MemberList<Entry>::Append(Entry* entry) {
  if (!entry) return false;
  HoldEntry(entry, holding_);
  entries_.push_back(entry);
  index_.Add(entry);
  ownerFlags_.Set(flag_);
  return true;
}

// An entry is released only once the list is in order again, because its destructor may come back to it.

template <typename Entry>
bool MemberList<Entry>::Erase(uint32_t index) {
  if (index >= entries_.size()) return false;
  Entry* entry = entries_[index];
  index_.RemoveMember(entry);
  entries_.erase(entries_.begin() + index);
  if (entries_.empty()) ownerFlags_.Set(flag_, false);
  ReleaseEntry(entry, holding_);
  return true;
}

template <typename Entry>
void MemberList<Entry>::EraseAll() {
  index_.Clear();
  const std::vector<Entry*> entries = std::exchange(entries_, {});
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) ReleaseEntry(*entry, holding_);
}

template <typename Entry>
bool DynamicList<Entry>::Remove(const char* name) {
  const std::span<Entry* const> group = this->Find(name);
  if (group.empty()) return false;
  uint32_t index = 0;
  while (this->At(index) != group.back()) ++index;
  return this->Erase(index);
}

RefPtr<PropertyMemberInterface> DynamicPropertyList::NewValue(const char* name, TypeDescriptor* type,
                                                              uint32_t flags) {
  return CreateDynamicValue(name, type, flags);
}

template class NameIndex<PropertyMemberInterface>;
template class NameIndex<MethodMemberInterface>;
template class NameIndex<ObjectLink>;
template class MemberList<PropertyMemberInterface>;
template class MemberList<MethodMemberInterface>;
template class MemberList<ObjectLink>;
template class DynamicList<PropertyMemberInterface>;
template class DynamicList<MethodMemberInterface>;
template class DynamicList<ObjectLink>;

}  // namespace reelpane
