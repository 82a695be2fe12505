#pragma once

#include <span>
#include <string>
#include <vector>

#include "player/doc/doc.h"
#include "player/render/render_driver.h"
#include "player/swf/movie_loader.h"
#include "support/movie_builder.h"

namespace reelpane {

/// What a movie has said and shown.
struct Playback {
  /// 0xRRGGBB.
  uint32_t ColorAt(int x, int y) const { return pixels.at(y * width + x) & 0xFFFFFF; }

  std::vector<std::string> traces;
  std::vector<std::string> commands;
  std::vector<std::string> limits;  ///< The names of those that it ran into.
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  ///< Top row first. They start white.
};

/// Plays a movie without a host, into a surface of the movie's size at one pixel for 20 twips.
/// Traces and limits go to the player that was made or called last.
class MoviePlayer final : public Playback, private HostCallback {
 public:
  /// Waits for Feed.
  MoviePlayer();
  explicit MoviePlayer(const MovieBuilder& movie) : MoviePlayer() { Feed(movie.Bytes()); }
  MoviePlayer(const MoviePlayer&) = delete;
  ~MoviePlayer();

  /// Hands the loader the next piece of the file.
  LoadStatus Feed(std::span<const uint8_t> piece);

  /// Steps that many frames, and repaints what each changed. The first step shows frame 0.
  MoviePlayer& Step(int frames = 1);
  /// Ticks with the clock at `seconds`, and repaints what changed.
  MoviePlayer& TickAt(double seconds);
  /// A tick at which no frame is due.
  MoviePlayer& Refresh() { return TickAt(now_); }
  MoviePlayer& RepaintAll();
  /// What the latest tick had repainted.
  const IntRect& Repainted() const { return repainted_; }

  InputResult Send(InputCode code, int x = 0, int y = 0);
  MoviePlayer& MoveTo(int x, int y);
  /// Both where the pointer is.
  MoviePlayer& Press();
  MoviePlayer& Release();
  MoviePlayer& Click(int x, int y) { return MoveTo(x, y).Press().Release(); }
  /// A key goes down and up.
  MoviePlayer& Type(char character, int key = 0);

  /// The traces since the last call.
  std::vector<std::string> TakeTraces() { return std::exchange(traces, {}); }
  /// The variable as the host reads it, such as "_root.a._x"; "<none>" when there is none.
  std::string Get(std::string_view path);
  /// The clip at such a path, or null.
  DisplayInstance* Clip(std::string_view path);

  MovieLoader& Loader() { return *loader_; }
  Doc& Document() { return *doc_; }
  ScriptContext& Context() { return *doc_->GetScriptContext(); }
  RenderDriver& Driver() { return *driver_; }

 private:
  Result Command(Doc* timeline, std::string_view text) override;
  void BeginCall();
  void MakeSurface();

  RefPtr<RenderDevice> device_;
  CountedPtr<RenderDriver> driver_;
  CountedPtr<MovieLoader> loader_;
  CountedPtr<Doc> doc_;
  int framesStepped_ = 0;
  double now_ = 0;
  IntPoint pointer_;
  IntRect repainted_;
};

struct PlayOptions {
  int frames = 1;
  size_t pieceSize = SIZE_MAX;  ///< All pieces arrive before the first frame.
};

Playback Play(std::span<const uint8_t> file, const PlayOptions& options = {});
inline Playback Play(const MovieBuilder& movie, const PlayOptions& options = {}) {
  return Play(movie.Bytes(), options);
}

}  // namespace reelpane
