/*
 * Checks where an object's info looks for members and where it sends requests. Most tests give one
 * name or request several possible sources, such as run-time members, class rows, parts, attached
 * objects and base classes, and then observe which source answers. Others cover registration from
 * several threads, reference counts and a proxy that creates members on demand. Members added to
 * class or global lists are visible to other lamps, so the test that adds them also removes them.
 */
#include <gmock/gmock.h>

#include <latch>
#include <thread>

#include "framework/reflection/class_info.h"
#include "framework/reflection/lamp.h"
#include "framework/reflection/object_info_proxy.h"
#include "framework/values/test_types.h"

namespace reelpane::lamps {
namespace {

using testing::ElementsAre;
using Reflection = LampTest;

TEST_F(Reflection, AClassRegistersOnceEvenFromSeveralThreads) {
  static std::atomic<int> registrations;
  struct Chandelier : Lamp {
    ClassBinding Reflect() override {
      // C++ initialises a local static once even when threads race for it, and the losers wait.
      // The callback that counts registrations therefore runs a single time.
      static const ClassInfoHolder kClass(this, "Chandelier", Base<Lamp>(),
                                          [](Chandelier&, ClassDefinition&) { ++registrations; });
      return kClass.Bind(this);
    }
  };
  std::array<std::string, 6> levels;
  std::latch start(levels.size());
  {
    // The threads are joined when this vector goes out of scope, so the checks below see finished
    // results.
    std::vector<std::jthread> threads;
    for (std::string& level : levels) {
      threads.emplace_back([&] {
        const auto object = MakeComObject<Chandelier>();
        // Each thread creates its object first and then waits here, so that the first requests for
        // the class come as close together as possible.
        start.arrive_and_wait();
        GetObjectInfo(object)->GetMemberQuery()->AddValueByCode("Own", "real"_cc);
        level = TextOf(BindPropertyPath(object, "Level"));
        ReflectClearDynamic(object);
      });
    }
  }
  EXPECT_EQ(registrations, 1);
  EXPECT_THAT(levels, testing::Each("0.500000"));
}

TEST_F(Reflection, NamesAreFoundInTheClassThenItsPartsThenItsBase) {
  lamp->dimmer.lit = true;
  // A bare "Lit" gives the lamp's own 0 although the dimmer's is 1. A qualifier may be a part's
  // name or its class name, so "Dimmer" and "Knob" both work. It also narrows the search to that
  // class: "Lamp::Height" fails because Height belongs to the base. Names are case-sensitive.
  const std::pair<const char*, const char*> cases[] = {
      {"Watts", "60"},           {"Lamp::Watts", "60"}, {"Fixture::Watts", "100"}, {"Height", "2.000000"},
      {"Lamp::Height", "fails"}, {"Lit", "0"},          {"Dimmer::Lit", "1"},      {"Knob::Lit", "1"},
      {"Level", "0.500000"},     {"watts", "fails"},    {"Other::Watts", "fails"}, {"Lamp:Watts", "fails"},
      {"Lamp::", "fails"},       {"::Watts", "fails"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(TextOf(Find(name)), expected) << name;
  EXPECT_EQ(TextOf(FindPropertyRefById(info, "high"_cc)), "2.000000");
  // Lit was given no id, so it has a generated one. A code of four ASCII characters has a top byte
  // of at most 0x7F and cannot collide with it.
  EXPECT_GT(Find("Lit").member->GetId(), 0xFF000000);
  EXPECT_EQ(Find("Watts").member->GetId(), Find("Lit").member->GetId() + 1);
}

TEST_F(Reflection, IndexesWalkEveryListOnce) {
  info->GetMemberQuery()->AddValueByCode("Own", "it32"_cc);
  lamp->plug = RefPtr<ObjectInterface>(MakeComObject<Fixture>());
  std::vector<std::string> names;
  // An index past the end gives an empty reference, which ends the loop. The number of names
  // gathered so far is the next index.
  while (PropertyRef property = PropertyRefAt(info, names.size()))
    names.push_back(property.member->GetName());
  // The run-time member comes first, then the lamp's eight rows, the dimmer's two, the two of the
  // plugged Fixture and the two of the base, which makes 15.
  EXPECT_THAT(names, ElementsAre("Own", "Lit", "Watts", "Label", "Serial", "Transform", "Next", "Spots",
                                 "Others", "Level", "Lit", "Watts", "Height", "Watts", "Height"));
  EXPECT_EQ(PropertyCountOf(info), names.size());
  // Mark and Self come from the lamp, and Describe counts twice, once for the plugged Fixture and
  // once for the base.
  EXPECT_EQ(info->GetMemberQuery()->MethodCount(), 4u);
}

TEST_F(Reflection, RunTimeMembersHideOthersUntilTheyAreRemoved) {
  MemberQuery& query = *info->GetMemberQuery();
  ASSERT_TRUE(query.AddValueByCode("Watts", "str_"_cc) && Find("Watts").SetValue(String("first")));
  // The second Watts is put in front of the first and does not replace it, which is why "first"
  // reappears once the newer one is removed.
  ASSERT_TRUE(query.AddValueByCode("Watts", "real"_cc));
  EXPECT_EQ(TextOf(Find("Watts")), "0.000000");
  EXPECT_EQ(TextOf(ReflectFindProperty(MakeComObject<Lamp>(), "Watts")), "60");

  EXPECT_TRUE(RemoveDynamicProperty(info, "Watts"));
  EXPECT_EQ(TextOf(Find("Watts")), "first");
  EXPECT_TRUE(ClearDynamicProperties(info));
  EXPECT_EQ(TextOf(Find("Watts")), "60");
  EXPECT_TRUE(info->GetMemberFlags().IsEmpty());

  EXPECT_FALSE(RemoveDynamicProperty(info, "Watts"));
  // AddValueByCode refuses an empty name, while AddDynamicProperty accepts a member without one,
  // as the next test shows.
  EXPECT_FALSE(query.AddValueByCode("", "real"_cc) || query.AddValueByCode("Own", "char"_cc));
}

TEST_F(Reflection, ANullNameIsTheEmptyName) {
  auto zero = [](void*, void* destination) { return StoreValue(0, destination), true; };
  ASSERT_TRUE(
      AddDynamicProperty(info, CreatePropertyMember(nullptr, TypeOf<int32_t>(), zero, nullptr).Get()));
  EXPECT_EQ(TextOf(Find("")), "0");
  EXPECT_TRUE(RemoveDynamicProperty(info, nullptr));
}

TEST_F(Reflection, AMemberThatWasRenamedCanStillBeRemoved) {
  char name[] = "Old";
  AddDynamicProperty(info, CreatePropertyMember(name, TypeOf<int32_t>(), nullptr, nullptr).Get());
  name[0] = 'A';
  // Clearing must empty the list whatever the member's name reads by now, so a search by the
  // current name would not be enough.
  EXPECT_TRUE(ClearDynamicProperties(info));
  EXPECT_FALSE(Find("Old") || info->GetDynamicProperties().At(0));
}

struct Link : ObjectLink {
  explicit Link(RefPtr<ObjectInterface> target) : target(target) {}
  IUnknown* FindInterface(const Guid&) { return nullptr; }
  const char* GetName() override { return "Link"; }
  ObjectInfo* ObjectInfoOf(ObjectInfo*) override { return GetObjectInfo(target); }
  // This counted reference keeps the target alive after the test has dropped its own.
  RefPtr<ObjectInterface> target;
};

TEST_F(Reflection, AttachedObjectsAreSearchedLatestFirstAndAskedEarliestFirst) {
  std::vector<float> asked;
  for (float height : {3, 4}) {
    const auto other = MakeComObject<Fixture>();
    other->height = height;
    // Returning false lets the request travel on to the next object. With true, the second one
    // would not be asked.
    other->onRequest = [&asked, height](FourCC) { return asked.push_back(height), false; };
    info->GetAttachedObjects().Add(MakeComObject<Link>(other).Get());
  }
  // The lamp inherits a Height of 2, so this also shows that attached objects are searched before
  // the base.
  EXPECT_EQ(TextOf(Find("Height")), "4.000000");
  EXPECT_EQ(TextOf(Find("Link::Watts")), "100");
  EXPECT_FALSE(lamp->Dispatch(nullptr, "ping"_cc, 0, 0));
  EXPECT_THAT(asked, ElementsAre(3, 4));
}

TEST_F(Reflection, ClassAndGlobalMembersReachEveryObjectWithoutLockingTheModule) {
  for (DynamicPropertyList* list :
       {&info->GetClassInfo()->GetDynamicProperties(), &ClassRegistry::Instance().GetDynamicProperties()}) {
    const int32_t locks = ModuleLock::Count();
    list->Add(CreateDynamicValue("Shared", TypeOf<int32_t>()).Get());
    // The lists belong to the class and to the registry, not to one object, so a lock held by a
    // member would outlast the lamps.
    EXPECT_EQ(ModuleLock::Count(), locks);
    Find("Shared").SetValue(5);
    // The 5 was written through another lamp. The value is stored in the shared member and not per
    // object.
    EXPECT_EQ(TextOf(ReflectFindProperty(MakeComObject<Lamp>(), "Shared")), "5");
    // Left in place, the member would turn up in the searches and counts of later tests.
    EXPECT_TRUE(list->Remove("Shared"));
  }
}

TEST_F(Reflection, EachObjectKnowsItsOwnDerivedClass) {
  // The table of bases is shared by the whole class, so info is passed along to say which object's
  // Fixture is meant.
  ObjectInfo* base = info->GetClassInfo()->GetBaseParts().ObjectInfoByName("Fixture", info);
  EXPECT_EQ(base, Find("Height").owner);
  EXPECT_EQ(base->GetOwner(), static_cast<Fixture*>(lamp.Get()));
  EXPECT_EQ(base->GetDerivedObjectInfo(), info);
  EXPECT_FALSE(GetObjectInfo(MakeComObject<Fixture>())->GetDerivedObjectInfo());
}

TEST_F(Reflection, AskingForTheObjectInfoCountsOnTheOwnerOnlyWhenToldTo) {
  ObjectInfo* out = nullptr;
  EXPECT_FALSE(lamp->Dispatch(&out, kQueryObjectInfo, 0, 3) ||
               lamp->Dispatch(nullptr, kQueryObjectInfo, 0, 1));
  // The lamp pointer of the test holds the one reference, so the refused requests have added none.
  EXPECT_EQ(ReferencesTo(info), 1u);
  ASSERT_TRUE(lamp->Dispatch(&out, kQueryObjectInfo, 0, kCountedObjectInfo));
  EXPECT_EQ(out, info);
  EXPECT_EQ(out->Release(), 1u);
  EXPECT_EQ(info->GetOwnerUnknown(), static_cast<OuterUnknown*>(lamp.Get()));
}

TEST_F(Reflection, RequestsGoToHooksThenPartsThenTheBaseWhoseHandlerMayChangeMembers) {
  struct Interceptor : DispatchHook {
    IUnknown* FindInterface(const Guid&) { return nullptr; }
    bool Hook(ObjectInfo*, void*, FourCC selector, uintptr_t, uint32_t) override {
      return selector == "hook"_cc;
    }
  };
  std::vector<FourCC> seenByBase;
  lamp->onRequest = [&](FourCC selector) {
    seenByBase.push_back(selector);
    // The new member is added while the request is still on its way, so dispatching must tolerate
    // a change to the member lists.
    return selector == "grow"_cc && info->GetMemberQuery()->AddValueByCode("Grown", "it32"_cc);
  };
  info->GetDispatchHook().SetHook(MakeComObject<Interceptor>().Get());

  for (FourCC selector : {"hook"_cc, "dim_"_cc, "grow"_cc})
    EXPECT_TRUE(lamp->Dispatch(nullptr, selector, 0, 0));
  info->GetDispatchHook().SetHook(nullptr);
  EXPECT_FALSE(lamp->Dispatch(nullptr, "hook"_cc, 0, 0));
  // The dimmer took "dim_", so the base did not see it. "hook" arrives once the hook has been
  // removed, and is refused there.
  EXPECT_THAT(seenByBase, ElementsAre("grow"_cc, "hook"_cc));
  EXPECT_TRUE(Find("Grown"));
}

/// Makes a value for any name that it is asked for.
struct Obliging : Fixture {
  bool Dispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) override {
    return proxy.GetInterface(out, selector, argument, flags);
  }
  // The wrapped query is searched first. If the name is missing, an integer member is added and a
  // second search fills the sink with it.
  ObjectInfoProxy proxy{*this, [this](MemberSink& sink, const char* name) {
                          MemberQuery& query = proxy.WrappedQuery();
                          return query.FindProperty(sink, name) ||
                                 (query.AddValueByCode(name, "it32"_cc) && query.FindProperty(sink, name));
                        }};
};

TEST_F(Reflection, AProxyAnswersNamesItselfAndForwardsTheRest) {
  const auto object = MakeComObject<Obliging>();
  object->onRequest = [](FourCC) { return true; };
  ObjectInfo* proxy = GetObjectInfo(object);
  EXPECT_EQ(PropertyCountOf(proxy), 2u);
  EXPECT_EQ(TextOf(FindPropertyRef(proxy, "Anything")), "0");
  // Looking up "Anything" has created it, so a mere search raises the count from 2 to 3.
  EXPECT_EQ(PropertyCountOf(proxy), 3u);
  EXPECT_TRUE(proxy->Dispatch(nullptr, "ping"_cc, 0, 0));

  lamp->plug = RefPtr<ObjectInterface>(object);
  EXPECT_EQ(TextOf(Find("Plug::Else")), "0");

  // The search of an object of the same class must not hold the lock that the new member needs.
  const auto holder = MakeComObject<Fixture>();
  // Obliging has no Reflect of its own, so it shares Fixture's class info with holder. Searching
  // holder reaches it through the link, and it then adds "More" in the middle of that search.
  GetObjectInfo(holder)->GetAttachedObjects().Add(MakeComObject<Link>(object).Get());
  EXPECT_EQ(TextOf(ReflectFindProperty(holder, "More")), "0");
}

}  // namespace
}  // namespace reelpane::lamps
