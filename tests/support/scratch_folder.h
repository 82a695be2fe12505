/*
 * Gives a test a folder of its own on disk, made by the constructor and deleted by the destructor,
 * and writes files or whole movies into it.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/movie_builder.h"

namespace reelpane {

/// A new temporary folder, which goes with all that is in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern =
        std::filesystem::canonical(std::filesystem::temp_directory_path()) / "reelpane-XXXXXX";
    // mkdtemp replaces the X's in place, so `pattern` holds the real name afterwards.
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  // A copy's destructor would delete the folder under the other.
  ScratchFolder(const ScratchFolder&) = delete;
  ~ScratchFolder() { std::filesystem::remove_all(path_); }

  const std::filesystem::path& Path() const { return path_; }

  /// Both answer the file's whole path.
  std::filesystem::path Write(const std::string& name, std::string_view bytes) const {
    std::filesystem::create_directories((path_ / name).parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are flushed before the
    // path is returned.
    std::ofstream(path_ / name, std::ios::binary) << bytes;
    return path_ / name;
  }
  std::filesystem::path Write(const std::string& name, const MovieBuilder& movie) const {
    const swf::Bytes bytes = movie.Bytes();
    return Write(name, std::string(bytes.begin(), bytes.end()));
  }

 private:
  std::filesystem::path path_;
};

}  // namespace reelpane
