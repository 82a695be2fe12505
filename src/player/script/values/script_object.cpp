#include "player/script/values/script_object.h"

#include <algorithm>

#include "foundation/limit_report.h"

namespace reelpane {
namespace {

ScriptObject* newestObject = nullptr;  ///< The head of the list of all living objects.
ScriptObject* doomedObjects = nullptr;
bool destroying = false;
size_t liveCount = 0;
size_t bytesAfterCollection = 0;

/// Marks an object that CollectCycles has followed. No count comes near it, as script memory could not
/// hold the values that it would take.
constexpr uint32_t kFollowed = UINT32_MAX;
static_assert(kMaxScriptMemory / sizeof(ScriptValue) < kFollowed);

void ChargeMoves(size_t count) { ChargeBulk(count * sizeof(ScriptValue)); }

}  // namespace

ScriptObject::ScriptObject() : ScriptCell{1}, next_(std::exchange(newestObject, this)) {
  if (next_) next_->previous_ = this;
  ++liveCount;
}

ScriptObject::~ScriptObject() {
  ScriptMemory::Return(sizeof(ScriptObject) + elements_.capacity() * sizeof(ScriptValue));
  --liveCount;
}

void ScriptObject::Destroy(ScriptObject* object) {
  (object->previous_ ? object->previous_->next_ : newestObject) = object->next_;
  if (object->next_) object->next_->previous_ = object->previous_;

  object->next_ = std::exchange(doomedObjects, object);
  if (std::exchange(destroying, true)) return;
  while (doomedObjects) delete std::exchange(doomedObjects, doomedObjects->next_);
  destroying = false;
}

size_t ScriptObject::LiveCount() { return liveCount; }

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
  // The list is followed once, since each step waits for the one before it. The other passes read an array
  // and have the objects ahead of them fetched meanwhile.
  constexpr size_t kFetchAhead = 16;
  std::vector<ScriptObject*> all;
  all.reserve(liveCount);
  for (ScriptObject* object = newestObject; object; object = object->next_) {
    object->outsideReferences_ = object->references;
    all.push_back(object);
  }
  const auto forEachObject = [&](auto visit) {
    for (size_t i = 0; i < all.size(); ++i) {
      if (i + kFetchAhead < all.size()) __builtin_prefetch(all[i + kFetchAhead]);
      visit(*all[i]);
    }
  };
  forEachObject([&](ScriptObject& object) {
    object.ForEachChild([](ScriptObject* child) { --child->outsideReferences_; });
  });

  // Each object held from outside is followed at once to all that it leads to, so that the stack holds no
  // more than one of them leads to, rather than every object there is. Each is followed once.
  std::vector<ScriptObject*> objects;
  const auto follow = [&](ScriptObject& held) {
    held.outsideReferences_ = kFollowed;
    objects.push_back(&held);
    while (!objects.empty()) {
      ScriptObject* const next = objects.back();
      objects.pop_back();
      next->ForEachChild([&](ScriptObject* child) {
        if (child->outsideReferences_ > 0) return;
        child->outsideReferences_ = kFollowed;
        objects.push_back(child);
      });
    }
  };
  forEachObject([&](ScriptObject& object) {
    if (object.outsideReferences_ > 0 && object.outsideReferences_ != kFollowed) follow(object);
  });

  forEachObject([&](ScriptObject& object) {
    if (object.outsideReferences_ > 0) return;
    ++object.references;
    objects.push_back(&object);
  });
  all = {};
  for (ScriptObject* garbage : objects) garbage->Clear();
  for (ScriptObject* garbage : objects) Destroy(garbage);
  bytesAfterCollection = ScriptMemory::Used();
}

void ScriptObject::CollectCyclesIfGrown() {
  constexpr size_t kLeastGrowth = size_t{1} << 20;
  if (ScriptMemory::Used() < bytesAfterCollection + bytesAfterCollection / 2 + kLeastGrowth) return;
  CollectCycles();
}

}  // namespace reelpane
