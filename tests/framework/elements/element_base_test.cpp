/*
 * Tests what an element does apart from its children: sized properties, the link to a parent, and
 * dynamic values or host objects that serve as properties. Dynamic members can be reached both by
 * code and through reflection. Several tests compare reference or lock counts, because linking and
 * unlinking decide how long an element lives. The last test checks in which form a host is told a
 * component type.
 */
#include "framework/elements/scene_test.h"
#include "framework/host/scene_host.h"
#include "framework/reflection/property_path.h"

namespace reelpane {
namespace {

using Element = SceneTest;

TEST_F(Element, NameAndStateBitsArePropertiesOfExactSize) {
  const auto element = scene->Make();
  EXPECT_EQ(element->PropertySize("name"_cc, 0), 1u);
  // Takes 4 of the 9 letters, so "lamp" is stored. Reading it needs 5 bytes because of the
  // terminator, which is also why a nameless element reports size 1.
  ASSERT_TRUE(element->SetProperty("name"_cc, "lamplight", 4));
  char name[5];
  EXPECT_FALSE(element->GetProperty("name"_cc, name, 4));
  ASSERT_TRUE(element->GetValueAt("name"_cc, 0, name, 5));
  EXPECT_STREQ(name, "lamp");
  EXPECT_FALSE(element->GetValueAt("name"_cc, 1, name, 5));

  element->SetDirty(true);
  EXPECT_EQ(IntOf(*element, "dirt"_cc), 1);
  // The low byte of 256 is zero, so a setter that looked at one byte would take this for off.
  EXPECT_TRUE(element->WriteProperty("sel_"_cc, 256));
  // The same value as in the next write, but as an int it has the wrong size and is refused.
  EXPECT_FALSE(element->WriteProperty("runo"_cc, 1));
  EXPECT_TRUE(element->WriteProperty("runo"_cc, true));
  EXPECT_EQ(element->GetStateFlags().Bits(), 0xFu);
}

TEST_F(Element, ALinkHoldsBothEndsAndMovesWhole) {
  const auto element = scene->Make();
  const auto other = MakeElement<FakeRoot>();
  ASSERT_TRUE(element->SetParent(scene->root.Get()));
  // Measured while linked, as the baseline: a move has to drop the references of the old link and
  // take as many for the new one.
  const uint32_t linkedCount = element->GetRefCount();

  other->refuses = true;
  EXPECT_FALSE(element->SetParent(other.Get()));
  EXPECT_EQ(element->GetParent(), scene->root.Get());
  other->refuses = false;
  EXPECT_TRUE(element->SetParent(other.Get()));
  EXPECT_EQ(element->GetRefCount(), linkedCount);
  EXPECT_EQ(scene->root->GetRefCount(), 1u);
  EXPECT_THAT(scene->root->linked, testing::IsEmpty());

  EXPECT_TRUE(element->SetParent(nullptr));
  EXPECT_FALSE(element->IsAttached());
  EXPECT_EQ(element->GetRefCount(), 1u);
}

TEST_F(Element, UnlinkingTheLastHolderDestroysItUnlessItIsKeptAlive) {
  struct Kept : KVQ_TimeBase {
    bool KeepAliveWhenDetached() override { return true; }
  };
  // Leaves the parent link as the sole holder: the clear drops what the root's member list has,
  // and the by-value parameter is gone once the calling statement ends. The result is a bare
  // pointer, so doomed must not be touched after it is unlinked.
  const auto linkedAlone = [&](RefPtr<KVQ_TimeBase> element) {
    element->SetParent(scene->root.Get());
    scene->root->ClearDynamicMembers();
    return element.Get();
  };
  KVQ_TimeBase* doomed = linkedAlone(scene->Make());
  KVQ_TimeBase* kept = linkedAlone(scene->Make<Kept>());
  EXPECT_TRUE(doomed->SetParent(nullptr));
  EXPECT_TRUE(kept->SetParent(nullptr));
  EXPECT_THAT(scene->root->linked, testing::IsEmpty());
  // KeepAliveWhenDetached leaves one reference behind, which the test has to release itself.
  EXPECT_EQ(kept->Release(), 0u);
}

TEST_F(Element, UnlinkingDestroysAnElementThatOnlyItsParentsMemberListHeld) {
  const int32_t locks = ModuleLock::Count();
  // The reference from Make ends with this statement, so the root alone keeps the lamp. An
  // unchanged lock count at the end shows that unlinking destroyed it.
  scene->Make("lamp")->SetParent(scene->root.Get());
  EXPECT_TRUE(scene->root->FindElement("lamp")->SetParent(nullptr));
  EXPECT_EQ(ModuleLock::Count(), locks);
}

TEST_F(Element, DynamicValuesArePropertiesAndMembers) {
  const auto element = scene->Make();
  EXPECT_FALSE(element->AddDynamicValue("odd_"_cc, "what"_cc));
  ASSERT_TRUE(element->AddDynamicValue("lpnm"_cc, "it32"_cc));
  EXPECT_EQ(element->PropertyType("lpnm"_cc), "it32"_cc);
  EXPECT_TRUE(ReflectFindProperty(element, "lpnm").SetValue(String("12")));
  EXPECT_EQ(IntOf(*element, "lpnm"_cc), 12);
  EXPECT_TRUE(element->RemoveDynamicMember("lpnm"_cc, 0));
  EXPECT_FALSE(element->HasProperty("lpnm"_cc, 0));
}

// A host object with a single number as its value. It lives on a test's stack, so Dispose counts
// calls and frees nothing. In Read and Write, memcpy returns its destination, which converts to
// true.
struct Gauge final : DynamicObject {
  explicit Gauge(FourCC type) : type(type) {}
  void Dispose() override { ++disposals; }
  FourCC Code() override { return "fuel"_cc; }
  FourCC TypeCode() override { return type; }
  uint32_t ValueSize() override { return sizeof level; }
  bool Read(void* destination, uint32_t size, ElementInterface*) override {
    return std::memcpy(destination, &level, size);
  }
  bool Write(const void* source, uint32_t size, ElementInterface* element) override {
    writer = element;
    return std::memcpy(&level, source, size);
  }

  FourCC type;
  int32_t level = 0;
  int disposals = 0;
  ElementInterface* writer = nullptr;
};

TEST_F(Element, AHostObjectServesAsAPropertyUntilItIsRemoved) {
  Gauge gauge("it32"_cc);
  Gauge foreign("gaug"_cc);
  const auto element = scene->Make();
  ASSERT_TRUE(element->AddDynamicObject(&gauge, 0));
  // Refused because gauge already holds the code fuel. Once the members are cleared, the same
  // object is accepted, so its unusual type was not the obstacle.
  EXPECT_FALSE(element->AddDynamicObject(&foreign, 0));
  EXPECT_TRUE(element->WriteProperty("fuel"_cc, 40));
  EXPECT_EQ(gauge.writer, element.Get());
  EXPECT_EQ(IntOf(*element, "fuel"_cc), 40);
  element->ClearDynamicMembers();
  EXPECT_EQ(gauge.disposals, 1);

  ASSERT_TRUE(element->AddDynamicObject(&foreign, 0));
  EXPECT_EQ(element->PropertyType("fuel"_cc), "gaug"_cc);
  EXPECT_EQ(ReflectFindProperty(element, "fuel").Type()->Size(), 4u);
  element->ClearDynamicMembers();
}

TEST_F(Element, AnOldHostIsToldTheComponentTypeByIndex) {
  // At this version the host receives an index, 5 for the known type, and a type that has none is
  // refused. One version later it receives the type itself.
  scene->version = 0x03000D27;
  EXPECT_FALSE(SceneHost::InvokeWithComponentType(scene.Get(), 0x414243, 4));
  EXPECT_TRUE(SceneHost::InvokeWithComponentType(scene.Get(), kSwfComponentType, 4));
  EXPECT_EQ(scene->componentType, 5u);
  ++scene->version;
  EXPECT_TRUE(SceneHost::InvokeWithComponentType(scene.Get(), kSwfComponentType, 4));
  EXPECT_EQ(scene->componentType, kSwfComponentType);
}

}  // namespace
}  // namespace reelpane
