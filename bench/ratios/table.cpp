#include "bench/ratios/table.h"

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

Table::Table(std::string_view subject, std::string_view numerator, std::string_view denominator,
             std::string_view unit)
    : subject_(subject), unit_(unit) {
  PrintCells(subject, numerator, denominator);
  std::printf("  Ratio | %-20s |\n", "Goal");
  PrintCells(std::string(46, '-'), "---------:", "---------:");
  std::printf(" -----: | %s |\n", std::string(20, '-').c_str());
}

Table::~Table() { std::printf("\n"); }

void Table::AddRow(std::string_view name, double numerator, double denominator, Goal goal) {
  PrintCells(name, Number("%.3f ", numerator) + unit_, Number("%.3f ", denominator) + unit_);
  PrintRatio(name, ratios_.emplace_back(numerator / denominator), goal);
}

void Table::AddGeometricMean(Goal goal) {
  double logarithms = 0;
  for (double ratio : ratios_) logarithms += std::log(ratio);
  PrintCells("Geometric mean", "", "");
  PrintRatio("geometric mean", std::exp(logarithms / static_cast<double>(ratios_.size())), goal);
}

void Table::PrintRatio(std::string_view name, double ratio, Goal goal) {
  std::string verdict = goal.least  ? Number("at least %g", *goal.least)
                        : goal.most ? Number("at most %g", *goal.most)
                                    : "";
  if (ratio < goal.least.value_or(ratio) || ratio > goal.most.value_or(ratio)) {
    verdict += ": missed";
    misses_.push_back(subject_ + ": " + std::string(name));
  }
  std::printf(" %6.2f | %-20s |\n", ratio, verdict.c_str());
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
