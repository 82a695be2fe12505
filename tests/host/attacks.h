#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "support/movie_builder.h"

namespace reelpane {

/// A file that tries to hurt the host. It is played under the name "self.swf", whatever it holds.
struct Attack {
  using Content = std::variant<MovieBuilder, std::string>;

  const char* name;
  /// How one line of the host's errors ends. Null for what is harmless without any limit.
  const char* complaint;
  std::function<Content()> make;
  int status = 0;
};

inline void PrintTo(const Attack& attack, std::ostream* out) { *out << attack.name; }

std::vector<Attack> ScriptAttacks();
std::vector<Attack> MovieAttacks();
std::vector<Attack> DrawingAttacks();

/// The movie that scripts attack from: box 1, and sprite 2 around it, exported as "box" and placed as "a".
MovieBuilder BoxMovie();
/// Places a clip that runs `actions` in every frame.
MovieBuilder InEveryFrame(MovieBuilder movie, const Actions& actions, uint16_t depth = 60'000);
/// Costs about that many million actions, in little time even under the sanitizers.
Actions MillionsOfActions(int millions);

}  // namespace reelpane
