/*
 * Tests the clock in a time element: how it advances, what a trigger restarts, and how rendering,
 * load signals and messages pass to its children. Several outcomes depend on the version set on
 * the elements, so those tests run the same steps for different versions. Recorder notes what a
 * child is asked to do, and LoopingSource replaces the time source to make loops and ends happen
 * at known moments. A clock needs a connection to the scene before its rate or loop count can be
 * set.
 */
#include "framework/elements/scene_test.h"
#include "framework/elements/time_source_client.h"

namespace reelpane {
namespace {

using TimeBase = SceneTest;
using testing::ElementsAre;

TEST_F(TimeBase, RunsAtItsRateAndDirectionWhileActive) {
  const auto clock = scene->Make();
  EXPECT_FALSE(clock->AdvanceTime(1));
  clock->SetProperty("strt"_cc, nullptr, 0);
  EXPECT_TRUE(clock->AdvanceTime(3));
  // The call at 1 returned false but still set the starting point, so the time is 3 - 1 = 2.
  EXPECT_EQ(clock->GetTime(), 2);

  clock->WriteProperty("tmap"_cc, 0.5f);
  clock->WriteProperty("pdir"_cc, 1);
  clock->AdvanceTime(4);
  // One second backwards at half the rate: 2 - 1 * 0.5 = 1.5.
  EXPECT_EQ(clock->GetTime(), 1.5f);
  // The increment follows the direction but not the rate: 1.5 - 0.5 = 1. The 5 seconds between 4
  // and 9 add nothing, because the clock is stopped by then.
  clock->WriteProperty("tinc"_cc, 0.5f);
  clock->WriteProperty("ccmd"_cc, "stop"_cc);
  EXPECT_TRUE(clock->AdvanceTime(9)) << "a time that was set counts even when stopped";
  EXPECT_EQ(clock->GetTime(), 1);

  clock->WriteProperty("paus"_cc, 1);
  EXPECT_TRUE(clock->WriteProperty("strt"_cc, 0));
  EXPECT_EQ(IntOf(*clock, "clps"_cc), 1);
  clock->WriteProperty("runs"_cc, 1);
  // Another 11 seconds go by with runs switched on, but the pause keeps the time at 1.
  clock->AdvanceTime(20);
  EXPECT_EQ(clock->GetTime(), 1);
  EXPECT_FALSE(clock->WriteProperty("ccmd"_cc, "ccmd"_cc));
}

TEST_F(TimeBase, IsHarmlessBeforeItIsConnected) {
  const auto clock = MakeElement<KVQ_TimeBase>();
  clock->Reconnect();
  EXPECT_TRUE(clock->WriteProperty("trgr"_cc, 1) && clock->SetTime(5));
  clock->Tick(nullptr, 1);
  // SetTime accepted 5 above, yet without a connection neither that nor the tick shows in the
  // time.
  EXPECT_EQ(clock->GetTime(), 0);
  EXPECT_FALSE(clock->WriteProperty("tmap"_cc, 2.0f));
  EXPECT_FALSE(clock->WriteProperty("Loop"_cc, 1));
}

TEST_F(TimeBase, ListsEightPropertiesAndThenTheReflectedOnes) {
  const auto clock = scene->Make();
  EXPECT_EQ(clock->PropertyIdAt(0), "runs"_cc);
  EXPECT_EQ(clock->PropertyIdAt(7), "runo"_cc);
  ASSERT_EQ(clock->PropertyCount(), 11u);
  // Index 8 is the first reflected property, here the version. Eight fixed properties and three
  // reflected ones make 11.
  EXPECT_TRUE(clock->WriteProperty(clock->PropertyIdAt(8), 310));
  EXPECT_EQ(clock->GetVersion(), 310);
  EXPECT_TRUE(clock->IsMultiValued("chld"_cc));
}

TEST_F(TimeBase, TheVersionDecidesWhichChildrenATriggerRestarts) {
  // In these rows the child restarts where its own version is 309, and the parent leaves its pause
  // where it has no version or has 311. The parent itself restarts in each of them.
  const struct {
    int32_t parent, child;
    bool childRestarts, unpauses;
  } cases[] = {{KVQ_TimeBase::kNoVersion, 309, true, true},
               {308, 309, true, false},
               {308, 308, false, false},
               {310, 310, false, false},
               {311, 311, false, true}};
  for (const auto& one : cases) {
    SCOPED_TRACE(one.parent);
    const auto parent = scene->Make(), child = scene->Make();
    parent->SetVersion(one.parent);
    child->SetVersion(one.child);
    parent->AddChild(child.Get(), nullptr);
    // Both clocks are moved to 4 so that a time of 0 afterwards can be told from one that was left
    // alone.
    parent->SetTime(4);
    child->SetTime(4);
    parent->WriteProperty("paus"_cc, 1);
    EXPECT_TRUE(parent->WriteProperty("trgr"_cc, 1));
    EXPECT_TRUE(parent->IsActive() && parent->GetTime() == 0);
    EXPECT_EQ(child->IsActive() && child->GetTime() == 0, one.childRestarts);
    EXPECT_EQ(IntOf(*parent, "paus"_cc), !one.unpauses);
  }
}

// Notes the time of each render call, and counts lodw signals before the base class handles them,
// so a signal counts whatever the base answers.
struct Recorder : KVQ_TimeBase {
  bool Render(RenderTarget*, float time, RenderMode) override {
    renderedAt.push_back(time);
    return true;
  }
  bool SetProperty(FourCC id, const void* buffer, uint32_t size) override {
    loadSignals += id == "lodw"_cc;
    return KVQ_TimeBase::SetProperty(id, buffer, size);
  }
  void UseSource(TimeSourceInterface* source) { TimeController()->SetSource(source); }

  std::vector<float> renderedAt;
  int loadSignals = 0;
};

TEST_F(TimeBase, ChildrenRenderAtTheParentsTimeInTheirOwnPass) {
  const auto parent = scene->Make();
  const auto child = scene->Make<Recorder>();
  child->SetFlags(ElementState::kRenderForeground, true);
  parent->AddChild(child.Get(), nullptr);
  parent->SetTime(3);
  // Of the three render calls only the last reaches the child: here the parent is inactive, and
  // the next call is for the other pass. The child then gets the parent's own time, 3, and not the
  // 9 passed in.
  EXPECT_FALSE(parent->Render(nullptr, 9, RenderMode::kAll));
  parent->SetActive(true);
  EXPECT_FALSE(parent->Render(nullptr, 9, RenderMode::kBackground));
  EXPECT_TRUE(parent->Render(nullptr, 9, RenderMode::kForeground));
  EXPECT_THAT(child->renderedAt, ElementsAre(3));
}

TEST_F(TimeBase, TheLoadSignalReachesEachDescendantOnce) {
  for (const int32_t version : {313, 314}) {
    const auto top = scene->Make(), middle = scene->Make();
    const auto leaf = scene->Make<Recorder>();
    top->SetVersion(version);
    middle->SetVersion(version);
    top->AddChild(middle.Get(), nullptr);
    middle->AddChild(leaf.Get(), nullptr);
    // Version 313 accepts the signal and 314 refuses it. The count is read after the trigger, so
    // it covers both steps and must come to one either way.
    EXPECT_EQ(top->SetProperty("lodw"_cc, nullptr, 0), version == 313);
    top->SetProperty("trgr"_cc, nullptr, 0);
    EXPECT_EQ(leaf->loadSignals, 1);
  }
}

TEST_F(TimeBase, MessagesArriveThroughReflection) {
  const auto parent = scene->Make(), child = scene->Make();
  MessageArgument arguments[] = {{child->OwnerFace(), "unkn"_cc}, {scene->root->OwnerFace(), "unkn"_cc}};
  const auto send = [&](FourCC code, uint32_t count) {
    return parent->Dispatch(nullptr, code, reinterpret_cast<uintptr_t>(arguments),
                            count * sizeof arguments[0]);
  };
  // The message needs two objects, the child to add and the parent to link it to, so a single
  // argument is refused.
  EXPECT_FALSE(send("tbac"_cc, 1));
  EXPECT_TRUE(send("tbac"_cc, 2));
  EXPECT_EQ(child->GetParent(), scene->root.Get());

  bool all = true;
  child->SetTime(2);
  // The first argument is still an object where rst_ wants a bool. Once it is true, the reset also
  // covers the children, which brings child back to 0.
  EXPECT_FALSE(send("rst_"_cc, 1));
  arguments[0] = {&all, "bool"_cc};
  EXPECT_TRUE(send("rst_"_cc, 1));
  EXPECT_EQ(child->GetTime(), 0);
}

/// One second long; loops as often as it is told, and then ends.
struct LoopingSource : ScaledTime, LoopNotifierInterface, EndNotifierInterface {
  IUnknown* FindInterface(const Guid& id) {
    IUnknown* face = FindFace<LoopNotifierInterface, EndNotifierInterface>(this, id);
    return face ? face : ScaledTime::FindInterface(id);
  }
  // Adds delta without scaling. When the sum reaches 1 with loops left, it reports the number of
  // the loop and keeps the remainder, so 0.75 + 0.5 gives 0.25. With none left it reports the end
  // and stays at 1. Both listeners must be set by then, as they are called without a check.
  float MapTime(float time, float delta) override {
    if (time + delta < 1) return time + delta;
    if (played < loops) {
      onLoop->OnAnimationLoop(++played);
      return time + delta - 1;
    }
    onEnd->OnAnimationEnd();
    return 1;
  }
  void SetLoop(int32_t count) override { loops = count; }
  int32_t GetLoop() override { return loops; }
  void SetLoopListener(AnimationLoopListener* listener) override { onLoop = listener; }
  void SetEndListener(AnimationEndListener* listener) override { onEnd = listener; }

  int32_t loops = 0, played = 0;
  AnimationLoopListener* onLoop = nullptr;
  AnimationEndListener* onEnd = nullptr;
};

TEST_F(TimeBase, PostsLoopAndEndEventsWhenItHasAName) {
  for (const char* name : {"spin", ""}) {
    const auto clock = scene->Make<Recorder>(name);
    // The temporary reference ends with this statement, so the clock has to hold one of its own.
    clock->UseSource(MakeComObject<LoopingSource>().Get());
    clock->Reconnect();
    clock->WriteProperty("Loop"_cc, 2);
    clock->SetFlags(ElementState::kStopAtEnd, true);
    clock->SetActive(true);
    // With steps of half a second, passes finish at 1, 2 and 3. The first two loop, and the third
    // ends and stops the clock. Both clocks make this run, but only the events of spin are
    // expected.
    for (float time = 0; time < 5; time += 0.5f) clock->Tick(nullptr, time);
    EXPECT_TRUE(clock->IsInactive());
  }
  EXPECT_THAT(scene->events,
              ElementsAre("KVQAnimationLoop:spin 1", "KVQAnimationLoop:spin 2", "KVQAnimEnd:spin"));
}

}  // namespace
}  // namespace reelpane
