#include "host/services/downloads.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "framework/com/com_object.h"
#include "host/services/file_url.h"

namespace reelpane::host {

namespace fs = std::filesystem;

class Downloads::Stream : public StreamInterface {
 public:
  explicit Stream(Downloads& downloads) : downloads_(downloads) {}

  IUnknown* FindInterface(const Guid& id) { return FindFace<StreamInterface>(this, id); }

  Result Read(void* destination, uint32_t count) override {
    if (count > announced_ || !file_.read(static_cast<char*>(destination), count)) return kErrDataTooShort;
    announced_ -= count;
    return kOk;
  }

  void SetSink(StreamSinkInterface* sink) override { sink_ = sink; }

  void Stop() override {
    file_.close();
    sink_.Release();
  }

  Result Open(const char* url) override {
    if (!url || !sink_) return kErrBadArgument;
    if (downloads_.open_.size() >= kMaxOpenStreams) return Refuse("open streams");
    if (std::string_view(url).size() > kMaxUrlLength) return Refuse("URL length");
    url_ = url;
    downloads_.open_.push_back(this);
    return kOk;
  }

  bool IsOpen() const { return static_cast<bool>(sink_); }

  /// Answers the size of the piece.
  uint32_t DeliverPiece() {
    if (!file_.is_open() && !OpenFile()) {
      End(kErrNotFound);
      return 0;
    }
    const auto size = static_cast<uint32_t>(std::min<uint64_t>(remaining_, downloads_.pieceSize_));
    remaining_ -= size;
    announced_ = size;
    if (size > 0) RefPtr(sink_)->OnData(size);
    if (announced_ > 0) file_.seekg(std::exchange(announced_, 0), std::ios::cur);
    if (!file_) {
      End(kErrDataTooShort);
    } else if (remaining_ == 0) {
      End(kOk);
    }
    return size;
  }

  void End(Result status) {
    file_.close();
    if (const RefPtr<StreamSinkInterface> sink = std::move(sink_)) sink->OnEnd(status);
  }

 private:
  Result Refuse(const std::string& limit) {
    if (downloads_.reportedLimits_.insert(limit).second) {
      downloads_.transcript_.Complain("limit exceeded: " + limit);
    }
    Stop();
    return kErrOutOfMemory;
  }

  bool OpenFile() {
    const fs::path path = downloads_.Locate(url_);
    if (path.empty()) return false;
    std::error_code error;
    remaining_ = fs::file_size(path, error);
    if (!error && remaining_ <= kMaxFileSize) file_.open(path, std::ios::binary);
    if (!file_.is_open()) {
      const bool tooLarge = !error && remaining_ > kMaxFileSize;
      downloads_.transcript_.Complain(url_ + (tooLarge ? ": limit exceeded: file size" : ": cannot be read"));
    }
    return file_.is_open();
  }

  Downloads& downloads_;
  RefPtr<StreamSinkInterface> sink_;  ///< Held for as long as the stream is open.
  std::string url_;
  std::ifstream file_;
  uint64_t remaining_ = 0;
  uint32_t announced_ = 0;
};

Downloads::Downloads(Transcript& transcript) : transcript_(transcript) {}

Downloads::~Downloads() { Abort(); }

void Downloads::SetFolder(const fs::path& folder) {
  std::error_code error;
  folder_ = fs::canonical(folder, error);
}

void Downloads::SetPieceSize(uint32_t bytes) { pieceSize_ = std::clamp(bytes, 1u, kMaxPieceSize); }

RefPtr<StreamInterface> Downloads::NewStream() { return MakeComObject<Stream>(*this); }

void Downloads::Deliver(bool everything) {
  uint64_t delivered = 0;
  for (const RefPtr<Stream>& stream : std::vector(open_)) {
    while (stream->IsOpen() && delivered < kMaxBytesPerFrame) {
      delivered += stream->DeliverPiece();
      if (!everything) break;
    }
  }
  std::erase_if(open_, [](const RefPtr<Stream>& stream) { return !stream->IsOpen(); });
}

void Downloads::Abort() {
  for (const RefPtr<Stream>& stream : std::vector(open_)) stream->End(kErrDataTooShort);
  for (const RefPtr<Stream>& openedMeanwhile : std::exchange(open_, {})) openedMeanwhile->Stop();
}

bool Downloads::IsIdle() const { return std::ranges::none_of(open_, &Stream::IsOpen); }

fs::path Downloads::Locate(std::string_view url) const {
  const auto refuse = [&](const char* reason) {
    transcript_.Complain(std::string(url) + ": " + reason);
    return fs::path();
  };
  const std::optional<fs::path> spelled = PathOfUrl(url);
  if (!spelled) return refuse("only local files are opened");
  // Where the path leads is settled before whether anything is there, so that a file outside the folder is
  // refused as such whether or not it exists.
  std::error_code error;
  const fs::path path = fs::weakly_canonical(folder_ / *spelled, error);
  if (error) return refuse("no such file");
  if (folder_.empty() || std::ranges::mismatch(folder_, path).in1 != folder_.end()) {
    return refuse("outside the content's folder");
  }
  if (!fs::exists(path, error)) return refuse("no such file");
  return fs::is_regular_file(path, error) ? path : refuse("not a regular file");
}

}  // namespace reelpane::host
