// The promise of docs/limits.md, through the built program. Time is not asserted: an attack that no limit
// stops lacks its line in the log.

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "attacks.h"
#include "host/services/plugin.h"
#include "support/scratch_folder.h"

namespace reelpane {
namespace {

using namespace testing;

struct Outcome {
  int status;
  std::vector<std::string> errors;
};

Outcome Play(Attack::Content content, int frames) {
  const ScratchFolder folder;
  if (auto* movie = std::get_if<MovieBuilder>(&content)) movie->ShowFrame();
  const std::string file =
      std::visit([&](const auto& bytes) { return folder.Write("self.swf", bytes); }, content);
  const std::string program = host::DefaultPluginPath().parent_path() / "../bin/reelpane-host";
  const int status = std::system((program + " " + file + " --fps 12 --size 1280x720 --frames " +
                                  std::to_string(frames) + " >/dev/null 2>" + file + ".errors")
                                     .c_str());

  Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  std::ifstream errors(file + ".errors");
  for (std::string line; std::getline(errors, line);) outcome.errors.push_back(line);
  return outcome;
}

/// Of all the programs that have been run so far.
int64_t PeakBytes() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return int64_t{usage.ru_maxrss} << 10;
}

using HostileContent = TestWithParam<Attack>;

TEST_P(HostileContent, MeetsItsLimit) {
  const Attack& attack = GetParam();
  const Outcome outcome = Play(attack.make(), 6);
  EXPECT_EQ(outcome.status, attack.status);
  EXPECT_THAT(outcome.errors, Each(StartsWith("reelpane-host: ")));
  if (attack.complaint) {
    EXPECT_THAT(outcome.errors, Contains(EndsWith(attack.complaint)).Times(1));
  } else {
    EXPECT_THAT(outcome.errors, IsEmpty());
  }
  // The sanitizers keep freed memory, and much of their own.
  if (!SANITIZED) {
    EXPECT_LT(PeakBytes(), 1 << 30);
  }
}

INSTANTIATE_TEST_SUITE_P(Script, HostileContent, ValuesIn(ScriptAttacks()), PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(Movie, HostileContent, ValuesIn(MovieAttacks()), PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(Drawing, HostileContent, ValuesIn(DrawingAttacks()), PrintToStringParamName());

TEST(HeavyContent, MeetsNoLimitHoweverLongItPlays) {
  const MovieBuilder movie = InEveryFrame(BoxMovie().Do(MillionsOfActions(80)), MillionsOfActions(10));
  const Outcome outcome = Play(movie, 60);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_THAT(outcome.errors, IsEmpty());
}

}  // namespace
}  // namespace reelpane
