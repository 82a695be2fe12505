/*
 * Runs the player on a surface in memory and records what the movie does. Feed parses pieces of
 * the file and makes the surface once the movie's bounds are known. After that, ticks advance the
 * clock and draw what changed, while input goes straight to the document. The log and limit
 * callbacks are global, so BeginCall points them at the player in use.
 */
#include "support/movie_player.h"

#include "foundation/limit_report.h"
#include "foundation/string.h"
#include "framework/com/com_object.h"
#include "framework/host/global_services.h"
#include "player/script/script_context.h"

namespace reelpane {
namespace {

constexpr int kMaxSurfaceSide = 2048;

Playback* listener = nullptr;

class TraceLog : public HostServicesInterface {
 public:
  IUnknown* FindInterface(const Guid& id) { return FindFace<HostServicesInterface>(this, id); }

  void Log(const char*, LogKind, const char* text, uint32_t) override {
    constexpr std::string_view kPrefix = "Trace='";
    const std::string_view line = text;
    if (listener && line.starts_with(kPrefix)) {
      // Drops the prefix and the closing quote: "Trace='hi'" has 10 characters, and substr(7, 2)
      // leaves "hi".
      listener->traces.emplace_back(line.substr(kPrefix.size(), line.size() - kPrefix.size() - 1));
    }
    buffer_ = String();
  }
  int32_t LogLevel() override { return 1; }
  String& LogBuffer() override { return buffer_; }

 private:
  String buffer_;
};

}  // namespace

MoviePlayer::MoviePlayer()
    : device_(new RenderDevice), driver_(MakeCounted<RenderDriver>()), loader_(MakeCounted<MovieLoader>()) {
  SetGlobalServices(static_cast<HostServicesInterface*>(MakeComObject<TraceLog>().Get()));
  SetLimitListener([](const char* limit) {
    if (listener) listener->limits.emplace_back(limit);
  });
  BeginCall();
  doc_ = loader_->GetTimelineControl();
  doc_->SetHostCallback(this);
  doc_->SetBackgroundColor({1, 1, 1});
  doc_->SetRootMatrix(Matrix34::Affine2D(kPixelsPerTwip, 0, 0, kPixelsPerTwip, 0, 0));
  doc_->ResetBreakPoll(BreakMode::kNever);
  doc_->Rewind();
}

MoviePlayer::~MoviePlayer() {
  doc_->SetHostCallback(nullptr);
  // Another player may have taken over since, and must keep its traces.
  if (listener == this) listener = nullptr;
}

// Comes before work that can run the movie, so that each such call starts with a renewed budget
// and reports here.
void MoviePlayer::BeginCall() {
  listener = this;
  device_->Budget().Renew();
}

Result MoviePlayer::Command(Doc*, std::string_view text) {
  commands.emplace_back(text);
  return kOk;
}

LoadStatus MoviePlayer::Feed(std::span<const uint8_t> piece) {
  BeginCall();
  loader_->AppendData(piece);
  const LoadStatus status = loader_->Parse();
  // The bounds stay empty until enough of the file has arrived. After that, a filled `pixels`
  // shows that the surface exists.
  if (pixels.empty() && !doc_->GetDocBounds().IsEmpty()) MakeSurface();
  return status;
}

void MoviePlayer::MakeSurface() {
  const auto side = [](int twips) {
    return std::clamp(CeilToInt(twips / kTwipsPerPixel), 1, kMaxSurfaceSide);
  };
  // Measured from the origin, so a movie whose bounds begin further in keeps that margin.
  width = side(doc_->GetDocBounds().right);
  height = side(doc_->GetDocBounds().bottom);
  pixels.assign(width * height, 0xFFFFFF);
  PixelBuffer surface;
  // Drawing goes straight into `pixels`, which must not be resized from here on.
  surface.SetSameDepth(pixels.data(), width * 4, width, height, 32, 4, true);
  device_->SetTarget(surface);
  driver_->SetSurface(device_.Get());
  doc_->InvalidateRect(kWholeArea);
}

MoviePlayer& MoviePlayer::Step(int frames) {
  // The first tick sets the clock's zero; later ones fall a little into their frame, clear of rounding.
  for (; frames > 0; --frames, ++framesStepped_) {
    // At 12 frames a second, the second step ticks at 1.25 / 12, about 0.104 s.
    TickAt(framesStepped_ == 0 ? 0 : (framesStepped_ + 0.25) * doc_->GetFrameDuration());
  }
  return *this;
}

MoviePlayer& MoviePlayer::TickAt(double seconds) {
  BeginCall();
  doc_->AdvanceClock(now_ = seconds);
  // Taking the area removes it from the document, so it goes back before DrawFrame, which needs it
  // to know what to repaint.
  doc_->TakeInvalidRect(repainted_);
  doc_->InvalidateRect(repainted_);
  doc_->DrawFrame(*driver_);
  return *this;
}

MoviePlayer& MoviePlayer::RepaintAll() {
  BeginCall();
  doc_->InvalidateRect(kWholeArea);
  doc_->DrawFrame(*driver_);
  return *this;
}

InputResult MoviePlayer::Send(InputCode code, int x, int y) {
  BeginCall();
  return doc_->HandleInput(driver_.Get(), code, x, y);
}

MoviePlayer& MoviePlayer::MoveTo(int x, int y) {
  pointer_ = {x, y};
  Send(InputCode::kPointerMoved, x, y);
  return *this;
}

MoviePlayer& MoviePlayer::Press() {
  Send(InputCode::kPointerPressed, pointer_.x, pointer_.y);
  return *this;
}

MoviePlayer& MoviePlayer::Release() {
  Send(InputCode::kPointerReleased, pointer_.x, pointer_.y);
  return *this;
}

MoviePlayer& MoviePlayer::Type(char character, int key) {
  // For keys, the two coordinates carry the character and the key.
  Send(InputCode::kKeyDown, character, key);
  Send(InputCode::kKeyUp, character, key);
  return *this;
}

std::string MoviePlayer::Get(std::string_view path) {
  BeginCall();
  const ScriptValue* const value = Context().GetVariable(path);
  return value ? std::string(value->ToString().Text()) : "<none>";
}

DisplayInstance* MoviePlayer::Clip(std::string_view path) {
  const ScriptValue* const value = Context().FindVariable(path);
  return value ? value->GetInstance() : nullptr;
}

Playback Play(std::span<const uint8_t> file, const PlayOptions& options) {
  MoviePlayer player;
  while (!file.empty()) {
    // `pieceSize` must be above 0 for the loop to end; 10 bytes in pieces of 4 go as 4, 4 and 2.
    const size_t size = std::min(file.size(), options.pieceSize);
    player.Feed(file.first(size));
    file = file.subspan(size);
  }
  // Copies just the Playback part, which outlives the player.
  return player.Step(options.frames);
}

}  // namespace reelpane
