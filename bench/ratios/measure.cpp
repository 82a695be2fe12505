#include "bench/ratios/measure.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <sstream>

namespace reelpane::bench {
namespace {

constexpr int kRuns = 3;

double Seconds(timeval time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

Run RunOnce(std::vector<std::string> command) {
  std::vector<char*> arguments;
  for (std::string& word : command) arguments.push_back(word.data());
  arguments.push_back(nullptr);

  const std::filesystem::path outputFile = ContentPath("output.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t child = 0;
  int status = 0;
  rusage usage = {};
  if (posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ) != 0 ||
      wait4(child, &status, 0, &usage) != child || status != 0) {
    std::fprintf(stderr, "%s failed\n", arguments[0]);
    std::exit(EXIT_FAILURE);
  }
  posix_spawn_file_actions_destroy(&actions);

  std::ostringstream output;
  output << std::ifstream(outputFile).rdbuf();
  return {Seconds(usage.ru_utime) + Seconds(usage.ru_stime), static_cast<double>(usage.ru_maxrss) / 1024,
          output.str()};
}

}  // namespace

Run MeasureProgram(const std::vector<std::string>& command) {
  Run best = RunOnce(command);
  for (int run = 1; run < kRuns; ++run) best.seconds = std::min(best.seconds, RunOnce(command).seconds);
  return best;
}

Run MeasureHost(std::string_view name, const MovieBuilder& movie, const std::vector<std::string>& options) {
  const swf::Bytes bytes = movie.Bytes();
  std::vector<std::string> command = {
      REELPANE_HOST, WriteContent(std::string(name) + ".swf", std::string(bytes.begin(), bytes.end()))};
  command.insert(command.end(), options.begin(), options.end());
  return MeasureProgram(command);
}

double MeasureCall(const std::function<void()>& work) {
  double best = std::numeric_limits<double>::infinity();
  for (int run = 0; run < kRuns; ++run) {
    const std::clock_t start = std::clock();
    work();
    best = std::min(best, static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
  }
  return best;
}

std::filesystem::path ContentPath(std::string_view name) {
  std::filesystem::create_directories(REELPANE_CONTENT);
  return std::filesystem::path(REELPANE_CONTENT) / name;
}

std::filesystem::path WriteContent(std::string_view name, std::string_view bytes) {
  std::ofstream(ContentPath(name), std::ios::binary) << bytes;
  return ContentPath(name);
}

}  // namespace reelpane::bench
