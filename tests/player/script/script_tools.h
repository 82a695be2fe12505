#pragma once

#include <gmock/gmock.h>

#include <limits>

#include "player/script/script_context.h"
#include "support/movie_player.h"

namespace reelpane {

using enum Op;
using testing::ElementsAre;
using testing::IsEmpty;

inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// What `actions` trace as the first frame of a movie.
inline std::vector<std::string> TracesOf(const Actions& actions, MovieBuilder movie = MovieBuilder()) {
  return Play(movie.Do(actions).ShowFrame()).traces;
}

/// A value as a test writes it: strings in quotes, and integers, unlike other numbers, with an "i".
inline std::string Describe(const ScriptValue& value) {
  const std::string text(value.ToString().Text());
  if (value.IsUndefined()) return "undefined";
  if (value.Is(ValueKind::kArray)) return "[" + text + "]";
  return value.IsString() ? "'" + text + "'" : value.IsInteger() ? text + "i" : text;
}

struct Example {
  Example(Actions expression, std::string expected, int line = __builtin_LINE())
      : expression(std::move(expression)), expected(std::move(expected)), line(line) {}

  Actions expression;
  std::string expected;
  int line;
};

/// Evaluates the examples in turn, in one frame after `movie`'s own tags. Each must leave exactly one value.
inline void ExpectValues(const std::vector<Example>& examples, MovieBuilder movie = MovieBuilder()) {
  for (const Example& example : examples)
    movie.Do(Actions().Set("line" + std::to_string(&example - examples.data()), example.expression));
  MoviePlayer player(movie.ShowFrame());
  player.Step();
  for (size_t i = 0; i < examples.size(); ++i) {
    const ScriptValue* value = player.Context().FindVariable("line" + std::to_string(i));
    EXPECT_EQ(value ? Describe(value->Read()) : "an unbalanced stack", examples[i].expected)
        << "on line " << examples[i].line;
  }
}

/// An expression that runs `statements` first.
inline Actions After(Actions statements, const Actions& expression) { return statements.Then(expression); }

inline Actions Lambda(const std::vector<std::string>& parameters, const Actions& body) {
  return Actions().Function("", parameters, body);
}

}  // namespace reelpane
