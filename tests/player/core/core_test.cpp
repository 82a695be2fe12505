#include <gmock/gmock.h>

#include "player/core/character_dictionary.h"
#include "player/display/button_instance.h"
#include "player/doc/doc.h"

namespace reelpane {
namespace {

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

TEST(CharacterDictionary, ReplacesRemovesAndWalksInOrder) {
  CharacterDictionary dictionary;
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
  EXPECT_THAT(ids, testing::ElementsAre(INT32_MIN, -1, 7, INT32_MAX));
  EXPECT_EQ(cursor, -1);
}

}  // namespace
}  // namespace reelpane
