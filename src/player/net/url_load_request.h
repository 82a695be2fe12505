#pragma once

#include <string>
#include <string_view>

#include "player/core/ref_counted.h"
#include "player/net/stream_receiver.h"

namespace reelpane {

class DisplayInstance;
class Doc;
class MovieLoader;
class ScriptContext;

/// One download of loadMovie or loadVariables. The host's stream keeps it alive; it keeps nothing of the
/// player alive, and stops the stream when what it was for has gone.
class UrlLoadRequest : public StreamReceiver {
 public:
  /// Feeds `loader`, which builds the movie in `target`. `clip`, if any, gets a data event after each piece.
  static void StartMovieLoad(ScriptContext& context, const std::string& url, MovieLoader& loader, Doc& target,
                             DisplayInstance* clip);
  /// Once the whole text of "name=value&..." is there, sets those variables below `targetPath` and sends a
  /// data event to the clip of that path.
  static void StartVariablesLoad(ScriptContext& context, const std::string& url, std::string_view targetPath);

  void OnData(uint32_t count) override;
  void OnEnd(Result status) override;

 protected:
  ~UrlLoadRequest() = default;

 private:
  void Open(ScriptContext& context, const std::string& url);
  /// False when what the download was for has gone.
  bool IsWanted() const;
  void FeedLoader();
  void SetVariables();
  void ReportIfCutShort() const;

  WeakPtr<ScriptContext> context_;

  WeakPtr<MovieLoader> loader_;
  WeakPtr<Doc> target_;
  WeakPtr<DisplayInstance> clip_;

  bool variablesMode_ = false;
  std::string url_;
  std::string targetPath_;
};

}  // namespace reelpane
