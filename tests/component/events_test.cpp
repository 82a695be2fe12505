#include "component/component_fixture.h"
#include "framework/host/time_source.h"
#include "framework/reflection/property_ref.h"

namespace reelpane {
namespace {

using Events = ComponentTest;
using Bridge = ComponentTest;
using testing::ElementsAre;

MovieBuilder ButtonMovie() {
  const Actions key = Apply(Op::kAdd2, Apply(Op::kAdd2, MethodOf(Var("Key"), "getAscii"), "/"),
                            MethodOf(Var("Key"), "getCode"));
  return MovieBuilder()
      .DefineBox(1, {0, 0, 50, 50}, kRed)
      .DefineButton(2, {{.id = 1}},
                    {{swf::kOnRollOver, Actions().Trace("over")},
                     {swf::kOnRollOut, Actions().Trace("out")},
                     {swf::kOnPress, Actions().Trace("press")},
                     {swf::kOnRelease, Actions().Trace("release")}})
      .DefineSprite(3, MovieBuilder().ShowFrame())
      .Place({.depth = 1, .id = 2})
      .Place({.depth = 2, .id = 3, .events = {{swf::kOnKeyDown, Actions().Trace(key)}}})
      .ShowFrame();
}

TEST_F(Events, MouseAndKeysReachTheMovie) {
  Play(ButtonMovie());
  for (const host::InputEvent& event : std::vector<host::InputEvent>{{"MouseDrag", 10, 10},
                                                                     {"MouseRightDown", 10, 10},
                                                                     {"MouseRightUp", 10, 10},
                                                                     {"MouseLeftClick", 10, 10},
                                                                     {"mousemove", 90, 90},
                                                                     {"KeyDown", 'a', 'A'},
                                                                     {"MouseMove", 90, 90}}) {
    EXPECT_EQ(stage_->Send(event), kOk);
  }
  EXPECT_THAT(Take("trace"), ElementsAre("over", "press", "release", "press", "release", "97/65", "out"));
  EXPECT_EQ(QueryEventTarget(&Component())->HandleEvent(nullptr, &host_.GetScene()), kErrBadArgument);
}

TEST_F(Events, InputLeavesTheLastTargetsPixelsAlone) {
  Play(ButtonMovie());
  stage_->Resize(300, 300);
  stage_->Send({"MouseMove", 10, 10});
  EXPECT_THAT(Take("trace"), ElementsAre("over"));
}

TEST_F(Events, ArgumentsOverrideTheEvent) {
  struct Arguments : host::CommandPrinter {
    using CommandPrinter::CommandPrinter;
    const char* FindText(const char*) override { return "MouseMove"; }
    bool FindInteger(const char*, int32_t* out) override { return (*out = 10); }
  };
  Play(ButtonMovie());
  host_.GetScene().Deliver({"MouseLeftDown", 90, 90}, *QueryEventTarget(&Component()),
                           MakeComObject<Arguments>(transcript_).Get());
  EXPECT_THAT(Take("trace"), ElementsAre("over"));
}

TEST_F(Events, ADrawingsHandlersHearTheMouseButNotKeys) {
  Play(BoxDrawing("onmouseover='over()' onmousemove='move()' onmouseout='out()' onclick=\"click(n='1')\""));
  stage_->Send({"MouseMove", 10, 10});
  stage_->Send({"MouseMove", 11, 10});
  stage_->Send({"KeyDown", 'a', 'A'});
  stage_->Send({"MouseLeftClick", 11, 10});
  stage_->Send({"MouseMove", 90, 90});
  EXPECT_THAT(Take("command"), ElementsAre("over ID=box Point=10,10", "move ID=box Point=11,10",
                                           "click ID=box Point=11,10 n=1", "out ID=box Point=90,90"));

  stage_->Send({"MouseMove", 10, 10});
  stage_->Send({"Unheard of", 10, 10});
  EXPECT_THAT(Take("command"), ElementsAre("over ID=box Point=10,10", "click ID=box Point=10,10 n=1"));
}

TEST_F(Events, ANamedComponentRegistersOnce) {
  struct Container : EventTargetContainerInterface {
    IUnknown* FindInterface(const Guid&) { return nullptr; }
    Result AddTarget(const char*, EventTargetInterface* added) override {
      return (target = added) ? kOk : kErrBadIndex;
    }
    int32_t FindTarget(const char*) override { return target ? 0 : -1; }
    EventTargetInterface* TargetAt(int32_t) override { return target; }
    EventTargetInterface* target = nullptr;
  };
  const auto container = MakeComObject<Container>();
  const auto target = QueryEventTarget(&Component());
  EXPECT_EQ(target->RegisterEventTarget(container.Get()), kOk);
  EXPECT_EQ(container->target, nullptr);

  Component().SetName("twin");
  for (int time = 0; time < 2; ++time) EXPECT_EQ(target->RegisterEventTarget(container.Get()), kOk);
  const auto other = host_.CreateComponent();
  other->SetName("twin");
  EXPECT_EQ(QueryEventTarget(other.Get())->RegisterEventTarget(container.Get()), kErrBadArgument);
  EXPECT_EQ(container->target, target.Get());
}

TEST_F(Events, CommandsBecomeMessagesOrPageScript) {
  const std::pair<const char*, const char*> cases[] = {
      {"bare", "command: bare\n"},
      {" go  a = 1 ; b=x=y,, c=,=d, e ,f=1\\,2,,", "command: go a=1 b=x=y f=1\\,2\n"},
      {"KVQVBScript FUNC = say 1", "script:  say 1\n"},
      {"kvqjavascript func=f()", "command: kvqjavascript func=f()\n"},
      {"KVQJavaScript function=f()", ""},
      {"KVQJavaScript", ""},
      {"  ", ""},
  };
  MovieBuilder movie = MovieBuilder().ShowFrame();
  for (const auto& row : cases) movie.Do(Actions().GetUrl(std::string("FSCommand:") + row.first)).ShowFrame();
  Play(movie);
  for (const auto& [command, printed] : cases) {
    output_.str("");
    Step();
    EXPECT_EQ(output_.str(), printed) << command;
  }
}

TEST_F(Events, TheReceiversCallbackTakesPrecedence) {
  struct Callback : IKvqCallbackInterface {
    IUnknown* FindInterface(const Guid& id) { return FindFace<IKvqCallbackInterface>(this, id); }
    bool CallCommand(MessageInterface*, SceneServiceInterface*, int32_t version) override {
      calls.push_back("command of version " + std::to_string(version));
      return true;
    }
    bool CallHandler(MessageInterface*, SceneServiceInterface*, IUnknown* clock) override {
      calls.push_back(Query<TimeControllerInterface>(clock) ? "handler" : "handler without a clock");
      return true;
    }
    std::vector<std::string> calls;
  };
  const auto callback = MakeComObject<Callback>();
  host_.GetScene().Commands().SetCallback(callback.Get());
  Play(MovieBuilder().Do(Actions().GetUrl("FSCommand:go")).ShowFrame(), {{"FromXMLversion", "310"}});
  stage_->Set("Path", UrlOf("drawing", BoxDrawing("onmousedown='down()'")));
  Step();
  stage_->Send({"MouseLeftDown", 10, 10});
  EXPECT_THAT(callback->calls, ElementsAre("command of version 310", "handler"));
  EXPECT_THAT(Take("command"), ElementsAre());
}

TEST_F(Bridge, VariablesAreReadAndWrittenAndFunctionsCalled) {
  EXPECT_FALSE(stage_->Get("SWF.score"));
  Play(MovieBuilder()
           .Do(Actions()
                   .Set("score", 42)
                   .Function("add", {"a", "b"}, Actions().Return(Apply(Op::kAdd2, Var("a"), Var("b")))))
           .ShowFrame()
           .Do(Actions().Trace(Var("score")))
           .ShowFrame());
  EXPECT_EQ(stage_->Get("swf.score"), "42");
  EXPECT_EQ(stage_->Get("SWF.add(2, 3.5)"), "5.5");
  EXPECT_EQ(stage_->Get("SWF.add(2)"), "2");
  EXPECT_FALSE(stage_->Get("SWF.absent"));
  EXPECT_FALSE(stage_->Get("SWF.absent()")) << "a call of nothing is no answer";
  EXPECT_FALSE(stage_->Get("SWF"));
  EXPECT_TRUE(stage_->Set("PrpW", "SWF.score=high"));
  Step();
  EXPECT_THAT(Take("trace"), ElementsAre("high"));
}

TEST_F(Bridge, AVariableBecomesOneMember) {
  Play(MovieBuilder().Do(Actions().Set("v", 1)).ShowFrame());
  const uint32_t count = Component().PropertyCount();
  for (int time = 0; time < 3; ++time) {
    EXPECT_STREQ(ReflectFindProperty(&Component(), "SWF.v").member->GetName(), "SWF._root.v");
  }
  EXPECT_EQ(Component().PropertyCount(), count + 1);
}

}  // namespace
}  // namespace reelpane
