// The built program, run as a person would run it.

#include <gmock/gmock.h>
#include <png.h>
#include <sys/wait.h>

#include <sstream>

#include "host/services/plugin.h"
#include "support/scratch_folder.h"

namespace reelpane {
namespace {

using testing::HasSubstr;

struct Outcome {
  int status;
  std::string output;  ///< Without the events.
  std::string errors;
};

struct Picture {
  uint32_t At(int x, int y) const { return pixels.at(y * width + x) & 0xFFFFFF; }
  int width = 0;
  std::vector<uint32_t> pixels;
};

class Program : public testing::Test {
 protected:
  static std::string Binary() { return host::DefaultPluginPath().parent_path() / "../bin/reelpane-host"; }

  Outcome Shell(const std::string& command) {
    const int status =
        std::system(("cd " + folder_.Path().string() + " && " + command + " >out 2>err").c_str());
    Outcome outcome{WEXITSTATUS(status)};
    std::ifstream output(folder_.Path() / "out");
    for (std::string line; std::getline(output, line);) {
      if (!line.starts_with("event: ")) outcome.output += line + "\n";
    }
    std::getline(std::ifstream(folder_.Path() / "err"), outcome.errors, '\0');
    return outcome;
  }
  Outcome Host(const std::string& arguments) { return Shell(Binary() + " --fps 12 " + arguments); }

  Picture Read(const std::string& name) {
    png_image image{.version = PNG_IMAGE_VERSION};
    if (!png_image_begin_read_from_file(&image, (folder_.Path() / name).c_str())) return {};
    image.format = PNG_FORMAT_BGRA;
    Picture picture{static_cast<int>(image.width), std::vector<uint32_t>(image.width * image.height)};
    png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr);
    return picture;
  }

  ScratchFolder folder_;
};

/// A red button over the top left quarter of a blue stage. A key moves on to the second frame.
MovieBuilder ButtonMovie() {
  return MovieBuilder()
      .Background(0x0000FF)
      .DefineBox(1, {0, 0, 50, 50}, 0xFF0000)
      .DefineButton(2, {{.id = 1}}, {{swf::kOnRelease, Actions().Trace("clicked")}})
      .DefineSprite(3, MovieBuilder().ShowFrame())
      .Place({.depth = 1, .id = 2})
      .Place(
          {.depth = 2, .id = 3, .events = {{swf::kOnKeyDown, Actions().Run(MethodOf(Var("_root"), "play"))}}})
      .Do(Actions().Trace("ready").Stop())
      .ShowFrame()
      .Do(Actions().Trace("moved on").Stop())
      .ShowFrame();
}

TEST_F(Program, FitsAndDrawsAtEveryDepth) {
  folder_.Write("odd name 100%#?.swf", ButtonMovie());
  for (const std::string depth : {"32", "16"}) {
    EXPECT_EQ(Host("odd*.swf --frames 1 --size 80x40 --out a.png --depth " + depth).status, 0);
    const Picture picture = Read("a.png");
    ASSERT_EQ(picture.width, 80);
    EXPECT_EQ(picture.At(30, 10), 0xFF0000u) << depth;
    EXPECT_EQ(picture.At(50, 10), 0x0000FFu) << depth;
  }
  folder_.Write("grey.svg", "<svg width='9' height='9'><rect width='5' height='9' fill='#404040'/></svg>");
  EXPECT_EQ(Host("grey.svg --frames 1 --size 90x90 --out a.png --depth 8").status, 0);
  EXPECT_EQ(Read("a.png").At(20, 40), 0x404040u);
  EXPECT_EQ(Read("a.png").At(70, 40), 0xFFFFFFu);
  // At 8 bits a solid fill shows its blue channel as a grey level, and a movie's background is black.
  folder_.Write("b.swf", MovieBuilder()
                             .Background(0x3366CC)
                             .DefineBox(1, {0, 0, 50, 50}, 0xCC3366)
                             .Place({.depth = 1, .id = 1})
                             .ShowFrame());
  EXPECT_EQ(Host("b.swf --frames 1 --size 80x40 --out a.png --depth 8").status, 0);
  EXPECT_EQ(Read("a.png").At(30, 10), 0x666666u);
  EXPECT_EQ(Read("a.png").At(50, 10), 0u);
}

TEST_F(Program, ShowsALayerCacheAtEveryDepth) {
  folder_.Write("a.svg", "<svg width='9' height='9'><rect width='5' height='9'/></svg>");
  for (const std::string depth : {"32", "16", "8"}) {
    EXPECT_EQ(Host("a.svg --frames 1 --size 90x90 --set LayerCache=1 --out a.png --depth " + depth).status,
              0);
    EXPECT_EQ(Read("a.png").At(20, 40), 0u) << depth;
    EXPECT_EQ(Read("a.png").At(70, 40), 0xFFFFFFu) << depth;
  }
}

TEST_F(Program, TheTimerAndRandomNumbersAreTheSameOnEveryRun) {
  const Actions script = Actions().Trace(Actions().Do(Op::kGetTime)).Trace(Apply(Op::kRandomNumber, 30000));
  folder_.Write("a.swf", MovieBuilder().Do(script).ShowFrame().Do(script).ShowFrame());
  const std::string output = Host("a.swf --frames 2").output;
  EXPECT_THAT(output, testing::MatchesRegex("trace: 0\ntrace: [0-9]+\ntrace: 125\ntrace: [0-9]+\n"));
  EXPECT_EQ(Host("a.swf --frames 2").output, output);
}

TEST_F(Program, PrintsWhatTheComponentSays) {
  const Actions script =
      Actions().Set("n", "a\nb").Trace("it's").GetUrl("FSCommand:go", "k=v").GetUrl("next");
  folder_.Write("a.swf", MovieBuilder().Do(script).ShowFrame().Trace("two").ShowFrame());
  const Outcome outcome = Host("--set Loop=0 --get SWF.n --get Loop a.swf --frames 5");
  EXPECT_EQ(outcome.output,
            "trace: it's\ncommand: go k=v\nscript: window.open(\"next\");\ntrace: two\n"
            "value: SWF.n=a\\nb\nvalue: Loop=0\n");
  EXPECT_EQ(outcome.errors, "");
}

TEST_F(Program, DeliversScriptedInput) {
  folder_.Write("a.swf", ButtonMovie());
  folder_.Write("input",
                "# A click on the button, then a space\n3 KeyDown 32 0\n\n  # in the window's pixels\n"
                "1 MouseMove 9 9\n1 MouseLeftDown 9 9\n2 MouseLeftUp 9 9\n");
  EXPECT_EQ(Host("a.swf --frames 5 --size 100x100 --input input").output,
            "trace: ready\ntrace: clicked\ntrace: moved on\n");
}

TEST_F(Program, NamesThePictureOfEachFrameAsPrintfWould) {
  folder_.Write("a.swf", ButtonMovie());
  const std::pair<const char*, std::vector<std::string>> written[] = {
      {"f%03d.png", {"f000.png", "f001.png"}},
      {"%d.png", {"0.png", "1.png"}},
      {"%2d%%.png", {" 0%.png", " 1%.png"}},
      {"last%%.png", {"last%.png"}},
  };
  for (const auto& [pattern, files] : written) {
    EXPECT_EQ(Host("a.swf --frames 2 --size 8x8 --out '" + std::string(pattern) + "'").status, 0) << pattern;
    for (const std::string& file : files) {
      EXPECT_TRUE(std::filesystem::remove(folder_.Path() / file)) << pattern << " " << file;
    }
  }
  for (const char* refused :
       {"f%.png", "f%s.png", "f%-3d.png", "f%+d.png", "%d%d.png", "f%30d.png", "100%"}) {
    const Outcome outcome = Host("a.swf --frames 2 --size 8x8 --out '" + std::string(refused) + "'");
    EXPECT_EQ(outcome.status, 2) << refused;
    EXPECT_THAT(outcome.errors, HasSubstr("--out: " + std::string(refused) + ": ")) << refused;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 3)
      << "a.swf, out and err";
}

TEST_F(Program, AMovieThatIsCutShortPlaysWhatArrivedAndSaysSo) {
  const swf::Bytes padding(500);
  const swf::Bytes movie =
      MovieBuilder().Trace("one").ShowFrame().Tag(200, padding).Trace("two").ShowFrame().Bytes();
  folder_.Write("cut.swf", std::string(movie.begin(), movie.end() - 300));
  for (const std::string delivery : {"", "--trickle --chunk 100"}) {
    const Outcome outcome = Host("cut.swf --set Loop=0 --frames 12 " + delivery);
    EXPECT_EQ(outcome.status, 0) << delivery;
    EXPECT_EQ(outcome.output, "trace: one\n") << delivery;
    EXPECT_THAT(outcome.errors,
                testing::MatchesRegex("reelpane-host: file://.*/cut.swf: cut short: [^\n]*\n"))
        << delivery;
  }

  folder_.Write("loads.swf", MovieBuilder()
                                 .DefineSprite(1, MovieBuilder().ShowFrame())
                                 .Place({.id = 1, .name = "c"})
                                 .Do(Actions().Run(MethodOf(Var("c"), "loadMovie", {"cut.swf"})).Stop())
                                 .ShowFrame());
  const Outcome loading = Host("loads.swf --frames 3");
  EXPECT_EQ(loading.output, "trace: one\n");
  EXPECT_THAT(loading.errors, testing::MatchesRegex("reelpane-host: .*cut.swf: cut short: [^\n]*\n"));
}

TEST_F(Program, ANameThatNothingAnswersToIsBadUsage) {
  const Actions script =
      Actions().Set("n", 1).Function("nan", {}, Actions().Return(Apply(Op::kDivide, 0, 0)));
  folder_.Write("a.swf", MovieBuilder().Do(script).ShowFrame());
  for (const std::string name : {"Nothing", "SWF.nothing", "SWF.nothing()", "SWF.n.nothing()"}) {
    const Outcome outcome = Host("a.swf --frames 1 --get SWF.n --get '" + name + "' --get 'SWF.nan()'");
    EXPECT_EQ(outcome.status, 2) << name;
    EXPECT_EQ(outcome.output, "value: SWF.n=1\nvalue: SWF.nan()=NaN\n") << name;
    EXPECT_EQ(outcome.errors, "reelpane-host: cannot get " + name + "\n") << name;
  }
  EXPECT_EQ(Host("a.swf --frames 1 --set Nothing=1").errors, "reelpane-host: cannot set Nothing to 1\n");
}

TEST_F(Program, TheLargestSurfaceHasRoomForALayerCacheAndAMask) {
  folder_.Write("a.swf", MovieBuilder()
                             .DefineBox(1, {0, 0, 100, 100}, 0xFF0000)
                             .Place({.depth = 1, .id = 1, .clipDepth = 2})
                             .Place({.depth = 2, .id = 1})
                             .ShowFrame());
  const Outcome outcome = Host("a.swf --frames 1 --size 8192x4096 --set LayerCache=1");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.errors, "") << "nothing was dropped";
  const Outcome larger = Host("a.swf --frames 1 --size 8192x4097");
  EXPECT_EQ(larger.status, 2);
  EXPECT_THAT(larger.errors, HasSubstr("--size: 8192x4097 has 33562624 pixels"));
}

TEST_F(Program, ATricklingMoviePlaysWhileItLoads) {
  const swf::Bytes padding(500);
  folder_.Write("a.swf", MovieBuilder()
                             .Background(0x00FF00)
                             .Trace("one")
                             .ShowFrame()
                             .Tag(200, padding)
                             .Do(Actions().Trace("two").Stop())
                             .ShowFrame());
  EXPECT_EQ(Host("a.swf --trickle --chunk 100 --frames 2 --size 8x8 --out %d.png").output, "trace: one\n");
  EXPECT_EQ(Read("0.png").At(4, 4), 0x00FF00u);
  EXPECT_EQ(Read("1.png").At(4, 4), 0x00FF00u);
  EXPECT_THAT(Host("a.swf --trickle --chunk 100 --frames 12").output, testing::EndsWith("trace: two\n"));
  EXPECT_EQ(Host("a.swf --trickle --chunk 1 --frames 2").status, 0) << "it would have played";
}

TEST_F(Program, EachFailureHasItsStatusAndAReason) {
  folder_.Write("a.swf", ButtonMovie());
  folder_.Write("text", "just words");
  folder_.Write("empty", "");
  folder_.Write("cut.swf", "FWS\5");
  folder_.Write("bad.svg", "<svg width='9' height='9'><g></svg>");
  folder_.Write("misspelt", "# Mouse events take x and y\n0 MouseMuve 1 1\n");
  folder_.Write("late", "0 MouseMove 1 1\n2 MouseMove 1 1\n3 MouseMove 1 1\n");
  const std::tuple<const char*, int, const char*> cases[] = {
      {"absent --frames 1", 1, "absent"},
      {". --frames 1", 1, "read"},
      {"text --frames 1", 1, "nothing playable"},
      {"text --frames 1 --trickle --chunk 2", 1, "nothing playable"},
      {"empty --frames 1", 1, "nothing playable"},
      {"cut.swf --frames 1", 1, "nothing playable"},
      {"bad.svg --frames 1", 1, "bad.svg: line 1: mismatched tag"},
      {"a.swf --frames 1 --out nowhere/a.png", 1, "cannot be written"},
      {"--frames 1", 2, "FILE"},
      {"a.swf --frames 0", 2, "--frames"},
      {"a.swf --size 10", 2, "--size"},
      {"a.swf --depth 24", 2, "--depth"},
      {"a.swf --depth ''", 2, "--depth"},
      {"a.swf --chunk 0x10", 2, "--chunk"},
      {"a.swf --set Loop", 2, "--set"},
      {"a.swf --set Nothing=1", 2, "Nothing"},
      {"a.swf --input text", 2, "text:1: expected FRAME EventName A B"},
      {"a.swf --input misspelt", 2,
       "misspelt:2: no event is called MouseMuve; the events are MouseLeftDown,"},
      {"a.swf --input late --frames 3", 2, "late:3: frame 3 comes after the last, 2"},
      {"a.swf --frames 3 --input late", 2, "late:3: frame 3 comes after the last, 2"},
  };
  for (const auto& [arguments, status, reason] : cases) {
    const Outcome outcome = Host(arguments);
    EXPECT_EQ(outcome.status, status) << arguments;
    EXPECT_THAT(outcome.errors, HasSubstr(reason)) << arguments;
  }
}

TEST_F(Program, TheWindowTakesClicksAndKeysAndRefits) {
  folder_.Write("a.swf", ButtonMovie());
  const Outcome outcome = Shell("timeout 120 xvfb-run -a " DRIVE_WINDOW " " + Binary());
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  const Picture picture = Read("window.png");
  ASSERT_EQ(picture.width, 300);
  EXPECT_EQ(picture.At(140, 140), 0xFF0000u);
  EXPECT_EQ(picture.At(160, 160), 0x0000FFu);
}

TEST_F(Program, WithoutADisplayItSaysSoInOneLine) {
  folder_.Write("a.swf", ButtonMovie());
  const Outcome outcome =
      Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER " + Binary() + " a.swf");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.errors,
              testing::MatchesRegex("reelpane-host: cannot open a window: there is no display[^\n]*\n"));
}

TEST_F(Program, ThePlugInExportsItsSixEntryPointsAlone) {
  EXPECT_EQ(Shell("nm --dynamic --defined-only --just-symbols " + host::DefaultPluginPath().string()).output,
            "KVQCanUnload\nKVQCanUnloadNow\nKVQGetCreatorFunction\nKVQRegisterComponent\n"
            "KVQSetGlobalServices\nKVQUnregisterComponent\n");
}

}  // namespace
}  // namespace reelpane
