/*
 * Checks lifetimes across the border between the host and the plugin, and that the components in
 * it stay apart. The measure is canUnloadNow, which says no while a component or one of its
 * streams lives and yes once the last is gone. The first test builds its own host because it
 * unloads the library at the end, and the rest share the fixture's. Several tests drop the stage,
 * and with it the component, at an awkward moment: in the middle of a call, or with a download
 * still under way.
 */
#include <dlfcn.h>

#include "component/component_fixture.h"
#include "framework/elements/animator_core.h"
#include "framework/host/component_interface.h"
#include "framework/host/renderer_tool.h"
#include "framework/host/time_source.h"
#include "framework/reflection/property_ref.h"

namespace reelpane {
namespace {

using Lifecycle = ComponentTest;
using testing::ElementsAre;

TEST(PlugIn, LoadsPlaysAndLeavesNothingBehind) {
  const ScratchFolder folder;
  std::ostringstream output;
  host::Transcript transcript(output, output);
  host::Host host(transcript);
  ASSERT_TRUE(host.LoadPlugin());
  host::ModuleServices& services = host.GetModuleServices();
  EXPECT_TRUE(services.IsModuleAttached());
  EXPECT_EQ(services.FindClass("Classes/Corvanta/Vector"), MakeGuid("34810B21-29FB-11D5-85D2-0010A4B9A2C3"));
  HostObjectInterface& hostObject = host.GetHostObject();
  // AddRef returns the count with this reference included. If it gives 4, the Release after the
  // block must give 3, or something in there kept a reference to the host.
  const uint32_t hostReferences = hostObject.AddRef();
  {
    // The stage and its component live only inside this block, so they have given back what they
    // held before the count is compared.
    host::Stage stage(host, host.CreateComponent(), {100, 100});
    stage.Open(folder.Write("movie", BoxMovie().Do(Actions().Set("v", 1).GetUrl("page")).ShowFrame()));
    host.GetDownloads().DeliverEverything();
    stage.Frame(0);
    EXPECT_EQ(stage.Get("SWF.v"), "1");
    EXPECT_FALSE(host.GetPlugin().canUnloadNow());
  }
  EXPECT_EQ(hostObject.Release(), hostReferences - 1);

  std::vector<uint32_t> polls(5);
  std::ranges::generate(polls, host.GetPlugin().canUnload);
  // Unlike canUnloadNow, this one holds back: with nothing alive it still says 0 four times, and 1
  // only at the fifth poll.
  EXPECT_THAT(polls, ElementsAre(0, 0, 0, 0, 1));
  host.UnloadPlugin();
  EXPECT_FALSE(services.FindClass("Classes/Corvanta/Reelpane"));
  EXPECT_FALSE(services.IsModuleAttached());
  // RTLD_NOLOAD finds a library only if it is already in memory and does not load it, so null
  // proves that it has really left.
  EXPECT_EQ(dlopen(host::DefaultPluginPath().c_str(), RTLD_LAZY | RTLD_NOLOAD), nullptr);
}

// By the rule of COM, asking any interface of an object for IUnknown gives one and the same
// pointer. Each id is therefore queried from the component and then led back.
TEST_F(Lifecycle, EveryFaceLeadsToTheSameObject) {
  const auto identity = Query<IUnknown>(&Component());
  for (const Guid& id : {ComponentInterface::kId, ElementInterface::kId, ElementInterface::kPropertyOwnerId,
                         ElementInterface::kSceneObjectId, ObjectInterface::kId, ServicesConnection::kId,
                         AnimatorCoreInterface::kId, RendererAttachInterface::kId, EventTargetInterface::kId,
                         PropertyMemberInterface::kId, MakeGuid("6F242CB6-C6F9-4921-9E0A-240935637892")}) {
    EXPECT_EQ(Query<IUnknown>(Query<IUnknown>(&Component(), id).Get()), identity) << std::hex << id.data1;
  }
  void* face = nullptr;
  EXPECT_EQ(Component().QueryInterface(StreamInterface::kId, &face), kErrNoInterface);
  EXPECT_EQ(Component().CastByCode("invx"_cc), Query<ComponentInterface>(&Component()).Get());

  const Guid classId = *host_.GetModuleServices().FindClass("Classes/Corvanta/Reelpane");
  EXPECT_EQ(host_.GetPlugin().getCreatorFunction(&classId)(nullptr), kErrNullOutput);
  // The id of an interface is not that of a class, so there is no creator to return.
  EXPECT_EQ(host_.GetPlugin().getCreatorFunction(&StreamInterface::kId), nullptr);
}

TEST_F(Lifecycle, TwoComponentsKeepToThemselves) {
  const auto other = NewStage();
  other->Open(folder_.Write("other", BoxMovie(kBlue).Do(Actions().Set("who", "other")).ShowFrame()));
  Play(BoxMovie().Do(Actions().Set("who", "first")).ShowFrame());
  other->Frame(0);
  EXPECT_EQ(ColorAt(25, 25), kRed);
  EXPECT_EQ(stage_->Get("SWF.who"), "first");

  stage_.reset();
  other->Resize(40, 40);
  // The picture shrinks from 100 to 40, a factor of 2.5. The point (10, 10) then shows what was at
  // (25, 25), inside the box, and (30, 30) what was at (75, 75), outside it.
  other->Frame(1);
  EXPECT_EQ(other->GetSurface().ColorAt(10, 10), kBlue);
  EXPECT_EQ(other->GetSurface().ColorAt(30, 30), kWhite);
  EXPECT_EQ(other->Get("SWF.who"), "other");
}

TEST_F(Lifecycle, TheHostMayReleaseTheComponentDuringACommand) {
  // The first command destroys the stage, the second finds it already gone, and the trace shows
  // that the actions run on to their end regardless.
  const Actions farewell = Actions().GetUrl("FSCommand:quit").GetUrl("FSCommand:quit").Trace("still here");
  const MovieBuilder movie = BoxMovie()
                                 .DefineButton(2, {{.id = 1}}, {{swf::kOnPress, farewell}})
                                 .Place({.depth = 2, .id = 2})
                                 .Do(Actions().Function("quit", {}, farewell))
                                 .ShowFrame()
                                 .Do(farewell)
                                 .ShowFrame();
  // Tick draws on this surface rather than the stage's own, which would vanish in the middle of
  // the call.
  host::Surface surface({100, 100});
  // The ways by which the host can set off the actions: a frame, a click on the button, and a
  // write to a function's name, which calls it.
  const std::function<void(ElementInterface&)> calls[] = {
      [&](ElementInterface& component) { component.Tick(&surface, 0.125f); },
      [&](ElementInterface& component) {
        host_.GetScene().Deliver({"MouseLeftClick", 10, 10},
                                 *QueryInterfaceNoRef<EventTargetInterface>(&component));
      },
      [&](ElementInterface& component) {
        ReflectFindProperty(&component, "SWF.quit()").SetValue(String("x"));
      },
  };
  host_.GetScene().Commands().SetListener([&](const std::string&) { stage_.reset(); });
  for (const auto& call : calls) {
    stage_ = NewStage();
    // The new stage starts from the beginning, so the fixture's clock has to as well.
    frames_ = 0;
    Play(movie);
    // Only a plain reference is passed. Once the listener has run, nobody outside holds the
    // component, so it must keep itself alive until the call returns and be gone right after, as
    // canUnloadNow confirms.
    call(Component());
    EXPECT_THAT(Take("trace"), ElementsAre("still here"));
    EXPECT_TRUE(host_.GetPlugin().canUnloadNow());
  }
}

TEST_F(Lifecycle, AStreamMayOutliveItsComponent) {
  host_.GetDownloads().SetPieceSize(30);
  stage_->Open(folder_.Write("movie", BoxMovie().ShowFrame(50)));
  host_.GetDownloads().DeliverOnePiece();
  stage_.reset();
  // The rest of the bytes still has a receiver inside the plugin. Unloading now would leave the
  // host calling into code that is no longer there.
  EXPECT_FALSE(host_.GetPlugin().canUnloadNow());
  host_.GetDownloads().DeliverEverything();
  EXPECT_TRUE(host_.GetPlugin().canUnloadNow());
}

}  // namespace
}  // namespace reelpane
