// Downloads that are cut off, cannot be read, or go on when nobody waits for them any more.

#include <functional>
#include <set>

#include "component/component_fixture.h"
#include "framework/host/time_source.h"
#include "platform/heap.h"
#include "support/fake_stream.h"
#include "support/swf/jpeg.h"

namespace reelpane {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

std::string FileOf(const MovieBuilder& movie) {
  const swf::Bytes bytes = movie.Bytes();
  return {bytes.begin(), bytes.end()};
}

/// Three frames that trace "abc", with most kinds of definition.
MovieBuilder Showcase() {
  return BoxMovie()
      .Trace("a")
      .ShowFrame()
      .DefineFont(2, {.name = "f", .glyphs = {{.code = 'x'}}})
      .DefineText(3, {{.text = "x", .fontId = 2}})
      .DefineField(4, {.area = {50, 50, 90, 70}, .variable = "v", .text = "x", .fontId = 2})
      .DefineButton(5, {{.id = 1}}, {{swf::kOnPress, Actions().Set("v", "xx")}})
      .DefineSprite(6, MovieBuilder().Place({.id = 3}).Place({.depth = 2, .id = 5}).ShowFrame())
      .Place({.depth = 2, .id = 4})
      .Place({.depth = 3, .id = 6, .events = {{swf::kOnEnterFrame, Actions().Set("n", 1)}}})
      .Trace("b")
      .ShowFrame()
      .Label("last")
      .Do(Actions().Trace("c").Stop())
      .ShowFrame();
}

/// Calls `method` of a clip with the URL "late", and removes the clip in the fourth frame.
std::string MovieThatLoads(const char* method) {
  return FileOf(MovieBuilder()
                    .DefineSprite(1, MovieBuilder().ShowFrame())
                    .Place({.id = 1, .name = "original", .events = {{swf::kOnData, Actions().Trace("data")}}})
                    .Do(Actions().Run(MethodOf(Var("original"), "duplicateMovieClip", {"c", 1})))
                    .Do(Actions().Run(MethodOf(Var("c"), method, {"late"})))
                    .ShowFrame(3)
                    .Do(Actions().Run(MethodOf(Var("c"), "removeMovieClip")).Stop())
                    .ShowFrame());
}

/// Its streams are the test's to deliver, and do not stop when they are told to.
class UnrulyHost : public host::HostObject {
 public:
  using HostObject::HostObject;
  Result CreateObject(const Guid& classId, const Guid& interfaceId, void** out) override {
    if (classId != StreamInterface::kClassId) return HostObject::CreateObject(classId, interfaceId, out);
    streams.emplace_back(MakeComObject<FakeStream>())->ignoresStop = true;
    return streams.back()->QueryInterface(interfaceId, out);
  }

  std::vector<RefPtr<FakeStream>> streams;
};

/// One of the ways in which a component comes to download `file`.
struct Request {
  const char* name;
  std::string file;
  std::string content;  ///< What asks for it; without any, the host does.
  const char* property = "Path";
};

std::vector<Request> EveryRequest() {
  const std::string movie = FileOf(MovieBuilder()
                                       .DefineBox(1, {0, 0, 50, 50}, kRed)
                                       .Place({.id = 1})
                                       .Do(Actions().Trace("late").Stop())
                                       .ShowFrame());
  const auto drawing = [](const std::string& element) {
    return "<svg width='100' height='100'>" + element + "</svg>";
  };
  const swf::Bytes picture = swf::EncodeJpeg(swf::Picture::Plain(8, 8, kRed));
  return {
      {"movie", movie},
      {"drawing", BoxDrawing()},
      {"font", "TFXQ and no more", "", "Font"},
      {"loaded movie", movie, MovieThatLoads("loadMovie")},
      {"variables", "a=1&b=2", MovieThatLoads("loadVariables")},
      {"image",
       {picture.begin(), picture.end()},
       drawing("<image width='50' height='50' xlink:href='late'/>")},
      {"used movie", movie, drawing("<use xlink:href='swfs/late.swf'/>")},
  };
}

class StreamFaults : public ComponentTest {
 protected:
  void TearDown() override {
    EndStreams();
    ComponentTest::TearDown();
  }

  /// A new component asks for the request's file. Answers the stream, which has delivered nothing yet.
  FakeStream& Begin(const Request& request) {
    EndStreams();
    stage_ = NewStage();
    frames_ = 0;
    Query<ServicesConnection>(&Component())->ConnectServices(unruly_.Get());
    stage_->Set("Base", "http://site/");
    stage_->Set("Preload", "1");
    Component().SetActive(true);
    stage_->Set(request.property, "http://site/first");
    if (!request.content.empty()) {
      LastStream().Deliver(request.content).End();
      Run(2);
      EXPECT_EQ(unruly_->streams.size(), 2u);
    }
    output_.str("");
    return LastStream();
  }
  FakeStream& LastStream() { return *unruly_->streams.back(); }

  /// Plays on under the pointer, and draws each frame whole.
  void Run(int frames) {
    while (frames-- > 0) {
      stage_->Resize(100, 100);
      stage_->Frame(NextTime());
      unruly_->GetScene().Deliver({"MouseLeftClick", 25, 25}, *QueryEventTarget(&Component()));
    }
  }
  bool ShowsRed() { return (ColorAt(25, 25) & 0xF0F0F0) == 0xF00000; }

  void ExpectEndsThere(const std::function<bool(FakeStream&, const std::string&, bool)>& deliver);

 private:
  void EndStreams() {
    for (const RefPtr<FakeStream>& stream : std::exchange(unruly_->streams, {}))
      stream->End(kErrDataTooShort);
  }

  RefPtr<ComObject<UnrulyHost>> unruly_ = MakeComObject<UnrulyHost>(transcript_);
};

TEST_F(StreamFaults, AMovieCutOffAtAnyBytePlaysWhatItHas) {
  for (const std::string& file : {FileOf(Showcase()), FileOf(Showcase().Compressed())}) {
    std::set<std::string> played;
    for (size_t size = 0; size <= file.size(); ++size) {
      Begin({}).Deliver(file.substr(0, size)).End();
      Run(3);
      EXPECT_THAT(output_.str(), testing::HasSubstr("KVQLoadDone")) << size;
      std::string traces;
      for (const std::string& trace : Take("trace")) traces += trace;
      played.insert(traces);
      EXPECT_TRUE(traces.empty() || ShowsRed()) << size;
    }
    EXPECT_THAT(played, ElementsAre("", "a", "ab", "abc")) << file.substr(0, 3);
  }
}

TEST_F(StreamFaults, ADrawingCutOffAtAnyByteIsRefused) {
  const std::string drawing = BoxDrawing();
  for (const std::string& file : {drawing, std::string("\1\0\0\0", 4) + drawing}) {
    for (size_t size = 0; size <= file.size(); ++size) {
      Begin({}).Deliver(file.substr(0, size)).End();
      Run(2);
      EXPECT_THAT(Take("event"), Contains("KVQLoadDone:Reelpane")) << size;
      EXPECT_EQ(stage_->HasContent(), size == file.size()) << size;
      EXPECT_EQ(ShowsRed(), size == file.size()) << size;
    }
  }
}

TEST_F(StreamFaults, WhatCannotBeReadIsNotUsed) {
  for (const Request& request : EveryRequest()) {
    for (const bool fails : {false, true}) {
      SCOPED_TRACE(testing::Message() << request.name << ", fails: " << fails);
      FakeStream& stream = Begin(request);
      stream.Deliver(request.file.substr(0, 4)).failsToRead = fails;
      stream.Deliver(request.file.substr(4)).End();
      const bool hasVariable = stage_->Get("SWF.c.a").has_value();
      Run(1);
      EXPECT_EQ(ShowsRed() || hasVariable, !fails && request.property != std::string("Font"));
    }
  }
}

/// `file` in `count` pieces of about the same size.
std::vector<std::string> Pieces(const std::string& file, size_t count) {
  std::vector<std::string> pieces;
  for (size_t i = 0; i < count; ++i) {
    const size_t begin = i * file.size() / count;
    pieces.push_back(file.substr(begin, (i + 1) * file.size() / count - begin));
  }
  return pieces;
}

/// Each request, and the showcase plain and compressed, delivered in pieces. For each piece in turn,
/// `deliver` sends them, and the stream ends. When `deliver` answers that a piece was lost, the component
/// must do as well as with a stream that ended before it, without the bytes that came after; else as well
/// as with the whole file.
void StreamFaults::ExpectEndsThere(
    const std::function<bool(FakeStream&, const std::string&, bool)>& deliver) {
  std::vector<Request> requests = EveryRequest();
  requests.push_back({"showcase", FileOf(Showcase())});
  requests.push_back({"compressed showcase", FileOf(Showcase().Compressed())});
  const auto outcome = [&] {
    const bool hasVariable = stage_->Get("SWF.c.a").has_value();
    Run(3);
    std::string traces;
    for (const std::string& trace : Take("trace")) traces += trace + " ";
    return traces + (ShowsRed() ? "red " : "") + (hasVariable ? "variables" : "");
  };
  for (const Request& request : requests) {
    const std::vector<std::string> pieces = Pieces(request.file, 6);
    const auto endingAt = [&](size_t end) {
      FakeStream& cut = Begin(request);
      for (size_t i = 0; i < end; ++i) cut.Deliver(pieces[i]);
      cut.End();
      return outcome();
    };
    const std::string whole = endingAt(pieces.size());
    for (size_t failing = 0; failing < pieces.size(); ++failing) {
      SCOPED_TRACE(testing::Message() << request.name << ", piece " << failing);
      // Variables are set when the download ends, and so only when all of it came.
      const std::string cut = endingAt(request.name == std::string("variables") ? 0 : failing);

      FakeStream& stream = Begin(request);
      bool lost = false;
      for (size_t i = 0; i < pieces.size() && !stream.IsStopped(); ++i) {
        lost = deliver(stream, pieces[i], i == failing) || lost;
      }
      stream.End();
      EXPECT_EQ(outcome(), lost ? cut : whole);
    }
  }
}

TEST_F(StreamFaults, AStreamThatFailsToReadAPieceEndsThere) {
  ExpectEndsThere([](FakeStream& stream, const std::string& piece, bool fails) {
    stream.failsToRead = fails;
    stream.Deliver(piece);
    if (fails) stream.End(kErrDataTooShort);
    return fails;
  });
}

TEST_F(StreamFaults, APieceThatCannotBeKeptEndsTheDownloadThere) {
  // Only the first allocation that the piece brings about fails. Unless the piece is kept in a buffer
  // that has room already, that is the one that would keep it.
  ExpectEndsThere([&](FakeStream& stream, const std::string& piece, bool fails) {
    Heap::BeginTrial(fails ? 1 : 0);
    stream.Deliver(piece);
    return Heap::EndTrial() > 0 && fails;
  });
}

TEST_F(StreamFaults, AStreamMayGoOnAfterItsComponent) {
  for (const Request& request : EveryRequest()) {
    SCOPED_TRACE(request.name);
    FakeStream& stream = Begin(request).Deliver(request.file.substr(0, 4));
    stage_.reset();
    output_.str("");
    stream.Deliver(request.file.substr(4)).End();
    EXPECT_EQ(output_.str(), "");
    EXPECT_TRUE(host_.GetPlugin().canUnloadNow());
  }
}

TEST_F(StreamFaults, AStreamMayGoOnAfterItsContent) {
  for (const Request& request : EveryRequest()) {
    SCOPED_TRACE(request.name);
    FakeStream& stream = Begin(request).Deliver(request.file.substr(0, 4));
    stage_->Set("Path", "http://site/next");
    LastStream().Deliver(FileOf(BoxMovie(kBlue).ShowFrame())).End();
    output_.str("");
    stream.Deliver(request.file.substr(4)).End();
    Run(2);
    EXPECT_EQ(ColorAt(25, 25), kBlue);
    EXPECT_THAT(Take("trace"), IsEmpty());
  }
}

TEST_F(StreamFaults, AStreamMayGoOnAfterItsClip) {
  for (const Request& request : EveryRequest()) {
    if (!request.content.starts_with("FWS")) continue;
    SCOPED_TRACE(request.name);
    FakeStream& stream = Begin(request).Deliver(request.file.substr(0, 4));
    Run(3);
    output_.str("");
    stream.Deliver(request.file.substr(4)).End();
    Run(2);
    EXPECT_EQ(ColorAt(25, 25), kWhite);
    EXPECT_THAT(Take("trace"), IsEmpty());
  }
}

}  // namespace
}  // namespace reelpane
