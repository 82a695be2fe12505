/*
 * Tests how an animator ties its targets to properties of elements, by code and by name. Writing
 * trgt adds a target from an element and a code, while the reflected Targets list shows the
 * targets as text that can be edited. The fixture supplies a lamp that is linked to the scene root
 * and has the dynamic value watt. Names are looked up among the scene's elements, so a lamp that
 * is not linked might not be found.
 */
#include "framework/elements/scene_test.h"

namespace reelpane {
namespace {

class Animator : public SceneTest {
 protected:
  void SetUp() override {
    lamp->AddDynamicValue("watt"_cc, "it32"_cc);
    lamp->SetParent(scene->root.Get());
  }
  // The fixture's members outlive TearDown, so their references are dropped by hand here, before
  // the base class expects a lock count of 0.
  void TearDown() override {
    animator.Release();
    lamp.Release();
    SceneTest::TearDown();
  }

  bool AddTarget(ElementInterface* element, FourCC code) {
    const TargetValue value{.element = element, .code = code};
    return animator->SetProperty("trgt"_cc, &value, sizeof value);
  }
  ElementRef Name(uint32_t index) { return ReflectFindProperty(animator, "Targets").At(index); }
  std::string NameText(uint32_t index) {
    String name;
    Name(index).GetValue(&name);
    return name.Text();
  }

  RefPtr<KVQ_BaseAnimator> animator = scene->Make<KVQ_BaseAnimator>();
  RefPtr<KVQ_TimeBase> lamp = scene->Make("lamp");
};

TEST_F(Animator, BindsReflectedMembersAndPlainProperties) {
  EXPECT_FALSE(AddTarget(nullptr, "watt"_cc));
  ASSERT_TRUE(AddTarget(lamp.Get(), "watt"_cc));
  ASSERT_TRUE(AddTarget(lamp.Get(), "time"_cc));
  EXPECT_EQ(NameText(0), "lamp.watt");
  EXPECT_EQ(NameText(1), "lamp.oldpropwrapper_time");
  EXPECT_TRUE(animator->ResolveTarget(0).SetValue(60));
  EXPECT_TRUE(animator->ResolveTarget(1).SetValue(1.5f));
  EXPECT_EQ(IntOf(*lamp, "watt"_cc), 60);
  EXPECT_EQ(lamp->GetTime(), 1.5f);

  TargetValue first;
  ASSERT_TRUE(animator->GetProperty("trgt"_cc, &first, sizeof first));
  // GetProperty hands out a reference along with the element. Adopt takes it over without adding
  // another and gives it back at the end of the statement.
  EXPECT_EQ(RefPtr<ElementInterface>::Adopt(first.element).Get(), lamp.Get());
  EXPECT_EQ(animator->TargetElement(2), nullptr);
}

TEST_F(Animator, NamesAndLinksAnUnnamedElement) {
  const auto nameless = scene->Make();
  ASSERT_TRUE(AddTarget(nameless.Get(), 0));
  EXPECT_THAT(NameText(0), testing::MatchesRegex("generated_0x[0-9a-f]+\\.oldpropwrapper_0000"));
  EXPECT_EQ(nameless->GetParent(), scene->root.Get());
}

TEST_F(Animator, AnEditedNameBindsAgainAndForgetsWhatItHeld) {
  // No target was added before this, so writing name 0 also has to make the entry.
  ASSERT_TRUE(Name(0).SetValue(String("lamp.oldpropwrapper_visb")));
  EXPECT_EQ(animator->TargetPropertyId(0), "visb"_cc);
  EXPECT_EQ(animator->TargetElement(0), lamp.Get());
  ASSERT_TRUE(Name(0).SetValue(String("nobody.oldpropwrapper_visb")));
  // Asks twice, because a failed lookup must not fall back on the old lamp binding at a later try
  // either.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(animator->TargetPropertyId(0), 0u);
    EXPECT_EQ(animator->TargetElement(0), nullptr);
  }
  animator->SetVersion(316);
  ASSERT_TRUE(Name(0).SetValue(String(" lamp.oldpropwrapper_time\n")));
  EXPECT_EQ(animator->TargetPropertyId(0), "time"_cc);
}

TEST_F(Animator, RemoveObjectDropsThatObjectsTargetsOnly) {
  const auto other = scene->Make("other");
  AddTarget(lamp.Get(), "watt"_cc);
  AddTarget(other.Get(), "time"_cc);
  AddTarget(lamp.Get(), "time"_cc);
  const auto object = Query<IUnknown>(lamp->OwnerFace());
  const TypedRef argument[] = {object};
  EXPECT_FALSE(FindMethodRef(GetObjectInfo(animator), "RemoveObject").Invoke(argument).IsEmpty());
  // The lamp's entries at 0 and 2 are gone, and the one between them has moved to 0.
  ASSERT_EQ(animator->TargetCount(), 1u);
  EXPECT_EQ(animator->TargetElement(0), other.Get());
}

TEST_F(Animator, ReplacingTheWholeListKeepsTheBindingsUntilTheyAreMarkedStale) {
  ASSERT_TRUE(AddTarget(lamp.Get(), "watt"_cc));
  ASSERT_EQ(animator->TargetPropertyId(0), "watt"_cc);
  String name("lamp.oldpropwrapper_time");
  const ArrayValue names{&name, TypeOf<String>(), 1};
  const PropertyRef targets = ReflectFindProperty(animator, "Targets");
  ASSERT_TRUE(targets.SetValue({&names, targets.Type()}));
  // The text already says time, but the old binding answers until MarkTargetsStale is called. An
  // edit of a single entry, as in the test of edited names, needs no such call.
  EXPECT_EQ(animator->TargetPropertyId(0), "watt"_cc);
  animator->MarkTargetsStale();
  EXPECT_EQ(animator->TargetPropertyId(0), "time"_cc);
}

}  // namespace
}  // namespace reelpane
