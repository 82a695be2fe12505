#include <gmock/gmock.h>

#include <algorithm>
#include <random>

#include "player/core/character_dictionary.h"
#include "player/core/limits.h"
#include "player/core/object_pool.h"
#include "player/display/button_instance.h"
#include "player/doc/doc.h"

namespace reelpane {
namespace {

/// A new object under `id`, added to the dictionary and kept in `objects`.
void AddNew(CharacterDictionary& dictionary, std::vector<CountedPtr<CharObject>>& objects, int32_t id) {
  objects.push_back(MakeCounted<CharObject>());
  objects.back()->SetId(id);
  dictionary.AddCharacter(objects.back().Get());
}

/// The ids of the dictionary's objects, in the order of its walk.
std::vector<int32_t> WalkedIds(const CharacterDictionary& dictionary) {
  std::vector<int32_t> ids;
  int64_t cursor = -1;
  while (const CharObject* object = dictionary.Next(cursor)) ids.push_back(object->GetId());
  return ids;
}

TEST(WeakPtr, ReadsNullAsSoonAsTheObjectBeginsToDie) {
  struct Watcher : RefCounted {
    ~Watcher() override {
      EXPECT_FALSE(self);
      const CountedPtr<Watcher> passing(this);
    }
    WeakPtr<Watcher> self = this;
  };
  auto object = MakeCounted<Watcher>();
  const WeakPtr<Watcher> weak = object.Get();
  EXPECT_EQ(weak.Get(), object.Get());
  EXPECT_EQ(object->GetRefCount(), 1);
  object = nullptr;
  EXPECT_EQ(weak.Get(), nullptr);
}

TEST(CharObject, ClassIdsTellKindsApart) {
  const auto button = MakeCounted<ButtonInstance>();
  const auto doc = MakeCounted<SpriteDoc>();
  EXPECT_TRUE(As<DisplayInstance>(button.Get()));
  EXPECT_FALSE(As<DisplayInstance>(doc.Get()));
  EXPECT_FALSE(As<ButtonInstance>(doc->GetRoot()));
  EXPECT_TRUE(doc->IsType(kAnyClass));
}

// Names of up to 15 characters stay inside the object, longer ones move to a block; a name given from the
// object's own name, inside or in a block, must survive the change between the two.
TEST(CharObject, KeepsEveryNameWhetherInsideOrNotAndWhenRenamedFromItself) {
  const std::string longest(kMaxNameLength + 1, 'n');
  const auto item = MakeCounted<CharacterInstance>();
  for (const size_t length : {0, 1, 14, 15, 16, 40, 15, 0, 1'024, 1'025, 3}) {
    SCOPED_TRACE(length);
    std::string name = longest.substr(0, length);
    if (!name.empty()) name.front() = 'a';
    item->SetName(name);
    name.resize(std::min(length, kMaxNameLength));
    EXPECT_EQ(item->GetName(), name);
    EXPECT_EQ(std::string(item->GetNameCStr()), name);
    for (const size_t cut : {size_t{1}, name.size() / 2}) {
      if (cut > item->GetName().size()) continue;
      const std::string expected = std::string(item->GetName()).substr(cut);
      item->SetName(item->GetName().substr(cut));
      EXPECT_EQ(item->GetName(), expected);
      EXPECT_EQ(std::string(item->GetNameCStr()), expected);
    }
  }
}

// The numbers from where the second table starts, that one too, are walked after those below.
TEST(CharacterDictionary, ReplacesRemovesAndWalksInOrder) {
  for (const int32_t secondFrom : {INT32_MAX, 0, 7}) {
    CharacterDictionary dictionary(secondFrom);
    const auto first = MakeCounted<CharObject>();
    dictionary.Add(first.Get(), 7);
    for (int id : {7, INT32_MAX, -1, INT32_MIN, 3}) {
      const auto object = MakeCounted<CharObject>();
      object->SetId(id);
      dictionary.AddCharacter(object.Get());
    }
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_FALSE(dictionary.Add(nullptr, 1));
    dictionary.Remove(3);
    dictionary.Remove(4);

    std::vector<int> ids;
    int64_t cursor = -1;
    while (const CharObject* object = dictionary.Next(cursor)) ids.push_back(object->GetId());
    EXPECT_THAT(ids, testing::ElementsAre(INT32_MIN, -1, 7, INT32_MAX)) << secondFrom;
    EXPECT_EQ(cursor, -1);
  }
}

TEST(CharacterDictionary, FindsEveryIdThroughGrowthAndRemovalInAnyOrder) {
  // Ids that share their low bits, and depths far apart, crowd the same slots.
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < 3'000; ++i) ids.push_back(i % 2 ? i * 1'024 : -16'384 + i);
  std::ranges::shuffle(ids, std::mt19937());
  CharacterDictionary dictionary;
  std::vector<CountedPtr<CharObject>> objects;
  for (int32_t id : ids) {
    objects.push_back(MakeCounted<CharObject>());
    dictionary.Add(objects.back().Get(), id);
  }
  // Removes every other one, then finds each that is left and none that went, and the last found again.
  for (size_t i = 0; i < ids.size(); i += 2) dictionary.Remove(ids[i]);
  for (size_t i = 0; i < ids.size(); ++i) {
    ASSERT_EQ(dictionary.Find(ids[i]), i % 2 ? objects[i].Get() : nullptr) << ids[i];
    ASSERT_EQ(dictionary.Find(ids[i]), i % 2 ? objects[i].Get() : nullptr) << ids[i];
  }
  dictionary.Remove(ids[1]);
  EXPECT_EQ(dictionary.Find(ids[1]), nullptr);
  dictionary.Add(objects[0].Get(), ids[1]);
  EXPECT_EQ(dictionary.Find(ids[1]), objects[0].Get());
  dictionary.Clear();
  EXPECT_EQ(objects[3]->GetRefCount(), 1);
}

// Numbers close together are kept by number, and the first that lies far off moves them all into the hash
// table: either way each is found and walked in ascending order, at either end of the range too.
TEST(CharacterDictionary, FindsNeighbouringNumbersInAnyOrderAndThenAFarOne) {
  const std::vector<std::vector<int32_t>> cases = {
      {5, 3, 4, 6, 9, 8},
      {INT32_MAX, INT32_MAX - 2, INT32_MAX - 1},
      {INT32_MIN + 2, INT32_MIN, INT32_MIN + 1},
      {100, 99, 98, 97, 96, 95, 94, 1'000'000, 93},
      {INT32_MAX, INT32_MIN},
  };
  for (const std::vector<int32_t>& ids : cases) {
    CharacterDictionary dictionary;
    std::vector<CountedPtr<CharObject>> objects;
    for (int32_t id : ids) {
      AddNew(dictionary, objects, id);
      for (size_t i = 0; i < objects.size(); ++i) ASSERT_EQ(dictionary.Find(ids[i]), objects[i].Get()) << id;
      ASSERT_EQ(dictionary.Find(7), nullptr) << id;
    }
    std::vector<int32_t> sorted = ids;
    std::ranges::sort(sorted);
    EXPECT_EQ(WalkedIds(dictionary), sorted) << ids[0];
  }

  // A window of numbers that moves along, up and then down: the newest come as the oldest go.
  CharacterDictionary dictionary;
  const auto object = MakeCounted<CharObject>();
  constexpr int32_t kWindow = 40;
  for (int32_t step = 0; step < 6'000; ++step) {
    const int32_t id = step < 3'000 ? step : 6'000 - step;
    dictionary.Add(object.Get(), id);
    if (step >= kWindow) dictionary.Remove(step < 3'000 + kWindow ? id - kWindow : id + kWindow);
  }
  for (int32_t id = -10; id < 3'100; ++id)
    ASSERT_EQ(dictionary.Find(id) != nullptr, id > 0 && id <= kWindow) << id;
}

// Neighbouring numbers that come in any order fill their range in the end, at either end of all numbers
// too; then some go, one is replaced and a far one comes: each is found, and the walk stays in order.
TEST(CharacterDictionary, FindsShuffledNeighboursOnceTheyFillTheirRangeAndAFarOneAfter) {
  constexpr int32_t kCount = 5'000;
  for (const int32_t least : {-2'000, INT32_MAX - kCount + 1, INT32_MIN}) {
    std::vector<int32_t> ids(kCount);
    for (int32_t i = 0; i < kCount; ++i) ids[i] = least + i;
    std::ranges::shuffle(ids, std::mt19937(7));
    CharacterDictionary dictionary;
    std::vector<CountedPtr<CharObject>> objects;
    for (int32_t id : ids) AddNew(dictionary, objects, id);
    for (size_t i = 0; i < ids.size(); i += 3) dictionary.Remove(ids[i]);
    const auto replacement = MakeCounted<CharObject>();
    replacement->SetId(ids[1]);
    dictionary.AddCharacter(replacement.Get());
    const auto far = MakeCounted<CharObject>();
    far->SetId(least > 0 ? INT32_MIN + 1 : least + 1'000'000);
    dictionary.AddCharacter(far.Get());

    std::vector<int32_t> expected = {far->GetId()};
    for (size_t i = 0; i < ids.size(); ++i) {
      CharObject* const found = dictionary.Find(ids[i]);
      const bool held = i % 3 != 0;
      ASSERT_EQ(found, !held    ? nullptr
                       : i == 1 ? replacement.Get()
                                : objects[i].Get())
          << least << " " << ids[i];
      if (held) expected.push_back(ids[i]);
    }
    EXPECT_EQ(dictionary.Find(far->GetId()), far.Get());
    // Just outside the range, on both sides, counting round past the greatest number to the least.
    for (const uint32_t beyond : {static_cast<uint32_t>(least) - 1, static_cast<uint32_t>(least) + kCount})
      EXPECT_EQ(dictionary.Find(static_cast<int32_t>(beyond)), nullptr) << least;
    EXPECT_EQ(objects[1]->GetRefCount(), 1);
    std::ranges::sort(expected);
    EXPECT_EQ(WalkedIds(dictionary), expected) << least;
  }
}

// A table large enough to lie on pages of its own still finds each object, and lets go of them by ascending
// id, as a small one does; and so does a dictionary whose numbers lie half in its second table.
TEST(CharacterDictionary, LetsGoOfItsObjectsByAscendingIdAtAnySize) {
  struct Noted : CharObject {
    explicit Noted(std::vector<int32_t>& released) : released_(released) {}
    ~Noted() override { released_.push_back(GetId()); }
    std::vector<int32_t>& released_;
  };
  for (const auto& [count, split] :
       {std::pair(40, false), std::pair(70'000, false), std::pair(-40, false), std::pair(-70'000, false),
        std::pair(-70'000, true), std::pair(40, true)}) {
    // Below 0: the numbers are neighbours.
    const int32_t stride = count > 0 ? 7 : 1;
    std::vector<int32_t> ids(std::abs(count));
    for (int32_t i = 0; i < std::ssize(ids); ++i) ids[i] = i * stride - count;
    const int32_t secondFrom = split ? ids[ids.size() / 2] : INT32_MAX;
    std::ranges::shuffle(ids, std::mt19937(count));
    std::vector<int32_t> released;
    CharacterDictionary dictionary(secondFrom);
    std::vector<CharObject*> objects;
    for (int32_t id : ids) {
      const auto object = MakeCounted<Noted>(released);
      object->SetId(id);
      dictionary.AddCharacter(object.Get());
      objects.push_back(object.Get());
    }
    for (size_t i = 0; i < ids.size(); ++i) ASSERT_EQ(dictionary.Find(ids[i]), objects[i]) << ids[i];
    EXPECT_EQ(dictionary.Find(1), nullptr);
    dictionary.Clear();
    EXPECT_EQ(dictionary.Find(ids[0]), nullptr);
    std::ranges::sort(ids);
    EXPECT_EQ(released, ids) << count << " " << split;
  }
}

TEST(ObjectPool, EachObjectKeepsItsOwnRoomThroughManyBlocksAndReuse) {
  constexpr size_t kSize = 600;
  constexpr size_t kWords = kSize / sizeof(uint32_t);
  ObjectPool pool(kSize);
  std::vector<std::pair<uint32_t*, uint32_t>> live;
  const auto make = [&](uint32_t mark) {
    auto* object = static_cast<uint32_t*>(pool.Allocate(kSize));
    std::fill_n(object, kWords, mark);
    live.emplace_back(object, mark);
    if (!SANITIZED) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(object) % 64, 0u);
    }
  };
  // Some 3,400 fit in a block.
  for (uint32_t mark = 0; mark < 12'000; ++mark) make(mark);
  std::shuffle(live.begin(), live.end(), std::mt19937());
  for (size_t i = 0; i < 9'000; ++i) pool.Free(live[i].first, kSize);
  live.erase(live.begin(), live.begin() + 9'000);
  for (uint32_t mark = 20'000; mark < 25'000; ++mark) make(mark);

  auto* larger = static_cast<uint32_t*>(pool.Allocate(kSize + 1));
  std::fill_n(larger, kWords, 7);
  for (const auto& object : live) {
    EXPECT_EQ(std::count(object.first, object.first + kWords, object.second), kWords) << object.second;
  }
  pool.Free(larger, kSize + 1);
  for (const auto& object : live) pool.Free(object.first, kSize);
}

}  // namespace
}  // namespace reelpane
