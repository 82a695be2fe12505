#include "host/services/transcript.h"

#include <ostream>
#include <string>

namespace reelpane::host {
namespace {

/// Spells out the line breaks in `text`, so that content cannot forge a line.
void WriteLine(std::ostream& stream, std::string_view kind, std::string_view text) {
  // In one piece, since the stream of errors makes a system call for each.
  std::string line = std::string(kind) + ": ";
  for (const char ch : text) {
    if (ch == '\n' || ch == '\r') line += '\\';
    line += ch == '\n' ? 'n' : ch == '\r' ? 'r' : ch;
  }
  stream << (line += '\n');
}

}  // namespace

void Transcript::Say(std::string_view kind, std::string_view text) { WriteLine(output_, kind, text); }

void Transcript::Complain(std::string_view text) { WriteLine(errors_, "reelpane-host", text); }

void Transcript::Flush() { output_.flush(); }

}  // namespace reelpane::host
