/*
 * Checks how objects answer interface queries, when the module may be unloaded, and how tables of
 * classes and modules are registered with a host. ScaledTime serves as the sample object, and its
 * creation and release move the count in ModuleLock. That count is shared by the whole program, so
 * a test has to give back what it took before the next one reads it. Registries plays the host for
 * the table tests and records what it is told.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "framework/com/class_table.h"
#include "framework/com/com_object.h"
#include "framework/com/global_services.h"
#include "framework/elements/time_source_client.h"

namespace reelpane {
namespace {

using testing::ElementsAre;

TEST(QueryInterface, AnswersUnknownThenTheTableThenTheModule) {
  const RefPtr<TimeSourceInterface> source = MakeComObject<ScaledTime>();
  const auto rate = QueryRateControl(source.Get());
  ASSERT_TRUE(rate);
  EXPECT_EQ(Query<IUnknown>(rate.Get()), Query<IUnknown>(source.Get()));
  EXPECT_EQ(Query<ModuleObject>(rate.Get()).Get(), &ModuleObject::Own());

  // Starts as a non-null address, so the null check below proves that a refused query clears its
  // output.
  void* face = &face;
  EXPECT_EQ(source->QueryInterface(EndNotifierInterface::kId, &face), kErrNoInterface);
  EXPECT_EQ(face, nullptr);
  EXPECT_EQ(source->QueryInterface(IUnknown::kId, nullptr), kErrNullOutput);
}

TEST(ModuleLock, UnloadNeedsFiveIdlePollsInARow) {
  // Returns the number of the first poll that says yes. A result of 10 means that nine polls said
  // no, as the loop stops before it makes a tenth.
  const auto pollsUntilYes = [] {
    int polls = 1;
    while (polls < 10 && !ModuleLock::CanUnload(false)) ++polls;
    return polls;
  };
  auto object = MakeComObject<ScaledTime>();
  EXPECT_FALSE(ModuleLock::CanUnload(true));
  EXPECT_EQ(pollsUntilYes(), 10);
  object.Release();
  EXPECT_TRUE(ModuleLock::CanUnload(true));
  EXPECT_EQ(pollsUntilYes(), 5);
  EXPECT_EQ(pollsUntilYes(), 1);
  // The temporary object dies with this statement, yet its short life makes the idle polls count
  // from the start again.
  MakeComObject<ScaledTime>();
  EXPECT_EQ(pollsUntilYes(), 5);
}

TEST(ModuleLock, InnerReferencesKeepTheObjectButNotTheModule) {
  RefPtr<TimeSourceInterface> owner = MakeComObject<ScaledTime>();
  TimeSourceInterface* object = owner.Get();
  // Neither inner reference adds to the module's count, but both hold the object, so the bare
  // pointer stays valid until ReleaseUnpinned gives up the last one.
  AddRefWithinModule(object);
  AddRefUnpinned(object);
  owner.Release();
  EXPECT_EQ(ModuleLock::Count(), 0);
  ReleaseWithinModule(object);
  EXPECT_EQ(object->MapTime(1, 2), 3);
  ReleaseUnpinned(object);
  EXPECT_EQ(ModuleLock::Count(), 0);
}

TEST(Module, KnowsItsFileName) { EXPECT_STREQ(Module::GetName(), "framework_tests"); }

struct Registries : HostClassRegistry, ModuleRegistry {
  IUnknown* FindInterface(const Guid& id) {
    if (hasClasses && id == HostClassRegistry::kId) return static_cast<HostClassRegistry*>(this);
    return hasModules ? FindFace<ModuleRegistry>(this, id) : nullptr;
  }
  Result Register(const Guid&, const char* path, uint32_t) override { return Note(path); }
  Result Unregister(const Guid&) override { return Note("gone"); }
  Result Register(const char* name, uint32_t, bool) override { return Note(name); }
  Result Note(const char* text) {
    if (text == refused) return kErrBadArgument;
    calls.push_back(text);
    return kOk;
  }

  bool hasClasses = true;
  bool hasModules = true;
  std::string refused;
  std::vector<std::string> calls;
};

constexpr Guid kClassId = MakeGuid("01234567-89AB-CDEF-0123-456789ABCDEF");
constexpr CreatorFunction kCreator = CreateInstance<ComObject<ScaledTime>, OuterUnknown, IUnknown>;
// Both rows have the same id and the second has no creator, so a lookup that took the later row
// would return null.
constexpr ClassRow kClasses[] = {{"first", kClassId, kCreator}, {"second", kClassId, nullptr}};
constexpr ModuleRow kModules[] = {{"first", "needed", 1, false}};
constexpr ClassTable kTable{kClasses, kModules};

TEST(ClassTable, RegistersWithWhicheverRegistryTheHostHas) {
  const struct {
    bool classes, modules;
    const char* refused;
    Result result;
    std::vector<std::string> calls;
  } cases[] = {
      {true, true, "", kOk, {"first", "second", "needed"}},
      {true, false, "", kOk, {"first", "second"}},
      {false, true, "", kOk, {"needed"}},
      {false, false, "", kErrNoRegistry, {}},
      {true, true, "second", kErrBadArgument, {"first"}},
  };
  for (const auto& one : cases) {
    const auto host = MakeComObject<Registries>();
    host->hasClasses = one.classes;
    host->hasModules = one.modules;
    host->refused = one.refused;
    OuterUnknown* face = host.Get();
    EXPECT_EQ(kTable.Register(face), one.result);
    // Compared before Unregister, which adds entries of its own. In the last case the refusal of
    // "second" ends the run, so the module row is not reached.
    EXPECT_EQ(host->calls, one.calls);
    EXPECT_EQ(kTable.Unregister(face), one.classes ? kOk : kErrNoRegistry);
  }
}

TEST(ClassTable, TheFirstRowWithAnIdCreates) {
  EXPECT_EQ(kTable.FindCreator(IUnknown::kId), nullptr);
  ASSERT_EQ(kTable.FindCreator(kClassId), kCreator);
  EXPECT_EQ(kCreator(nullptr), kErrNullOutput);
  IUnknown* object = nullptr;
  ASSERT_EQ(kCreator(&object), kOk);
  // Reaching 0 shows that the creator hands its caller exactly one reference.
  EXPECT_EQ(object->Release(), 0u);
}

TEST(GlobalServices, HoldsTenHooksAndStopsAtTheFirstThatObjects) {
  static std::vector<int> calls;
  GlobalServices services;
  services.AddHook([](IUnknown*) { return calls.push_back(1), 0u; });
  // Nine more hooks make ten. Each of these answers 7, and the first non-zero answer ends the run,
  // so the eight behind it are not called.
  for (int i = 1; i < 10; ++i)
    EXPECT_TRUE(services.AddHook([](IUnknown*) { return calls.push_back(2), 7u; }));
  EXPECT_FALSE(services.AddHook(nullptr));
  EXPECT_EQ(services.Set(nullptr), 7u);
  EXPECT_THAT(calls, ElementsAre(1, 2));
}

}  // namespace
}  // namespace reelpane
