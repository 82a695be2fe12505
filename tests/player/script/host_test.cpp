/*
 * Covers the traffic between a movie and its host in both directions. Scripts send traces,
 * commands and page requests out, and the host reads or writes variables through paths that may be
 * calls. The last test joins the two: a command handler calls back into the script that is still
 * running.
 */
#include "player/script/script_tools.h"

namespace reelpane {
namespace {

TEST(Trace, ShowsUndefinedAndLineBreaks) {
  EXPECT_THAT(TracesOf(Actions().Trace(UndefinedValue()).Trace("a\r\nb")),
              ElementsAre("undefined", "a\\r\\nb"));
}

TEST(GetUrl, SendsACommandOrAPageScriptThatTheUrlCannotEscape) {
  // A call with a command name gives that name and its argument, such as "score 42", while
  // "FSCommand:" without a name is opened like any address. The quote, backslash and line break of
  // the third address must each come out escaped, or they would end the string in the page script.
  // GetUrl2 with "_blank" sends no command.
  const Actions actions = Actions()
                              .GetUrl("FSCommand:quit", "true")
                              .GetUrl("FSCommand:")
                              .GetUrl("a\");\\\nb", "_blank")
                              .GetUrl2("FSCommand:quit")
                              .GetUrl2("FSCommand:score", Apply(kAdd2, 40, 2))
                              .GetUrl2("../page.html")
                              .GetUrl2("page.html", "_blank")
                              .GetUrl2("javascript:go('a:b')")
                              .GetUrl2("c:page.html")
                              .GetUrl2("");
  MoviePlayer player(MovieBuilder().Do(actions).ShowFrame());
  player.Context().SetBaseUrl("http://h/dir/");
  const auto opens = [](const std::string& url) {
    return "KVQJavaScript func=window.open(\"" + url + "\");";
  };
  EXPECT_THAT(player.Step().commands,
              ElementsAre("quit true", opens("FSCommand:"), opens(R"(a\");\\\nb)"), "quit", "score 42",
                          opens("http://h/page.html"), opens("javascript:go('a:b')"),
                          opens("http://h/dir/c:page.html")));
}

class CallStrings : public testing::Test {
 protected:
  // The first frame defines the functions, so it has to run before a test can call them. The
  // player is a member with an initializer and therefore exists by now.
  CallStrings() { player_.Step(); }

  // The function list halves its first argument, which shows whether it arrived as an integer, a
  // fraction or not as a number, and passes the others through. The method get reads this.n, so it
  // answers 3 only when called on o.
  MoviePlayer player_{
      MovieBuilder()
          .Do(Actions()
                  .Function(
                      "list", {"a", "b", "c", "d"},
                      Actions().Return(ArrayOf({Apply(kDivide, Var("a"), 2), Var("b"), Var("c"), Var("d")})))
                  .Function("say", {"a", "b"}, Actions().Trace(Apply(kStringAdd, Var("a"), Var("b"))))
                  .Set("o", ObjectOf({{"n", 3}, {"get", Lambda({}, Actions().Return(Var("this.n")))}})))
          .ShowFrame()};
};

TEST_F(CallStrings, AReadCallsAndAnswersTheResult) {
  // An integer is halved as an integer, so 7 gives 3 but 7.0 gives 3.5. An escaped quote and a
  // bracket may stand inside a string, a space separates arguments as well as a comma, and an
  // unquoted word is passed as text. A call that cannot be read, such as one with a sum or an open
  // bracket, answers "NaN", and so does one of a missing function.
  const std::pair<const char*, const char*> cases[] = {
      {R"(list(7, -2.5, 'a\')b' bar.x))", "3,-2.5,a')b,bar.x"},
      {"_root.list(7.0);", "3.5,,,"},
      {"_root.o.get()", "3"},
      {"_root.parseInt(\"12px\")", "12"},
      {"Target(_root)?list(4)", "2,,,"},
      {"_root.javascript:list(4)", "2,,,"},
      {"missing(1)", "NaN"},
      {"list(1", "NaN"},
      {"list('')", "NaN"},
      {"list(-)", "NaN"},
      {"list(1+1)", "NaN"},
  };
  for (const auto& [path, result] : cases) EXPECT_EQ(player_.Get(path), result) << path;
}

TEST_F(CallStrings, AWritePassesItsValueFirst) {
  // The written value becomes the first argument and those in brackets follow, so say joins "x"
  // and 1 to "x1". Writing to a missing function fails and traces nothing.
  EXPECT_TRUE(player_.Context().SetVariable(ScriptValue::String("x"), "_root.say(1)"));
  EXPECT_FALSE(player_.Context().SetVariable(ScriptValue::String("x"), "_root.missing()"));
  EXPECT_THAT(player_.traces, ElementsAre("x1"));
}

TEST(HostCommands, MayCallBackWithoutDisturbingTheScript) {
  // Declared before the player, which is given its address, so it is still there when the player
  // is destroyed.
  struct Caller : HostCallback {
    Result Command(Doc* timeline, std::string_view) override {
      // Runs a second script while the first is in the middle of its GetUrl.
      timeline->GetScriptContext()->GetVariable("_root.noisy(1)");
      return kOk;
    }
  } caller;
  // The function noisy tries to do harm: it pops a value that it never pushed and sets another
  // constant pool. Afterwards the outer script must still find "kept" on its stack, the object of
  // its With block as `this`, and "right" as constant 0.
  const Actions actions =
      Actions()
          .Function("noisy", {}, Actions().Pop().ConstantPool({"wrong"}).Trace("called"))
          .ConstantPool({"right"})
          .With(ObjectOf({}), Actions("kept").GetUrl("FSCommand:x").Do(kTrace).Trace(Var("this")))
          .PushConstant(0)
          .Do(kTrace);
  MoviePlayer player(MovieBuilder().Do(actions).ShowFrame());
  player.Document().SetHostCallback(&caller);
  EXPECT_THAT(player.Step().traces, ElementsAre("called", "kept", "[object Object]", "right"));
}

}  // namespace
}  // namespace reelpane
