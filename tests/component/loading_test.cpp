#include "component/component_fixture.h"
#include "component/content_type.h"
#include "framework/elements/animator.h"
#include "framework/host/renderer_tool.h"
#include "framework/host/time_source.h"
#include "framework/host/xml.h"
#include "framework/reflection/property_ref.h"
#include "framework/values/builtin_types.h"
#include "graphics/render_device.h"

namespace reelpane {
namespace {

using namespace std::string_literals;
using Loading = ComponentTest;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;

// Pins down how few bytes settle the type. A byte order mark alone is already a drawing, two of
// its three bytes are not, and "<s" is too short although "\r\n<" is enough. Case counts, as "fws"
// shows.
TEST(ContentType, GoesByTheFirstBytes) {
  // The s suffix on the packed row keeps its zero bytes. Without it the string would end after the
  // \1.
  const std::pair<std::string, ContentType> cases[] = {
      {"FWS", ContentType::kMovie},
      {"CWS\6", ContentType::kCompressedMovie},
      {"\x1F\x8B\x08", ContentType::kGzipDrawing},
      {"\1\0\0"s, ContentType::kHostPacked},
      {"<svg", ContentType::kDrawing},
      {"\r\n<", ContentType::kDrawing},
      {"<s", ContentType::kUnknown},
      {"\xEF\xBB\xBF<svg", ContentType::kDrawing},
      {"\xEF\xBB\xBF", ContentType::kDrawing},
      {"\xEF\xBB", ContentType::kUnknown},
      {"fws", ContentType::kUnknown},
  };
  for (const auto& [text, type] : cases) {
    EXPECT_EQ(DetectContentType(std::vector<uint8_t>(text.begin(), text.end())), type) << text;
  }
}

TEST_F(Loading, ADrawingMayBeginWithAByteOrderMark) {
  Play("\xEF\xBB\xBF" + BoxDrawing());
  EXPECT_EQ(ColorAt(25, 25), kRed);
}

TEST_F(Loading, AMovieKnowsTheScenesVersion) {
  stage_->Set("FromXMLversion", "312");
  Play(BoxMovie().ShowFrame());
  EXPECT_EQ(stage_->Get("SWF.$version"), "WIN 5,0,0,0\nZPX 3, 2, 2, 26\nXML 312");
}

// Two letters match no known type, so the load fails, yet both events are still due. A listener
// waiting for them would otherwise wait forever.
TEST_F(Loading, LoadEventsFireOnceEvenAfterAFailure) {
  Play("no");
  EXPECT_THAT(Take("event"), ElementsAre("AnimationDone:Reelpane", "KVQLoadDone:Reelpane"));
  EXPECT_FALSE(stage_->HasContent());
  Step();
  EXPECT_THAT(Take("event"), IsEmpty());

  // A new path arms the events again, and they carry the name the component has by then.
  Component().SetName("logo");
  stage_->Set("Path", UrlOf("movie", BoxMovie().ShowFrame()));
  Step();
  EXPECT_THAT(Take("event"), IsSupersetOf({"AnimationDone:logo", "KVQLoadDone:logo"}));
}

TEST_F(Loading, WithoutPreloadTheDownloadWaits) {
  host::Downloads& downloads = host_.GetDownloads();
  const std::string url = UrlOf("movie", BoxMovie().ShowFrame());
  stage_->Set("Path", url);
  Component().SetActive(true);
  EXPECT_TRUE(downloads.IsIdle());
  // Neither the path nor activation has started anything. The first frame does.
  stage_->Frame(0);
  EXPECT_FALSE(downloads.IsIdle());
  downloads.DeliverEverything();
  // The queue is empty after the delivery, so a second download of the same path would show up
  // here.
  stage_->Set("Path", url);
  EXPECT_TRUE(downloads.IsIdle()) << "the same path again";

  // On a fresh stage the path is already set when Preload is switched on, and that alone starts
  // the download, with no frame and no activation.
  stage_ = NewStage();
  stage_->Set("Path", url);
  stage_->Set("Preload", "1");
  EXPECT_FALSE(downloads.IsIdle());
}

TEST_F(Loading, ARelativePathNeedsABaseAndIsKeptAsGiven) {
  // Nothing has been opened yet, so there is no base to resolve against. The refused text is not
  // stored either.
  EXPECT_FALSE(stage_->Set("Path", "movie"));
  EXPECT_EQ(stage_->Get("Path"), "");
  Play(BoxMovie().ShowFrame());
  EXPECT_TRUE(stage_->Set("Path", "first"));
  EXPECT_TRUE(host_.GetDownloads().IsIdle()) << "it resolves to the present path";

  folder_.Write("second", BoxMovie(kBlue).ShowFrame());
  EXPECT_TRUE(stage_->Set("Path", "second"));
  Step();
  // Reading gives back the text as it was set, not the URL it resolved to.
  EXPECT_EQ(stage_->Get("Path"), "second");
  EXPECT_EQ(ColorAt(25, 25), kBlue);
}

TEST_F(Loading, AnAbsoluteFilePathNeedsNoBase) {
  const std::string path = folder_.Write("movie", BoxMovie(kBlue).ShowFrame()).string();
  ASSERT_TRUE(path.starts_with('/'));
  EXPECT_TRUE(stage_->Set("Path", path));
  Component().SetActive(true);
  // Without preload the download begins with a frame, so its bytes can only be shown by a later
  // one. Hence two steps.
  Step();
  Step();
  EXPECT_EQ(stage_->Get("Path"), path);
  EXPECT_EQ(ColorAt(25, 25), kBlue);
}

// Runs three abandoned contents against two replacements, each with and without clearing the path
// between: twelve changes in all. State left by a half-read movie, drawing or unknown file must
// not leak into what follows.
TEST_F(Loading, ANewPathInMidLoadInheritsNothing) {
  const std::string contents[] = {
      UrlOf("movie", BoxMovie().ShowFrame(200)),
      UrlOf("drawing", BoxDrawing() + std::string(200, ' ')),
      UrlOf("junk", std::string(200, '?')),
  };
  const std::string replacements[] = {UrlOf("blue movie", BoxMovie(kBlue).ShowFrame()),
                                      UrlOf("blue drawing", BoxDrawing("fill='#0000FF'"))};
  // One piece must leave the abandoned content unfinished. The junk, for one, has 200 bytes, so a
  // piece of 100 is half of it.
  host_.GetDownloads().SetPieceSize(100);
  Play("none");
  for (const std::string& abandoned : contents) {
    for (const std::string& replacement : replacements) {
      for (const bool clearFirst : {false, true}) {
        stage_->Set("Path", abandoned);
        host_.GetDownloads().DeliverOnePiece();
        stage_->Frame(NextTime());
        // Also shows that the blue of the previous round is gone, without which the check after
        // the replacement would prove nothing.
        EXPECT_NE(ColorAt(25, 25), kBlue) << abandoned;
        // An empty path unloads first, whereas setting the replacement directly has to abandon the
        // old load by itself.
        if (clearFirst) stage_->Set("Path", "");
        stage_->Set("Path", replacement);
        Step();
        EXPECT_EQ(ColorAt(25, 25), kBlue) << abandoned << " then " << replacement << ", " << clearFirst;
      }
    }
  }
}

TEST_F(Loading, LookupsFollowTheContent) {
  Play(BoxDrawing());
  RefPtr<ObjectInterface> dom;
  ASSERT_TRUE(ReflectFindProperty(&Component(), "SVG").GetValue(&dom));
  EXPECT_TRUE(ReflectFindProperty(dom, "box"));

  // The same name is looked up in two movies in turn. A result remembered from the first would
  // answer "one" for the second.
  for (const char* who : {"one", "two"}) {
    stage_->Set("Path", UrlOf(who, BoxMovie().Do(Actions().Set("who", who)).ShowFrame()));
    Step();
    EXPECT_EQ(stage_->Get("SWF.who"), who);
  }
  // The object got from the first drawing is still held. It finds nothing while a movie plays, and
  // finds the box again once a new drawing is loaded below.
  EXPECT_FALSE(ReflectFindProperty(dom, "box"));
  EXPECT_FALSE(stage_->Get("SVG.box.width"));

  // Refers to a variable of the second movie. Once that movie is gone, a write through it must be
  // refused.
  const PropertyRef stale = ReflectFindProperty(&Component(), "SWF.who");
  stage_->Set("Path", UrlOf("again", BoxDrawing()));
  Step();
  EXPECT_TRUE(ReflectFindProperty(dom, "box"));
  EXPECT_FALSE(stale.SetValue(String("three")));
}

TEST_F(Loading, AnAnimatorsTargetMayOutliveItsDrawing) {
  Play(BoxDrawing());
  ElementInterface* root = host_.GetScene().SceneRoot();
  // Hangs the component on the scene root under a name, so that an animator can reach into the
  // drawing by a path that starts at the scene.
  GetObjectInfo(root)->GetMemberQuery()->AddValue("art", TypeOf<RefPtr<ObjectInterface>>());
  ASSERT_TRUE(ReflectFindProperty(root, "art").SetValue(Query<ObjectInterface>(&Component())));
  const auto animator = MakeElement<KVQ_BaseAnimator>();
  animator->ConnectServices(&host_.GetHostObject());
  ReflectFindProperty(animator, "Targets").InsertAt(String("art.SVG.box.width"), 0);
  EXPECT_TRUE(animator->ResolveTarget(0).SetValue(String("100")));
  Step();
  // The plain box ends before x 75, so red here means that the width of 100 took effect.
  EXPECT_EQ(ColorAt(75, 25), kRed);

  stage_->Set("Path", UrlOf("next", BoxDrawing("fill='#0000FF'")));
  Step();
  // The animator still holds the box of the drawing that was replaced, and the write succeeds on
  // that one. Had it reached the new box, a width of 10 would leave x 25 outside it and the pixel
  // below would not be blue.
  EXPECT_TRUE(animator->ResolveTarget(0).SetValue(String("10")));
  Step();
  EXPECT_EQ(ColorAt(25, 25), kBlue);
  // The scene root holds a reference to the component through this property, which would otherwise
  // outlast the test.
  ReflectRemoveDynamic(root, "art");
}

TEST_F(Loading, TheHostMayReplaceTheContentDuringACommand) {
  const std::string next = UrlOf("next", BoxMovie(kBlue).ShowFrame());
  // Runs in the middle of the movie's own actions, and delivers the whole replacement before it
  // returns to them.
  host_.GetScene().Commands().SetListener([&](const std::string&) {
    stage_->Set("Path", next);
    host_.GetDownloads().DeliverEverything();
  });
  Play(BoxMovie().ShowFrame().Do(Actions().GetUrl("FSCommand:next").Trace("after")).ShowFrame());
  Step();
  // The replaced movie finishes the action list it was in, once, so it has to stay alive until
  // then.
  EXPECT_THAT(Take("trace"), ElementsAre("after"));
  Step();
  EXPECT_EQ(ColorAt(25, 25), kBlue);
}

TEST_F(Loading, TheHostsPackedFormatIsConverted) {
  Play("\1\0\0\0"s + BoxDrawing());
  EXPECT_EQ(ColorAt(25, 25), kRed);
}

/// A font file of the face "Block", whose only glyph, that of "!", is a square of one em.
std::string BlockFont() {
  std::string file = "TFXQ";
  // Appends the bytes of each value as they lie in memory. The type of an argument decides its
  // width: four bytes for an int or a float, one for a char. Writing a number as the wrong type
  // would shift all that follows.
  const auto put = [&](auto... values) {
    (file.append(reinterpret_cast<const char*>(&values), sizeof values), ...);
  };
  put(1, 6);
  file += "Block\0"s;
  put(4, 4, 400.0f);  // The normal weight.
  put(8, 4, '!' + 1, 9, 0);
  // Glyphs are found by position, so codes 0 to 32 get empty entries and "!", code 33, comes 34th.
  // That is the '!' + 1 above.
  for (int code = 0; code < '!'; ++code) put(0, 0.0f, 0.0f);
  put(4, '\1', '\2', '\2', '\x12', 0.0f, 0.0f, 0.0f, -1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 2048.0f, 0.0f);
  return file;
}

// At size 80 the glyph is a square 80 pixels wide, which covers the point (70, 50) that the tests
// look at. The "!" of an ordinary font is a narrow stroke that ends far to the left of it.
constexpr const char* kBlockText =
    "<svg width='100' height='100'><text y='90' font-size='80' font-family='Block' "
    "fill='#FF0000'>!</text></svg>";

TEST_F(Loading, TextChangesToAFontThatArrivesAfterIt) {
  // The drawing has 107 bytes and fits in one piece of 200, while the font has 494 and needs
  // three. After one piece the text is therefore there and its font is not.
  host_.GetDownloads().SetPieceSize(200);
  stage_->Open(folder_.Write("text", kBlockText),
               std::vector<host::Setting>{{"Font", UrlOf("font", BlockFont())}});
  host_.GetDownloads().DeliverOnePiece();
  stage_->Frame(NextTime());
  ASSERT_TRUE(stage_->HasDrawing());
  EXPECT_EQ(ColorAt(70, 50), kWhite);
  // Nothing but the font arrives now, so the text already shown has to be laid out again.
  Step();
  EXPECT_EQ(ColorAt(70, 50), kRed);
}

TEST_F(Loading, AFontIsDownloadedOnceAndTextUsesIt) {
  const std::string font = UrlOf("font", "\1\0\0\0"s + BlockFont());
  Play(kBlockText, {{"Font", UrlOf("abandoned", "junk")}, {"Font", font}});
  EXPECT_EQ(ColorAt(70, 50), kRed);

  // With Preload on, a font that had to be fetched would make the queue busy at once. That it
  // stays idle means that fonts are shared between components.
  const auto other = NewStage();
  other->Set("Preload", "1");
  other->Set("Font", UrlOf("unwanted", BlockFont()));
  other->Set("Font", font);
  EXPECT_TRUE(host_.GetDownloads().IsIdle()) << "the one is stopped, and the other known";
  EXPECT_EQ(other->Get("Font"), font);
}

/// Delivers from within Open, with one failing Read before each good one.
class HastyStream : public StreamInterface {
 public:
  explicit HastyStream(const swf::Bytes& bytes) : rest_(bytes) {}
  IUnknown* FindInterface(const Guid& id) { return FindFace<StreamInterface>(this, id); }

  Result Read(void* destination, uint32_t) override {
    // The flag flips before it is tested, so the first Read fails, the second gives one byte, and
    // so on. A failed Read consumes nothing, and the loop in Open announces the same byte again.
    if ((failing_ = !failing_)) return kErrDataTooShort;
    *static_cast<uint8_t*>(destination) = rest_.front();
    rest_ = rest_.subspan(1);
    return kOk;
  }
  void SetSink(StreamSinkInterface* sink) override { sink_ = sink; }
  void Stop() override {}
  Result Open(const char*) override {
    while (!rest_.empty()) sink_->OnData(1);
    // Moves the reference out before the call, so the sink lives until OnEnd returns and the
    // stream no longer holds it afterwards.
    std::exchange(sink_, nullptr)->OnEnd(kOk);
    return kOk;
  }

 private:
  // Only a view: the bytes belong to the host's movie_, which has to outlive the stream.
  std::span<const uint8_t> rest_;
  RefPtr<StreamSinkInterface> sink_;
  bool failing_ = false;
};

class HastyHost : public host::HostObject {
 public:
  using HostObject::HostObject;
  Result CreateObject(const Guid& classId, const Guid& interfaceId, void** out) override {
    if (classId != StreamInterface::kClassId) return HostObject::CreateObject(classId, interfaceId, out);
    // The temporary lets go at the end of this line, and the reference handed out by
    // QueryInterface keeps the stream alive.
    return MakeComObject<HastyStream>(movie_)->QueryInterface(interfaceId, out);
  }

 private:
  swf::Bytes movie_ = BoxMovie().Trace("played").ShowFrame().Bytes();
};

TEST_F(Loading, AStreamMayDeliverDuringOpenAndFailToRead) {
  const auto hasty = MakeComObject<HastyHost>(transcript_);
  Query<ServicesConnection>(&Component())->ConnectServices(hasty.Get());
  Play("never read");
  EXPECT_THAT(Take("trace"), ElementsAre("played"));
  // The local reference to the hasty host ends with this scope, so the component connected to it
  // goes first.
  stage_.reset();
}

TEST_F(Loading, MessagesMakePlayerObjectsButCannotForgeData) {
  RefPtr<RenderDevice> device;
  EXPECT_TRUE(
      Component().HandleMessage(nullptr, "cc2d"_cc, reinterpret_cast<uintptr_t>(device.Receive()), 0));
  // The caller receives the sole reference, so dropping it frees the device.
  EXPECT_EQ(device->GetRefCount(), 1u);
  // There is no address to put the new object at, so both requests must fail before writing
  // anything.
  for (const FourCC kind : {"cfpl"_cc, "cvct"_cc})
    EXPECT_FALSE(Component().HandleMessage(nullptr, kind, 0, 0));

  stage_->Open(folder_.Write("movie", BoxMovie().ShowFrame()));
  // Sent while the real download is still waiting. Both are turned down, and the movie then loads
  // as if they had never come.
  EXPECT_FALSE(Component().HandleMessage(&Component(), 0, 100, 0));
  EXPECT_FALSE(Component().HandleMessage(nullptr, 1, 0, 0));
  Step();
  EXPECT_EQ(ColorAt(25, 25), kRed);
}

TEST_F(Loading, AnAttachedDocumentIsBuiltAndLaterOnesAreMergedIn) {
  struct Reader final : RendererHostInterface {
    bool AdoptElement(ElementInterface*, const XmlNodeInterface*) override { return agrees; }
    bool agrees = true;
  } reader;
  // Lets go of the parser on return, so the component must have taken or kept hold of what it
  // needs from the nodes by then.
  const auto attach = [&](const std::string& options, const std::string& drawing) {
    const std::string text = "<layer " + options + ">" + drawing + "</layer>";
    RefPtr<XmlParserInterface> parser;
    host_.GetHostObject().Create(parser);
    parser->Document()->Parse(text.data(), text.size(), "scene");
    const XmlNodeInterface* layer = parser->Document()->TopNode()->FirstChild()->FirstChild();
    return Query<RendererAttachInterface>(&Component())->AttachRenderer(layer, &reader);
  };

  Component().SetVersion(313);
  Component().SetActive(true);
  ASSERT_TRUE(attach("", BoxDrawing()));
  EXPECT_EQ(stage_->Get("UseDirtyRects"), "0");
  Step();
  EXPECT_EQ(ColorAt(25, 25), kRed);

  ASSERT_TRUE(attach("UseDirtyRects='1'", BoxDrawing("fill='#0000FF' x='50'")));
  EXPECT_EQ(stage_->Get("UseDirtyRects"), "1");
  Step();
  // The first box is gone rather than left beside the new one: the second document moves it to x
  // 50 and turns it blue.
  EXPECT_EQ(ColorAt(25, 25), kWhite);
  EXPECT_EQ(ColorAt(75, 25), kBlue);

  reader.agrees = false;
  EXPECT_FALSE(attach("", BoxDrawing()));
}

}  // namespace
}  // namespace reelpane
