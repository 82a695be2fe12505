// Usage: reelpane-ratios [SECTION...]
// Prints the tables of the named sections, or of all, and then a line that says which goals were missed.
// The status is 1 when any was.

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "bench/ratios/sections.h"
#include "bench/ratios/table.h"

namespace reelpane::bench {
namespace {

struct Section {
  const char* name;
  void (*measure)();
};

constexpr Section kSections[] = {
    {"drawing", MeasureDrawing},
    {"scripts", MeasureScripts},
    {"growth", MeasureGrowth},
};

int Usage() {
  std::fprintf(stderr, "The sections are:");
  for (const Section& section : kSections) std::fprintf(stderr, " %s", section.name);
  std::fprintf(stderr, "\n");
  return 2;
}

int Main(const std::vector<std::string_view>& names) {
  std::vector<Section> chosen;
  for (std::string_view name : names) {
    const auto* section = std::ranges::find(kSections, name, &Section::name);
    if (section == std::end(kSections)) return Usage();
    chosen.push_back(*section);
  }
  if (names.empty()) chosen.assign(std::begin(kSections), std::end(kSections));

  for (const Section& section : chosen) section.measure();
  Table::PrintVerdict();
  return Table::Misses().empty() ? 0 : 1;
}

}  // namespace
}  // namespace reelpane::bench

int main(int argc, char** argv) { return reelpane::bench::Main({argv + 1, argv + argc}); }
