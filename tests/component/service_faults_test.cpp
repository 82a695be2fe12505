// The host's services may refuse what a component asks of them. Content then does without.

#include "component/component_fixture.h"
#include "host/services/xml_parser.h"
#include "support/fake_stream.h"

namespace reelpane {
namespace {

/// A service of the host that can let a component down.
enum class Service {
  kNone,
  kStreams,
  // The stream itself is granted here and only its Open fails, so the refusal comes one step later
  // than with kStreams.
  kOpen,
  kXmlParsers,
  // The parser can be created, but its Parse returns false.
  kParsing,
  kConverter,
  kScene,
  kMessages,
  kPageScript
};

/// A parser that takes nothing.
class RefusingParser : public host::XmlParser {
 public:
  using XmlParser::XmlParser;
  bool Parse(const void*, uint32_t, const char*) override { return false; }
};

/// A stream whose file cannot be opened.
class UnopenedStream : public FakeStream {
 public:
  Result Open(const char*) override { return kErrNotFound; }
};

/// Refuses one of its services, and grants the others.
class GrudgingHost : public host::HostObject {
 public:
  // The transcript is also kept here, since the base takes it for itself and a RefusingParser
  // needs one later.
  GrudgingHost(host::Transcript& transcript, Service refused)
      : HostObject(transcript), transcript_(transcript), refused_(refused) {}

  // The converter is asked for as an interface of the host object itself, not created by class, so
  // it has to be withheld here.
  IUnknown* FindInterface(const Guid& id) {
    if (refused_ == Service::kConverter && id == ConverterServiceInterface::kId) return nullptr;
    return HostObject::FindInterface(id);
  }

  Result CreateObject(const Guid& classId, const Guid& interfaceId, void** out) override {
    // Each class is tested together with the refused service, so a host never holds back more than
    // one of these.
    if ((classId == StreamInterface::kClassId && refused_ == Service::kStreams) ||
        (classId == XmlParserInterface::kClassId && refused_ == Service::kXmlParsers) ||
        (classId == MessageInterface::kClassId && refused_ == Service::kMessages) ||
        (classId == PageScriptEngineInterface::kClassId && refused_ == Service::kPageScript)) {
      return kErrNoInterface;
    }
    if (classId == StreamInterface::kClassId && refused_ == Service::kOpen)
      return MakeComObject<UnopenedStream>()->QueryInterface(interfaceId, out);
    if (classId == XmlParserInterface::kClassId && refused_ == Service::kParsing)
      return MakeComObject<RefusingParser>(transcript_)->QueryInterface(interfaceId, out);
    return HostObject::CreateObject(classId, interfaceId, out);
  }
  Result FindServiceByPath(const char* path, const Guid& interfaceId, void** out) override {
    // Looks at no path: whatever service is asked for this way is refused.
    if (refused_ == Service::kScene) return kErrNoInterface;
    return HostObject::FindServiceByPath(path, interfaceId, out);
  }

 private:
  host::Transcript& transcript_;
  Service refused_;
};

// One row of the table: the refused service and which of the three contents must still appear. The
// name only labels a failure.
struct Refusal {
  const char* name;
  Service service;
  bool playsMovie;    ///< Whether the movie traces and draws.
  bool drawsDrawing;  ///< Whether the plain drawing is shown.
  bool drawsPacked;   ///< Whether the drawing in the host's packed format is shown.
};

class ServiceFaults : public ComponentTest {
 protected:
  /// A new component, connected to a host that refuses `service`, plays `content`.
  void PlayWithout(Service service, const std::string& name, const std::string& content) {
    // The old component goes before the host it is connected to, which is replaced two lines
    // further down.
    stage_.reset();
    host_.GetDownloads().Abort();
    grudging_ = MakeComObject<GrudgingHost>(transcript_, service);
    // This host has a download queue of its own. Files are found, and bytes delivered, through it
    // and not through the fixture's host.
    grudging_->GetDownloads().SetFolder(folder_.Path());
    stage_ = NewStage();
    // Must come before Preload and Path, which start the download. Otherwise the stream would come
    // from the usual host and nothing would be refused.
    Query<ServicesConnection>(&Component())->ConnectServices(grudging_.Get());
    // Empties what earlier runs wrote, so a trace found afterwards belongs to this one.
    output_.str("");
    frames_ = 0;
    // Appending an empty name gives the path a final slash, so that it stands for the folder and
    // names are resolved inside it.
    stage_->Set("Base", host::FileUrl(folder_.Path() / ""));
    stage_->Set("Preload", "1");
    stage_->Set("Path", UrlOf(name, content));
    Component().SetActive(true);
    // Bytes delivered in one round may only be seen in the next, so a single frame would not tell
    // a slow load from a refused one.
    for (int frame = 0; frame < 3; ++frame) {
      grudging_->GetDownloads().DeliverEverything();
      stage_->Resize(100, 100);
      stage_->Frame(NextTime());
    }
  }
  // The component goes first, then the streams still waiting in its host's queue, and the
  // fixture's own parts last.
  void TearDown() override {
    stage_.reset();
    if (grudging_) grudging_->GetDownloads().Abort();
    ComponentTest::TearDown();
  }

  RefPtr<ComObject<GrudgingHost>> grudging_;
};

TEST_F(ServiceFaults, ContentDoesWithoutWhatTheHostRefuses) {
  const std::string movie = [] {
    // The commands come before the trace, so "played" also shows that a command whose service is
    // refused does not end the script.
    const swf::Bytes bytes = BoxMovie()
                                 .Do(Actions()
                                         .GetUrl("FSCommand:go", "a=1")
                                         .GetUrl("javascript:f()")
                                         .GetUrl("FSCommand:KVQJavaScript func=f()")
                                         .Trace("played"))
                                 .ShowFrame()
                                 .Bytes();
    return std::string(bytes.begin(), bytes.end());
  }();
  // The rows follow from what each content needs. All need a stream, and the drawings an XML
  // parser as well. The packed one needs the converter too, so it fails whenever the plain one
  // does, and once more by itself.
  const Refusal refusals[] = {
      {"nothing", Service::kNone, true, true, true},
      {"streams", Service::kStreams, false, false, false},
      {"opening a stream", Service::kOpen, false, false, false},
      {"XML parsers", Service::kXmlParsers, true, false, false},
      {"parsing", Service::kParsing, true, false, false},
      {"converting", Service::kConverter, true, true, false},
      // The clock of the component's time base comes from the scene.
      {"the scene", Service::kScene, false, false, false},
      {"messages", Service::kMessages, true, true, true},
      {"page script", Service::kPageScript, true, true, true},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    // Each content gets a new component and a new host, so a failure with one cannot colour the
    // next.
    PlayWithout(refusal.service, "movie.swf", movie);
    EXPECT_EQ(!Take("trace").empty(), refusal.playsMovie);
    EXPECT_EQ(ColorAt(25, 25) == kRed, refusal.playsMovie);
    PlayWithout(refusal.service, "drawing.svg", BoxDrawing());
    EXPECT_EQ(ColorAt(25, 25) == kRed, refusal.drawsDrawing);
    // The length is given because the text would otherwise end at the first of its zero bytes.
    PlayWithout(refusal.service, "packed.svg", std::string("\1\0\0\0", 4) + BoxDrawing());
    EXPECT_EQ(ColorAt(25, 25) == kRed, refusal.drawsPacked);
  }
}

}  // namespace
}  // namespace reelpane
