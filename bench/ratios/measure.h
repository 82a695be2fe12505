#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/movie_builder.h"

// Times are seconds of processor time, and the least of a few runs, so that a busy machine matters little.

namespace reelpane::bench {

struct Run {
  double seconds = 0;
  double peakMegabytes = 0;
  std::string output;
};

/// The pages that a program measured is given. On small pages its peak memory is what it touches, to 4 KiB;
/// where large pages are allowed, the system may hand out 2 MiB at a time, and a pool's last block then
/// counts whole however little of it is used.
enum class Pages { kAsTheSystemGives, kSmall };

/// Runs a program, found on the path, from its start to its end. A failure ends the benchmark.
Run MeasureProgram(const std::vector<std::string>& command, Pages pages = Pages::kAsTheSystemGives);

/// Plays a movie with reelpane-host and the given options. Running into a limit is a failure.
Run MeasureHost(std::string_view name, const MovieBuilder& movie, const std::vector<std::string>& options,
                Pages pages = Pages::kAsTheSystemGives);

/// Times work in this process.
double MeasureCall(const std::function<void()>& work);

/// A file in the build's bench/content folder, where it stays for a profiler or a look.
std::filesystem::path ContentPath(std::string_view name);
std::filesystem::path WriteContent(std::string_view name, std::string_view bytes);

}  // namespace reelpane::bench
