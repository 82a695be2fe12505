#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "foundation/ref_ptr.h"
#include "framework/host/stream.h"
#include "host/services/limits.h"
#include "host/services/transcript.h"

namespace reelpane::host {

/// The host's stream service. It serves the regular files inside one folder and nothing else;
/// any other download opens, and then fails. It must outlive its streams.
class Downloads {
 public:
  explicit Downloads(Transcript& transcript);
  ~Downloads();

  /// Until this is called every download fails.
  void SetFolder(const std::filesystem::path& folder);
  void SetPieceSize(uint32_t bytes);

  RefPtr<StreamInterface> NewStream();

  /// Gives every open stream one piece, or all that it has. A stream ends with its last piece.
  /// Streams that are opened meanwhile wait for the next call.
  void DeliverOnePiece() { Deliver(false); }
  void DeliverEverything() { Deliver(true); }

  /// Ends every open stream as failed, which releases the sinks.
  void Abort();
  bool IsIdle() const;

 private:
  class Stream;

  void Deliver(bool everything);
  /// The file that `url` leads to once links and ".." are resolved. Empty, after a complaint, when it is
  /// not ours to serve.
  std::filesystem::path Locate(std::string_view url) const;

  Transcript& transcript_;
  std::filesystem::path folder_;
  uint32_t pieceSize_ = kMaxPieceSize;
  std::vector<RefPtr<Stream>> open_;
  std::set<std::string> reportedLimits_;
};

}  // namespace reelpane::host
