#include "player/script/values/property_hash_table.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <memory>
#include <tuple>

#include "player/script/values/script_object.h"

namespace reelpane {
namespace {

constexpr size_t kLargestScanned = 8;
constexpr uint32_t kEndOfChain = UINT32_MAX;

/// The largest prime below each power of two, as far as script memory can fill them.
constexpr uint32_t kBucketCounts[] = {13,     31,     61,      127,     251,    509,   1021,
                                      2039,   4093,   8191,    16381,   32749,  65521, 131071,
                                      262139, 524287, 1048573, 2097143, 4194301};
static_assert(kMaxScriptMemory / sizeof(PropertyHashTable::Property) < 2 * std::end(kBucketCounts)[-1]);

uint32_t EnumerationHash(std::string_view name) {
  // Each byte shifts the earlier ones five bits, so only the last seven are left.
  uint32_t hash = 0;
  for (uint8_t byte : name.substr(name.size() - std::min<size_t>(name.size(), 7))) {
    hash = hash * 32 + (byte >= 'a' ? byte - 0x20 : byte);
  }
  return hash;
}

}  // namespace

PropertyHashTable::~PropertyHashTable() {
  Clear();
  if (!properties_) return;
  ScriptMemory::Return(capacity_ * sizeof(Property));
  ::operator delete(properties_);
}

void PropertyHashTable::Allocate() {
  // What a table that shares stands for was charged as it was shared, and the clips that were given the
  // members bound it.
  ScriptMemory::Add(capacity_ * sizeof(Property));
  properties_ = static_cast<Property*>(::operator new(capacity_ * sizeof(Property)));
}

bool PropertyHashTable::MakeRoom(size_t count) {
  if (!properties_ && capacity_) Allocate();
  if (count <= capacity_) return true;
  const size_t capacity = count > 2 * capacity_ ? count : 2 * capacity_;
  if (capacity > UINT32_MAX || !ScriptMemory::Reserve((capacity - capacity_) * sizeof(Property)))
    return false;
  auto* const moved = static_cast<Property*>(::operator new(capacity * sizeof(Property)));
  std::uninitialized_move_n(properties_, count_, moved);
  std::destroy_n(properties_, count_);
  ::operator delete(properties_);
  properties_ = moved;
  capacity_ = static_cast<uint32_t>(capacity);
  return true;
}

bool PropertyHashTable::Set(const ScriptString& name, ScriptValue&& value) {
  if (ScriptValue* existing = Find(name.GetKey())) {
    *existing = std::move(value);
    return true;
  }
  if (name.IsEmpty()) return false;
  if (Shares()) Unshare();
  if (!MakeRoom(std::max<size_t>(count_ + 1, 2))) return false;
  if (count_ >= 2 * BucketCount()) GrowBuckets();
  std::construct_at(properties_ + count_++,
                    Property{name.GetKey(), std::move(value), name, nextRank_++, kEndOfChain});

  if (count_ > std::max(kLargestScanned, size_t{1} << indexBits_)) {
    RebuildIndex();
  } else if (index_) {
    Link(count_ - 1);
  }
  return true;
}

void PropertyHashTable::Remove(ScriptString::Key key) {
  const Property* property = FindProperty(key);
  if (!property) return;
  const auto position = static_cast<uint32_t>(property - properties_);
  const uint32_t last = count_ - 1;
  if (index_) {
    LinkTo(position) = properties_[position].next;
    if (position != last) LinkTo(last) = position;
  }
  std::swap(properties_[position], properties_[last]);
  std::destroy_at(properties_ + last);
  --count_;
}

void PropertyHashTable::Clear() {
  std::destroy_n(properties_, std::exchange(count_, 0));
  DropIndex();
  nextRank_ = indexBits_ = sizeStep_ = 0;
}

void PropertyHashTable::DropIndex() {
  if (Shared* const shared = GetShared()) {
    index_ = 0;
    shared->Release();
  } else {
    delete[] Index();
    index_ = 0;
  }
}

void PropertyHashTable::NewIndex() {
  delete[] Index();
  index_ = reinterpret_cast<uintptr_t>(new uint32_t[size_t{1} << indexBits_]);
}

const ScriptValue* PropertyHashTable::Peek(ScriptString::Key key) const {
  for (const Property& property : Properties()) {
    if (property.key == key) return &property.value;
  }
  return nullptr;
}

// Setting a member charges for room when the room runs out; sharing charges as that would, so that the
// budget does not depend on whether members are shared.
bool PropertyHashTable::ShareUncharged(CountedPtr<Shared> shared) {
  assert(IsFresh() || Shares());
  const size_t count = std::max<size_t>(shared->Members().count_, 2);
  const bool grows = count > capacity_;
  if (grows) capacity_ = static_cast<uint32_t>(std::max<size_t>(count, 2 * capacity_));
  const uintptr_t before = index_;
  index_ = reinterpret_cast<uintptr_t>(shared.Detach()) | kSharesMark;
  if (before & kSharesMark) reinterpret_cast<Shared*>(before & ~kSharesMark)->Release();
  return grows;
}

void PropertyHashTable::ShareAsIn(const PropertyHashTable& other) {
  assert(IsFresh() && !properties_ && other.Shares());
  capacity_ = other.capacity_;
  other.GetShared()->AddRef();
  index_ = other.index_;
}

PropertyHashTable::Property* PropertyHashTable::FindShared(ScriptString::Key key) {
  if (!GetShared()->Members().Peek(key)) return nullptr;
  Unshare();
  return FindProperty(key);
}

void PropertyHashTable::Unshare() {
  const CountedPtr<Shared> shared = CountedPtr<Shared>::Adopt(GetShared());
  index_ = 0;
  if (!properties_) Allocate();
  CopyMembers(shared->Members());
}

void PropertyHashTable::CopyMembers(const PropertyHashTable& other) {
  assert(count_ == 0 && capacity_ >= other.count_);
  std::uninitialized_copy_n(other.properties_, other.count_, properties_);
  count_ = other.count_;
  nextRank_ = other.nextRank_;
  sizeStep_ = other.sizeStep_;
  indexBits_ = other.indexBits_;
  if (other.index_) {
    NewIndex();
    std::copy_n(other.Index(), size_t{1} << indexBits_, Index());
  }
}

CountedPtr<PropertyHashTable::Shared> PropertyHashTable::Shared::Extend(const Shared* base,
                                                                        const ScriptString& name,
                                                                        const ScriptValue& value) {
  if (value.GetObject()) return nullptr;
  const auto shared = MakeCounted<Shared>();
  PropertyHashTable& members = shared->members_;
  if (base) {
    if (!members.MakeRoom(base->members_.count_)) return nullptr;
    members.CopyMembers(base->members_);
  }
  return members.Set(name, ScriptValue(value)) ? shared : nullptr;
}

ScriptValue* PropertyHashTable::FindMissed(ScriptString::Key key, uint32_t& hint) {
  Property* property = FindProperty(key);
  if (!property) return nullptr;
  hint = static_cast<uint32_t>(property - properties_);
  return &property->value;
}

PropertyHashTable::Property* PropertyHashTable::FindIndexed(ScriptString::Key key) {
  if (Shares()) [[unlikely]]
    return FindShared(key);
  for (uint32_t position = ChainOf(key); position != kEndOfChain; position = properties_[position].next) {
    if (properties_[position].key == key) return &properties_[position];
  }
  return nullptr;
}

uint32_t& PropertyHashTable::ChainOf(ScriptString::Key key) {
  return Index()[reinterpret_cast<uintptr_t>(key) * kHashMultiplier >> (64 - indexBits_)];
}

uint32_t& PropertyHashTable::LinkTo(uint32_t position) {
  uint32_t* link = &ChainOf(properties_[position].key);
  while (*link != position) link = &properties_[*link].next;
  return *link;
}

void PropertyHashTable::Link(uint32_t position) {
  properties_[position].next = std::exchange(ChainOf(properties_[position].key), position);
}

void PropertyHashTable::RebuildIndex() {
  indexBits_ = static_cast<uint8_t>(std::bit_width(count_));
  NewIndex();
  std::fill_n(Index(), size_t{1} << indexBits_, kEndOfChain);
  for (uint32_t position = 0; position < count_; ++position) Link(position);
}

uint32_t PropertyHashTable::BucketCount() const { return kBucketCounts[sizeStep_]; }

std::vector<uint32_t> PropertyHashTable::EnumerationOrder(bool lastBucketFirst) const {
  ChargeSteps(2 * count_ * std::bit_width(count_));
  std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> places;
  places.reserve(count_);
  for (const Property& property : Properties()) {
    const uint32_t bucket = EnumerationHash(property.name.Text()) % BucketCount();
    places.emplace_back(lastBucketFirst ? ~bucket : bucket, ~property.rank, places.size());
  }
  std::sort(places.begin(), places.end());

  std::vector<uint32_t> positions;
  positions.reserve(places.size());
  for (const auto& [bucket, rank, position] : places) positions.push_back(position);
  return positions;
}

// Growing a chained table takes the chains from the last to the first, and puts each member at the head of
// its new one.
void PropertyHashTable::GrowBuckets() {
  nextRank_ = 0;
  for (uint32_t position : EnumerationOrder(true)) properties_[position].rank = nextRank_++;
  ++sizeStep_;
}

std::vector<ScriptString> PropertyHashTable::Names() const {
  if (Shares()) return GetShared()->Members().Names();
  std::vector<ScriptString> names;
  names.reserve(count_);
  for (uint32_t position : EnumerationOrder(false)) names.push_back(properties_[position].name);
  return names;
}

}  // namespace reelpane
