// Every allocation that playing some content makes is refused in turn. Each refusal must be survived,
// named in the log, and leave nothing behind.

#include "component/component_fixture.h"
#include "foundation/limit_report.h"
#include "platform/heap.h"
#include "support/font_file.h"
#include "support/swf/jpeg.h"
#include "support/swf/tag_codes.h"
#include "svg/support/gzip_writer.h"

namespace reelpane {
namespace {

using namespace swf;

/// The limits under which an allocation that is refused is reported.
const char* const kMemoryLimits[] = {"memory", "definition memory", "placement memory", "script memory"};

std::string AsText(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

const std::vector<Stop> kStops = {{0, 0xFF0000}, {128, {0x00FF00, 128}}, {255, 0x0000FF}};

Picture SmallPicture() {
  Picture picture{6, 4};
  for (uint32_t i = 0; i < 24; ++i) picture.pixels.push_back(i * 0x11230D47 | 0x80000000);
  return picture;
}

Font SmallFont() {
  return {"Small",
          {{' ', {}, 0.4},
           {'a', Rectangle(0, -0.7, 0.5, 0.7), 0.6},
           {'b', Blob({{0, 0}, {0.3, -1}, {0.6, 0}}), 0.7}}};
}

/// Shapes with every paint, a morph, both kinds of font and of text, the three kinds of bitmap, a button
/// and sprites, and scripts that build functions, objects, arrays and strings, and new clips.
std::string EveryKindOfCharacter() {
  const SplitJpeg jpeg = EncodeSplitJpeg(SmallPicture());
  const std::vector<Figure> figures = {
      {Rectangle(0, 0, 40, 40), Linear(kStops, {0, 0, 40, 40}), Line{1, 0}},
      {Blob({{5, 5}, {40, 10}, {10, 40}}), Radial(kStops, {0, 0, 40, 40}), Line{3, {0x804000, 128}}, true},
      {Rectangle(40, 0, 20, 20), Tiled(2, Matrix().Scaled(3, 3))},
      {Rectangle(40, 20, 20, 20), Clipped(3, Matrix().Turned(20))},
      {Rectangle(60, 0, 20, 20), Tiled(4)},
      {Rectangle(60, 20, 20, 20), Clipped(5)}};
  const Actions script =
      Actions()
          .Function("join", {"a", "b"}, Actions().Return(Apply(Op::kAdd2, Var("a"), Var("b"))))
          .Set("list", ArrayOf({3, "x", 1.5}))
          .Run(MethodOf(Var("list"), "push", {CallOf("join", {"ab", 2})}))
          .Run(MethodOf(Var("list"), "sort"))
          .Set("o", ObjectOf({{"name", "o"}, {"list", Var("list")}}))
          .SetMember(Var("o"), "more", New("Object"))
          .Set("s", MethodOf(MethodOf(Var("list"), "join", {"-"}), "toUpperCase"))
          .Set("field", MethodOf(Var("s"), "substr", {1, 3}))
          .Run(MethodOf(Var("clip"), "duplicateMovieClip", {"copy", 10}))
          .Run(MethodOf(Var("_root"), "attachMovie", {"symbol", "attached", 11}))
          .Run(MethodOf(Var("copy"), "loadMovie", {"child.swf"}))
          .Run(MethodOf(Var("_root"), "loadVariables", {"vars.txt"}))
          .With(Var("o"), Actions().Set("name", "p"))
          .Trace(Apply(Op::kStringAdd, Var("s"), MemberOf(Var("o"), "name")));
  const Field field = {.area = {0, 50, 60, 30},
                       .variable = "field",
                       .text = "ab <b>ba</b>",
                       .fontId = 7,
                       .height = 10,
                       .wordWrap = true,
                       .html = true};
  const MovieBuilder leaf =
      MovieBuilder().Place({.id = 1}).ShowFrame().Place({.depth = 2, .id = 9}).ShowFrame();
  const MovieBuilder movie =
      MovieBuilder()
          .Background(0xFFFFFF)
          .DefineBitmap(2, SmallPicture())
          .DefinePaletteBitmap(3, SmallPicture())
          .DefineJpeg(4, SmallPicture())
          .Tag(kJpegTables, jpeg.tables)
          .Tag(kDefineBits, Writer().U16(5).Raw(jpeg.image))
          .DefineShape(1, figures)
          .DefineMorph(6, {{Rectangle(0, 0, 10, 10), Solid(0xFF0000)}},
                       {{Rectangle(0, 0, 30, 20), Solid(0x0000FF)}})
          .DefineFont(7, SmallFont())
          .DefineSimpleFont(8, SmallFont())
          .DefineText(9, {{"ab ba", 7, 12, 0x000000, Point{0, 12}}, {"ba", 8, 10}})
          .DefineField(10, field)
          .DefineField(
              13,
              {.area = {0, 0, 80, 20}, .variable = "s", .height = 10, .useOutlines = false, .border = true})
          .DefineSprite(11, leaf)
          .Export(11, "symbol")
          .DefineButton(
              12, {{kUp | kHit, 1}, {kOver | kDown, 6, 2}},
              {{kOnPress | kOnRelease, Actions().Set("pressed", MethodOf(Var("s"), "split", {"-"}))}})
          .Place({.id = 1})
          .Place({.depth = 2, .id = 6, .matrix = At(0, 50), .ratio = 0.5})
          .Place({.depth = 3, .id = 10})
          .Place({.depth = 4,
                  .id = 11,
                  .matrix = At(50, 50),
                  .name = "clip",
                  .events = {{kOnEnterFrame, Actions().Set("n", Apply(Op::kIncrement, Var("n")))}}})
          .Place({.depth = 5, .id = 12, .matrix = At(10, 10)})
          .Place({.depth = 6, .id = 1, .matrix = At(20, 20), .clipDepth = 8})
          .Place({.depth = 7, .id = 9, .matrix = At(20, 30)})
          .Place({.depth = 8, .id = 13, .matrix = At(0, 80)})
          .Do(script)
          .ShowFrame()
          .Place({.depth = 2, .ratio = 1})
          .Do(Actions().Set("field", Apply(Op::kStringAdd, Var("field"), "a")))
          .ShowFrame()
          .Remove(4)
          .Do(Actions().Stop())
          .ShowFrame();
  return AsText(movie.Bytes());
}

/// Every kind of element, with a picture and a movie of its own.
std::string EveryKindOfElement() {
  return R"svg(<svg width="100" height="100" xmlns:xlink="http://www.w3.org/1999/xlink">
<linearGradient id="lg"><stop offset="0" stop-color="red"/><stop offset="1" stop-opacity="0.5"/></linearGradient>
<radialGradient id="rg"><stop offset="0" stop-color="white"/><stop offset="1"/></radialGradient>
<filter id="fi"><feBlend in="FillPaint" mode="screen"/></filter>
<mask id="ma"><circle cx="30" cy="30" r="30" fill="url(#rg)"/></mask>
<g id="g" mask="url(#ma)" filter="url(#fi)"><image width="60" height="60" xlink:href="photo.jpg"/>
<rect width="60" height="40" rx="5" fill="url(#lg)" stroke="blue" onclick="go(a=1)"/></g>
<circle cx="70" cy="70" r="10"/><ellipse cx="20" cy="80" rx="10" ry="5"/><line x1="0" y1="0" x2="90" y2="9" stroke="red"/>
<polygon points="50,50 90,60 60,90"/>
<path d="M5 5L60 9Q70 70 9 60C20 20 40 40 5 5z" stroke="red" stroke-width="4">
<animateTransform attributeName="transform" type="rotate" values="0;90 5 5" dur="1s"/>
<animateColor attributeName="fill" values="red;blue" dur="0.2s" fill="freeze"/>
<animate attributeName="stroke-width" values="0;9;1" keyTimes="0;0.2;1" dur="0.5s" repeatCount="3"/></path>
<frame><text font-size="20" font-family="Mine" wrap-width="60" y="20">ab c<tspan fill="blue">abc</tspan></text>
<use xlink:href="child.swf"/><frame-anchor x="5" y="5"/></frame>
</svg>)svg";
}

std::string ChildMovie() {
  return AsText(
      MovieBuilder().DefineBox(1, {0, 0, 20, 20}, kBlue).Place({.id = 1}).Trace("child").ShowFrame().Bytes());
}

/// One of the host's font files, with a blank glyph and two lines.
std::string FaceFile() {
  FontFile file;
  file.Name("Mine").Record(2).Word(0).Record(3).Word(0).Record(4).Float(400);
  file.Record(5).Float(100).Record(6).Float(1600).Record(7).Float(400).Glyphs(3);
  file.BlankGlyph(600).LineGlyph().LineGlyph();
  return AsText(file.bytes);
}

struct Content {
  const char* name;
  std::string file;
  std::vector<host::Setting> settings;
  int32_t depth = 32;  ///< Of the surface.
};

void PrintTo(const Content& content, std::ostream* out) { *out << content.name; }

std::ostringstream* hostErrors = nullptr;

/// Numbers each allocation in turn, and refuses one of them in each run.
class HeapFaults : public ComponentTest, public testing::WithParamInterface<Content> {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    folder_.Write("photo.jpg", AsText(EncodeJpeg(SmallPicture())));
    folder_.Write("child.swf", ChildMovie());
    folder_.Write("vars.txt", "a=1&b=two");
    folder_.Write("face.font", FaceFile());
    // The host's own blocks count as well; the test hears what its side could not allocate.
    hostErrors = &errors_;
    SetLimitListener([](const char* limit) { *hostErrors << "host: limit exceeded: " << limit << "\n"; });
  }
  void TearDown() override {
    SetLimitListener(nullptr);
    ComponentTest::TearDown();
  }

  /// Plays the content to its end with the allocation numbered `failing` refused, or none for 0, then
  /// lets the component go. Answers how many allocations were made.
  uint64_t Perform(uint64_t failing) {
    const Content& content = GetParam();
    Settle();
    Heap::BeginTrial(failing);
    stage_ = std::make_unique<host::Stage>(host_, host_.CreateComponent(),
                                           host::SurfaceFormat{100, 100, content.depth});
    stage_->Open(folder_.Write(content.name, content.file), content.settings);
    // The files arrive in three pieces, so that a movie plays while it loads.
    host_.GetDownloads().SetPieceSize(static_cast<uint32_t>(content.file.size() / 3 + 1));
    for (int frame = 0; frame < 6; ++frame) {
      host_.GetDownloads().DeliverOnePiece();
      for (const int y : {15, 55}) {
        for (const char* event : {"MouseMove", "MouseLeftDown", "MouseLeftUp"}) stage_->Send({event, 15, y});
      }
      stage_->Send({"KeyDown", 'b'});
      stage_->Frame(NextTime());
    }
    stage_.reset();
    host_.GetDownloads().Abort();
    return Heap::EndTrial();
  }

  /// Plays a movie that holds almost nothing, so that what the last content left in caches is let go,
  /// and its limits may be reported again. Answers what the heap then holds, apart from what the host
  /// keeps of the last message.
  size_t Settle() {
    stage_ = NewStage();
    Play(AsText(MovieBuilder().ShowFrame().Bytes()));
    stage_.reset();
    host_.GetDownloads().Abort();
    ForgetReportedLimits();
    output_.str("");
    errors_.str("");
    frames_ = 0;
    host_.GetModuleServices().LogBuffer();
    return Heap::BytesInUse();
  }

  /// Whether the log names one of the limits that a refused allocation meets.
  bool ReportsMemory() {
    for (const char* limit : kMemoryLimits) {
      if (errors_.str().find(std::string("limit exceeded: ") + limit + "\n") != std::string::npos)
        return true;
    }
    return false;
  }
};

/// How many runs refuse an allocation, at most, for each content: one for each allocation that a whole
/// run makes, or that many spread evenly over them.
constexpr uint64_t kMostRuns = 1000;

TEST_P(HeapFaults, EachAllocationThatFailsIsReportedAndLeavesNothingBehind) {
  Perform(0);  // Leaves the tables that are made once.
  const size_t start = Settle();
  const uint64_t total = Perform(0);
  ASSERT_THAT(output_.str(), testing::HasSubstr("trace: child")) << "the movie within it plays";
  ASSERT_THAT(errors_.str(), testing::Not(testing::HasSubstr("limit exceeded")));
  ASSERT_EQ(Settle(), start);
  ASSERT_GT(total, 100u);
  const uint64_t runs = std::min(total, kMostRuns);
  for (uint64_t run = 0; run < runs; ++run) {
    const uint64_t failing = 1 + run * total / runs;
    SCOPED_TRACE(testing::Message() << "allocation " << failing << " of " << total);
    Perform(failing);
    EXPECT_TRUE(ReportsMemory()) << errors_.str();
    EXPECT_EQ(Settle(), start);
    EXPECT_TRUE(host_.GetPlugin().canUnloadNow());
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Content, HeapFaults,
    testing::Values(Content{"movie.swf", EveryKindOfCharacter()},
                    Content{"cached.swf", EveryKindOfCharacter(), {{"LayerCache", "1"}, {"Quty", "0"}}, 16},
                    Content{"drawing.svg", EveryKindOfElement(), {{"Font", "face.font"}}},
                    Content{"packed.svgz", AsText(Gzip(EveryKindOfElement()))}),
    [](const testing::TestParamInfo<Content>& info) {
      std::string name = info.param.name;
      return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace reelpane
