#include "host/services/transcript.h"

#include <ostream>

namespace reelpane::host {
namespace {

/// Spells out the line breaks in `text`, so that content cannot forge a line.
void WriteLine(std::ostream& stream, std::string_view kind, std::string_view text) {
  stream << kind << ": ";
  for (size_t end; (end = text.find_first_of("\n\r")) != text.npos; text.remove_prefix(end + 1)) {
    stream << text.substr(0, end) << (text[end] == '\n' ? "\\n" : "\\r");
  }
  stream << text << '\n';
}

}  // namespace

void Transcript::Say(std::string_view kind, std::string_view text) { WriteLine(output_, kind, text); }

void Transcript::Complain(std::string_view text) { WriteLine(errors_, "reelpane-host", text); }

void Transcript::Flush() { output_.flush(); }

}  // namespace reelpane::host
