/*
 * Prints a Markdown table row by row as results come in, and remembers which goals were missed.
 * The constructor writes the heading and the destructor a blank line, so one table must end before
 * the next begins. Misses gather across all tables until PrintVerdict sums them up.
 */
#include "bench/ratios/table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace reelpane::bench {
namespace {

void PrintCells(std::string_view name, std::string_view first, std::string_view second) {
  std::printf("| %-46s | %10s | %10s |", std::string(name).c_str(), std::string(first).c_str(),
              std::string(second).c_str());
}

std::string Number(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

// The result column fits its heading but is never narrower than 6: "Bytes a clip" makes it 12.
Table::Table(std::string_view subject, std::string_view numerator, std::string_view denominator,
             std::string_view unit, std::string_view result)
    : subject_(subject), unit_(unit), resultWidth_(std::max<int>(static_cast<int>(result.size()), 6)) {
  PrintCells(subject, numerator, denominator);
  std::printf(" %*s | %-20s |\n", resultWidth_, std::string(result).c_str(), "Goal");
  PrintCells(std::string(46, '-'), "---------:", "---------:");
  std::printf(" %s: | %s |\n", std::string(resultWidth_ - 1, '-').c_str(), std::string(20, '-').c_str());
}

Table::~Table() { std::printf("\n"); }

void Table::AddRow(std::string_view name, double numerator, double denominator, Goal goal) {
  AddRow(name, numerator, denominator, numerator / denominator, goal);
}

void Table::AddRow(std::string_view name, double numerator, double denominator, double result, Goal goal) {
  PrintCells(name, Number("%.3f ", numerator) + unit_, Number("%.3f ", denominator) + unit_);
  // The result is kept as well as printed, for the geometric mean.
  PrintResult(name, results_.emplace_back(result), goal);
}

void Table::AddGeometricMean(Goal goal) {
  double logarithms = 0;
  // Averaging logarithms weighs ratios evenly: 2 and 8 give 4. Results must be above zero, and the
  // rows must come first.
  for (double result : results_) logarithms += std::log(result);
  PrintCells("Geometric mean", "", "");
  PrintResult("geometric mean", std::exp(logarithms / static_cast<double>(results_.size())), goal);
}

void Table::PrintResult(std::string_view name, double result, Goal goal) {
  std::string verdict = goal.least  ? Number("at least %g", *goal.least)
                        : goal.most ? Number("at most %g", *goal.most)
                                    : "";
  // An absent bound is replaced by the result itself, so it can't be missed. The unrounded value
  // counts: 1.504 against at most 1.5 prints as 1.50 and is missed.
  if (result < goal.least.value_or(result) || result > goal.most.value_or(result)) {
    verdict += ": missed";
    misses_.push_back(subject_ + ": " + std::string(name));
  }
  std::printf(" %*.2f | %-20s |\n", resultWidth_, result, verdict.c_str());
  // Shows each row at once, as the next may take long to measure.
  std::fflush(stdout);
}

void Table::PrintVerdict() {
  if (misses_.empty()) {
    std::printf("Every goal was met.\n");
    return;
  }
  std::string list;
  for (const std::string& miss : misses_) list += (list.empty() ? "" : "; ") + miss;
  std::printf("%zu %s missed: %s.\n", misses_.size(), misses_.size() == 1 ? "goal was" : "goals were",
              list.c_str());
}

}  // namespace reelpane::bench
