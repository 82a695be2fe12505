/*
 * Runs a document in memory for the tests: a host serves files and XML parsers, and a Drawing
 * loads markup, paints it on its own surface and answers queries. The usual order is to load or
 * merge, deliver the downloads and then show, since setting a property or merging does not paint
 * by itself.
 */
#include "svg/support/drawing.h"

#include <cstring>

#include "foundation/limit_report.h"
#include "framework/reflection/property_path.h"
#include "host/services/xml_parser.h"
#include "player/script/script_context.h"

namespace reelpane {
namespace {

// Points at the limits of the Drawing constructed last. The listener receives only a string and
// captures nothing, so it finds its Drawing through this pointer.
std::vector<std::string>* reportedLimits = nullptr;

// Opening only notes the URL and queues the stream with the host. Data moves when Deliver is
// called, so a test can supply a file after the drawing has asked for it. The host is held by
// reference and must outlive the stream.
class MemoryStream : public StreamInterface {
 public:
  explicit MemoryStream(DrawingHost& host) : host_(host) {}
  IUnknown* FindInterface(const Guid& id) { return FindFace<StreamInterface>(this, id); }

  void SetSink(StreamSinkInterface* sink) override { sink_ = sink; }
  void Stop() override { sink_.Release(); }
  Result Open(const char* url) override {
    url_ = url;
    host_.streams.push_back(this);
    return kOk;
  }
  // Keeps no position: a call copies from the start of the file, and count must not exceed the
  // file's size.
  Result Read(void* destination, uint32_t count) override {
    std::memcpy(destination, host_.files[url_].data(), count);
    return kOk;
  }

  void Deliver() {
    // The local reference keeps the sink alive through both callbacks, even if one of them calls
    // Stop. A stopped stream has no sink and reports nothing.
    const RefPtr<StreamSinkInterface> sink = std::move(sink_);
    if (!sink) return;
    const bool exists = host_.files.contains(url_);
    if (exists) sink->OnData(host_.files[url_].size());
    sink->OnEnd(exists ? kOk : kErrNotFound);
  }

 private:
  DrawingHost& host_;
  RefPtr<StreamSinkInterface> sink_;
  std::string url_;
};

std::string InSvg(const std::string& content) {
  return "<svg width='100' height='100'>" + content + "</svg>";
}

}  // namespace

Result DrawingHost::CreateObject(const Guid& classId, const Guid& interfaceId, void** out) {
  if (classId == StreamInterface::kClassId)
    return MakeComObject<MemoryStream>(*this)->QueryInterface(interfaceId, out);
  // Any other class id gets an XML parser.
  return MakeComObject<host::XmlParser>(transcript_)->QueryInterface(interfaceId, out);
}

void DrawingHost::Deliver() {
  // The list is emptied before the loop, so a stream opened by a callback joins the new list and
  // waits for the next Deliver instead of disturbing the iteration. The cast relies on the list
  // holding nothing but MemoryStreams.
  for (const RefPtr<StreamInterface>& stream : std::exchange(streams, {}))
    static_cast<MemoryStream&>(*stream).Deliver();
}

// Drops a three-byte prefix. A null output asks for the size alone. The size is unsigned, so
// inputSize must be at least 3.
bool DrawingHost::Convert(void* output, const void* input, uint32_t inputSize, uint32_t* outputSize) {
  *outputSize = inputSize - 3;
  if (output) std::memcpy(output, static_cast<const char*>(input) + 3, *outputSize);
  return true;
}

Drawing::Drawing() {
  reportedLimits = &limits;
  SetLimitListener([](const char* limit) { reportedLimits->push_back(limit); });
  device_.SetTarget(surface_.Pixels());
  driver_.SetSurface(&device_);

  doc = CountedPtr<Doc>(SvgDocumentLoader().GetRootInterface());
  doc->GetScriptContext()->SetHost(host.Get());
  doc->GetScriptContext()->SetBaseUrl(kFolder);
  doc->SetLoop(false);
  doc->SetBackgroundColor({1, 1, 1});
  // Bounds are in twips, 20 to a pixel; the root matrix below scales by 1 / 20 = 0.05 to get back
  // to pixels.
  doc->SetDocBounds({0, 0, kSize * 20, kSize * 20});
  doc->SetRootMatrix(Matrix34().SetScaledIdentity(0.05f));
}

Drawing::Drawing(const std::string& content) : Drawing() {
  // EXPECT rather than ASSERT, whose return statement does not compile in a constructor.
  EXPECT_EQ(Load(InSvg(content)), LoadStatus::kComplete);
  doc->InvalidateRect(kWholeArea);
  Show();
}

Drawing::~Drawing() {
  doc->Clear();
  // Streams never delivered still hold their sinks and have to let go of them. The listener is
  // removed as well, because its target dies with this object.
  for (const RefPtr<StreamInterface>& stream : host->streams) stream->Stop();
  SetLimitListener(nullptr);
}

LoadStatus Drawing::Load(std::span<const uint8_t> bytes) {
  SvgDocumentLoader loader;
  loader.SetServices(host.Get());
  loader.SetRootDoc(doc.Get());
  loader.SetBaseUrl(kFolder);
  loader.SetFirstCharacterId(1024);
  loader.SetData(bytes);
  const LoadStatus status = loader.Load();
  // Root and extent are read whatever the status, and root may be null afterwards.
  root = loader.GetExistingRoot();
  loader.GetExtentTwips(extent);
  return status;
}

LoadStatus Drawing::Load(std::string_view text) {
  return Load(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Needs the root from an earlier Load. A failed ASSERT leaves only this function, not the calling
// test.
void Drawing::Merge(const std::string& content) {
  const std::string text = InSvg(content);
  RefPtr<XmlParserInterface> parser;
  host->Create(parser);
  ASSERT_TRUE(parser->Document()->Parse(text.data(), text.size(), "Merged"));
  SvgDocumentLoader loader;
  loader.SetRootDoc(doc.Get());
  loader.SetFirstCharacterId(1024);
  loader.SetExistingRoot(root.Get());
  loader.SetMergeMode(true);
  ASSERT_TRUE(loader.BuildFromXml(parser->Document()->TopNode()->FirstChild()));
}

void Drawing::Show(double seconds) {
  doc->AdvanceClock(seconds);
  Paint();
}

void Drawing::Paint() {
  // Renewing the budget here gives a paint its full allowance, whatever earlier paints have used.
  device_.Budget().Renew();
  doc->DrawFrame(driver_);
}

// Repaints the whole area without moving the clock.
void Drawing::ShowAfresh() {
  doc->InvalidateRect(kWholeArea);
  Paint();
}

std::string Drawing::HitTest(int x, int y) {
  // No hit, a hit on something other than an SvgNode and a node without an id can all end in an
  // empty string.
  const SvgNode* node = doc->HitTest(driver_, x, y) ? As<SvgNode>(driver_.GetHitObject()) : nullptr;
  return node ? node->GetIdText() : "";
}

// Values come back as text, numbers included. An unknown id or a path that gives no value yields
// nullopt.
std::optional<std::string> Drawing::Get(std::string_view id, const char* path) {
  String text;
  if (!Find(id) || !BindPropertyPath(&Find(id)->Interface(), path).GetValue(&text)) return std::nullopt;
  return text.Text();
}

// The id must exist, since the result of Find is dereferenced directly. The surface keeps its old
// pixels until the next paint.
bool Drawing::Set(std::string_view id, const char* path, const char* value) {
  return BindPropertyPath(&Find(id)->Interface(), path).SetValue(String(value));
}

}  // namespace reelpane
