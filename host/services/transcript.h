#pragma once

#include <iosfwd>
#include <string_view>

namespace reelpane::host {

/// Where the host writes what the component says, and what goes wrong. Each call makes one line.
class Transcript {
 public:
  /// Both streams must outlive the transcript.
  Transcript(std::ostream& output, std::ostream& errors) : output_(output), errors_(errors) {}

  /// Writes "KIND: TEXT".
  void Say(std::string_view kind, std::string_view text);
  void Complain(std::string_view text);
  void Flush();

 private:
  std::ostream& output_;
  std::ostream& errors_;
};

}  // namespace reelpane::host
