#include "player/script/values/script_object.h"

#include <algorithm>
#include <cassert>
#include <span>

#include "foundation/limit_report.h"

namespace reelpane {
namespace {

/// Holds a value that is never destroyed, for objects that may outlive the other static ones.
template <typename T>
union Lasting {
  constexpr Lasting() : value() {}
  ~Lasting() {}
  T value;
};

/// Every object that lives, each at its place, and after them those that are being destroyed.
Lasting<std::vector<ScriptObject*>> allObjects;
std::vector<ScriptObject*>& objects = allObjects.value;
size_t livingCount = 0;  ///< Of `objects`, those that are not being destroyed.
bool destroying = false;
size_t bytesAfterCollection = 0;

/// Marks an object that CollectCycles has followed. No count comes near it, as script memory could not
/// hold the values that it would take.
constexpr uint32_t kFollowed = UINT32_MAX;
static_assert(kMaxScriptMemory / sizeof(ScriptValue) < kFollowed);

void ChargeMoves(size_t count) { ChargeBulk(count * sizeof(ScriptValue)); }

}  // namespace

ScriptObject::ScriptObject() : ScriptCell{1}, place_(static_cast<uint32_t>(livingCount)) {
  if (livingCount < objects.size()) {
    // One that is being destroyed makes way.
    ScriptObject* const doomed = objects[livingCount];
    doomed->place_ = static_cast<uint32_t>(objects.size());
    objects.push_back(doomed);
    objects[livingCount] = this;
  } else {
    objects.push_back(this);
  }
  ++livingCount;
}

ScriptObject::~ScriptObject() {
  ScriptMemory::Return(kBytesPerObject + elements_.capacity() * sizeof(ScriptValue));
  if (link_ & kHoldsCode) GetCode()->Release();
}

void ScriptObject::SetCode(RefCounted* code) {
  assert(!GetInstance());
  if (code) code->AddRef();
  if (RefCounted* const before = GetCode()) before->Release();
  link_ = code ? reinterpret_cast<uintptr_t>(code) | kHoldsCode : 0;
}

// The object changes places with the last living one, and so is the first of those being destroyed, which
// are deleted from the last, each of which may add others.
void ScriptObject::Destroy(ScriptObject* object) {
  constexpr size_t kLeastRoom = 1024;

  ScriptObject* const last = objects[--livingCount];
  objects[object->place_] = last;
  last->place_ = std::exchange(object->place_, static_cast<uint32_t>(livingCount));
  objects[livingCount] = object;
  if (std::exchange(destroying, true)) return;
  while (objects.size() > livingCount) {
    ScriptObject* const doomed = objects.back();
    objects.pop_back();
    delete doomed;
  }
  destroying = false;
  // The room goes back with the last object, so that a plug-in that is unloaded leaves nothing behind.
  if (objects.empty()) {
    std::vector<ScriptObject*>().swap(objects);
  } else if (objects.capacity() > kLeastRoom && objects.size() < objects.capacity() / 4) {
    objects.shrink_to_fit();
  }
}

size_t ScriptObject::LiveCount() { return objects.size(); }

void ScriptObject::Clear() {
  properties_.Clear();
  elements_.Clear();
}

bool ScriptObject::MakeRoom(size_t count) {
  constexpr size_t kWorkPerFreshElement = 4;

  if (count > kMaxArrayLength) {
    ReportLimit("script array length");
    return false;
  }
  if (count <= elements_.capacity()) return true;
  ChargeSteps(kWorkPerFreshElement * count);
  const size_t capacity = std::max(count, 2 * elements_.capacity());
  if (!ScriptMemory::Reserve((capacity - elements_.capacity()) * sizeof(ScriptValue))) return false;
  elements_.Reserve(capacity);
  return true;
}

bool ScriptObject::SetElementCount(size_t count, const ScriptValue& filler) {
  if (!MakeRoom(count)) return false;
  ChargeSteps(count - std::min(count, elements_.size()));
  elements_.Resize(count, filler);
  return true;
}

bool ScriptObject::InsertElements(size_t position, std::span<const ScriptValue> values) {
  if (!MakeRoom(elements_.size() + values.size())) return false;
  ChargeSteps(values.size());
  ChargeMoves(elements_.size() - position);
  elements_.Insert(position, values);
  return true;
}

bool ScriptObject::AppendElement(ScriptValue value) {
  if (!MakeRoom(elements_.size() + 1)) return false;
  elements_.Append(std::move(value));
  return true;
}

void ScriptObject::RemoveElements(size_t position, size_t count) {
  ChargeMoves(elements_.size() - position);
  elements_.Erase(position, count);
}

template <typename Visit>
void ScriptObject::ForEachChild(Visit visit) {
  constexpr size_t kWorkPerObject = 4;

  ChargeSteps(kWorkPerObject + properties_.Properties().size() + elements_.size() / 2);
  for (const PropertyHashTable::Property& property : properties_.Properties()) {
    if (ScriptObject* child = property.value.GetObject()) visit(child);
  }
  for (const ScriptValue& element : elements_) {
    if (ScriptObject* child = element.GetObject()) visit(child);
  }
}

// An object with more references than other objects account for is held from outside. So is all that it
// leads to, and the rest is garbage.
void ScriptObject::CollectCycles() {
  // Each pass reads the array and has the objects ahead of it fetched meanwhile. The places of the objects
  // hold their counts until the last pass puts them back.
  constexpr size_t kFetchAhead = 16;
  const std::span<ScriptObject* const> all(objects.data(), livingCount);
  const auto forEachObject = [&](auto visit) {
    for (size_t i = 0; i < all.size(); ++i) {
      if (i + kFetchAhead < all.size()) __builtin_prefetch(all[i + kFetchAhead]);
      visit(*all[i], static_cast<uint32_t>(i));
    }
  };
  forEachObject([](ScriptObject& object, uint32_t) { object.place_ = object.references; });
  forEachObject([](ScriptObject& object, uint32_t) {
    object.ForEachChild([](ScriptObject* child) { --child->place_; });
  });

  // Each object held from outside is followed at once to all that it leads to, so that the stack holds no
  // more than one of them leads to, rather than every object there is. Each is followed once.
  std::vector<ScriptObject*> found;
  const auto follow = [&](ScriptObject& held) {
    held.place_ = kFollowed;
    found.push_back(&held);
    while (!found.empty()) {
      ScriptObject* const next = found.back();
      found.pop_back();
      next->ForEachChild([&](ScriptObject* child) {
        if (child->place_ > 0) return;
        child->place_ = kFollowed;
        found.push_back(child);
      });
    }
  };
  forEachObject([&](ScriptObject& object, uint32_t) {
    if (object.place_ > 0 && object.place_ != kFollowed) follow(object);
  });

  forEachObject([&](ScriptObject& object, uint32_t place) {
    const bool garbage = object.place_ == 0;
    object.place_ = place;
    if (!garbage) return;
    ++object.references;
    found.push_back(&object);
  });
  for (ScriptObject* garbage : found) garbage->Clear();
  for (ScriptObject* garbage : found) Destroy(garbage);
  bytesAfterCollection = ScriptMemory::Used();
}

void ScriptObject::CollectCyclesIfGrown() {
  constexpr size_t kLeastGrowth = size_t{1} << 20;
  if (ScriptMemory::Used() < bytesAfterCollection + bytesAfterCollection / 2 + kLeastGrowth) return;
  CollectCycles();
}

}  // namespace reelpane
