/*
 * Runs programs as child processes and reads their processor time and peak memory from the kernel,
 * or times a call within this process. MeasureHost writes a movie to the content folder and passes
 * the host's command to MeasureProgram, which repeats RunOnce and keeps the least time. Every
 * child writes to the same output file, so programs must run one after another. A failed run ends
 * the whole benchmark.
 */
#include "bench/ratios/measure.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/prctl.h>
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
constexpr std::string_view kOutputFile = "output.txt";

double Seconds(timeval time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

[[noreturn]] void Fail(const std::string& reason) {
  std::fprintf(stderr, "%s; see %s\n", reason.c_str(), ContentPath(kOutputFile).c_str());
  std::exit(EXIT_FAILURE);
}

// Takes the command by value because execvp wants writable, null-terminated words. The pointers
// lead into these strings, which must stay unchanged until the fork.
Run RunOnce(std::vector<std::string> command, Pages pages) {
  std::vector<char*> arguments;
  for (std::string& word : command) arguments.push_back(word.data());
  arguments.push_back(nullptr);

  const std::filesystem::path outputFile = ContentPath(kOutputFile);
  // A child's peak memory starts at what it inherits: with fork, only the heap that is in use now.
  malloc_trim(0);
  const pid_t child = fork();
  if (child == 0) {
    // Kept across exec, for the program and anything it starts.
    if (pages == Pages::kSmall && prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0) _exit(EXIT_FAILURE);
    // Standard output goes to the file first, since standard error is then made a copy of it.
    dup2(open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
    dup2(STDOUT_FILENO, STDERR_FILENO);
    execvp(arguments[0], arguments.data());
    // Reached only if exec fails. Plain exit would run the parent's exit handlers and flush its
    // buffered output a second time.
    _exit(EXIT_FAILURE);
  }
  int status = 0;
  rusage usage = {};
  // wait4 reports the usage of this child alone. A status other than 0 covers death by a signal
  // too.
  if (child < 0 || wait4(child, &status, 0, &usage) != child || status != 0) {
    Fail(command[0] + " failed");
  }

  std::ostringstream output;
  output << std::ifstream(outputFile).rdbuf();
  // Linux gives the peak in KiB, so this is in units of 1,048,576 bytes.
  return {Seconds(usage.ru_utime) + Seconds(usage.ru_stime), static_cast<double>(usage.ru_maxrss) / 1024,
          output.str()};
}

}  // namespace

Run MeasureProgram(const std::vector<std::string>& command, Pages pages) {
  Run best = RunOnce(command, pages);
  // Only the time is the best of the runs; peak memory and output are those of the first.
  for (int run = 1; run < kRuns; ++run)
    best.seconds = std::min(best.seconds, RunOnce(command, pages).seconds);
  return best;
}

Run MeasureHost(std::string_view name, const MovieBuilder& movie, const std::vector<std::string>& options,
                Pages pages) {
  const swf::Bytes bytes = movie.Bytes();
  std::vector<std::string> command = {
      REELPANE_HOST, WriteContent(std::string(name) + ".swf", std::string(bytes.begin(), bytes.end()))};
  command.insert(command.end(), options.begin(), options.end());
  const Run run = MeasureProgram(command, pages);
  // The host can report a limit and still exit with 0, so its output is searched as well.
  if (run.output.find("limit exceeded") != std::string::npos) Fail(std::string(name) + " ran into a limit");
  return run;
}

double MeasureCall(const std::function<void()>& work) {
  double best = std::numeric_limits<double>::infinity();
  for (int run = 0; run < kRuns; ++run) {
    // Counts this process's processor time, not that of children.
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
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // program opens it.
  std::ofstream(ContentPath(name), std::ios::binary) << bytes;
  return ContentPath(name);
}

}  // namespace reelpane::bench
