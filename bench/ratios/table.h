#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reelpane::bench {

/// What a ratio should reach.
struct Goal {
  static Goal AtLeast(double ratio) { return {.least = ratio}; }
  static Goal AtMost(double ratio) { return {.most = ratio}; }

  std::optional<double> least;
  std::optional<double> most;
};

/// Prints pairs of measurements and their ratios as a Markdown table, each row as soon as it is known.
class Table {
 public:
  /// The headings of the first three columns, and of the last but one.
  Table(std::string_view subject, std::string_view numerator, std::string_view denominator,
        std::string_view unit = "s", std::string_view result = "Ratio");
  Table(const Table&) = delete;
  ~Table();

  void AddRow(std::string_view name, double numerator, double denominator, Goal goal = {});
  /// A row whose result the caller works out from the two measurements, in place of their ratio.
  void AddRow(std::string_view name, double numerator, double denominator, double result, Goal goal);
  /// Of the rows so far.
  void AddGeometricMean(Goal goal);

  /// The rows of every table that have fallen short, each as "subject: row".
  static const std::vector<std::string>& Misses() { return misses_; }
  /// One line: that every goal was met, or which were not.
  static void PrintVerdict();

 private:
  void PrintResult(std::string_view name, double result, Goal goal);

  static inline std::vector<std::string> misses_;
  std::string subject_;
  std::string unit_;
  int resultWidth_;
  std::vector<double> results_;
};

}  // namespace reelpane::bench
