#pragma once

#include <atomic>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/com/embedded_object.h"
#include "framework/reflection/object_info.h"

// The lists lock nothing: whoever uses one holds the RegistryLock of its owner. Their operations are virtual,
// so that the module that made a list also runs it.

namespace reelpane {

/// The member flags of an object, a class or the registry. The lists keep their own bits up to date, and
/// lookups read them without a lock.
class MemberFlagWord {
 public:
  Flags<MemberFlag> Get() const { return Flags<MemberFlag>::FromBits(bits_); }
  void Set(Flags<MemberFlag> flag, bool on = true) {
    if (on) {
      bits_ |= flag.Bits();
    } else {
      bits_ &= ~flag.Bits();
    }
  }

 private:
  std::atomic<uint32_t> bits_ = 0;
};

/// How a list holds its entries.
enum class Holding {
  kCounted,       ///< As usual: the lists of an object.
  kWithinModule,  ///< Without keeping this module loaded: a class's own table.
  kUnpinned,      ///< Without keeping any module loaded: what is added to a class or the registry.
};

void HoldEntry(IUnknown* entry, Holding holding);
void ReleaseEntry(IUnknown* entry, Holding holding);

/// Maps each name to its entries, in the order they were added. It holds no references.
template <typename Entry>
class NameIndex {
 public:
  std::span<Entry* const> Find(const char* name) const;
  void Add(Entry* entry);
  /// Also finds an entry whose name has changed since it was added.
  void RemoveMember(Entry* entry);
  void Clear() { groups_.clear(); }

 private:
  struct Hash : std::hash<std::string_view> {
    using is_transparent = void;
  };

  std::unordered_map<std::string, std::vector<Entry*>, Hash, std::equal_to<>> groups_;
};

/// Entries in order, and by their case-sensitive names.
template <typename Entry>
class MemberList : public EmbeddedObject<IUnknown> {
 public:
  /// The list sets `flag` in `ownerFlags` while it has entries.
  MemberList(MemberFlagWord& ownerFlags, MemberFlag flag, Holding holding,
             std::span<const RefPtr<Entry>> entries = {});
  ~MemberList();

  virtual uint32_t Count() { return static_cast<uint32_t>(entries_.size()); }
  /// Null past the end.
  virtual Entry* At(uint32_t index) { return index < entries_.size() ? entries_[index] : nullptr; }
  /// All of that name, the earliest first; valid until the list changes.
  virtual std::span<Entry* const> Find(const char* name) { return index_.Find(name); }

 protected:
  bool Append(Entry* entry);
  bool Erase(uint32_t index);
  void EraseAll();

 private:
  MemberFlagWord& ownerFlags_;
  MemberFlag flag_;
  Holding holding_;
  std::vector<Entry*> entries_;
  NameIndex<Entry> index_;
};

/// A list that changes at run time.
template <typename Entry>
class DynamicList : public MemberList<Entry> {
 public:
  using MemberList<Entry>::MemberList;

  virtual bool Add(Entry* entry) { return this->Append(entry); }
  virtual bool RemoveAt(uint32_t index) { return this->Erase(index); }
  /// Removes the latest of that name.
  virtual bool Remove(const char* name);
  /// Leaves the owner's flag as it is.
  virtual void Clear() { this->EraseAll(); }
};

class DynamicPropertyList final : public DynamicList<PropertyMemberInterface> {
 public:
  using DynamicList::DynamicList;

  /// A value member that the list's own module made, not yet added; null when it cannot be made.
  virtual RefPtr<PropertyMemberInterface> NewValue(const char* name, TypeDescriptor* type, uint32_t flags);
};

}  // namespace reelpane
