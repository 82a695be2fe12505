// The embedding guide's example host, which is built against the public header alone.

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "host/services/plugin.h"
#include "support/movie_builder.h"
#include "support/scratch_folder.h"

namespace reelpane {
namespace {

using testing::HasSubstr;

struct Played {
  int status = -1;
  std::string output;
  std::vector<uint32_t> pixels;  ///< 0xRRGGBB, 640 x 480, the top row first.

  uint32_t At(int x, int y) const { return pixels.at(static_cast<size_t>(y) * 640 + x); }
};

class TinyHost : public testing::Test {
 protected:
  Played Play(const std::filesystem::path& file, int frames) {
    const std::filesystem::path library = host::DefaultPluginPath();
    const std::string picture = (folder_.Path() / "out.ppm").string();
    const std::string command = (library.parent_path() / "../bin/tiny-host").string() + " '" +
                                library.string() + "' '" + file.string() + "' " + std::to_string(frames) +
                                " '" + picture + "' >'" + (folder_.Path() / "out").string() + "'";
    Played run{WEXITSTATUS(std::system(command.c_str()))};
    std::getline(std::ifstream(folder_.Path() / "out"), run.output, '\0');

    std::ifstream ppm(picture, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    ppm >> magic >> width >> height >> maximum;
    ppm.get();
    if (magic != "P6" || width != 640 || height != 480) return run;
    for (int i = 0; i < width * height; ++i) {
      unsigned char rgb[3] = {};
      ppm.read(reinterpret_cast<char*>(rgb), 3);
      run.pixels.push_back(uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2]);
    }
    return run;
  }

  ScratchFolder folder_;
};

// The path is absolute and no Base is set, as an embedder's first try would have it.
TEST_F(TinyHost, PlaysAMovieAndHearsWhatItSays) {
  const auto movie = folder_.Write("box.swf", MovieBuilder(400, 300)
                                                  .Background(0x0000FF)
                                                  .DefineBox(1, {0, 0, 200, 150}, 0xFF0000)
                                                  .Place({.depth = 1, .id = 1})
                                                  .Trace("ready")
                                                  .ShowFrame());
  const Played run = Play(movie, 4);
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(run.pixels.size(), 640u * 480);
  // The 400 x 300 stage fills the 640 x 480 surface; the box is its top left quarter.
  EXPECT_EQ(run.At(100, 100), 0xFF0000u);
  EXPECT_EQ(run.At(500, 100), 0x0000FFu);
  EXPECT_EQ(run.At(100, 400), 0x0000FFu);
  EXPECT_THAT(run.output, HasSubstr("log: Glint Player: Trace='ready'\n"));
  EXPECT_THAT(run.output, HasSubstr("event: KVQLoadDone:tiny\n"));
}

TEST_F(TinyHost, DrawsTheDemo) {
  const Played run = Play(std::filesystem::path(REELPANE_SAMPLES) / "demo.swf", 12);
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(run.pixels.size(), 640u * 480);
  // Its night sky covers the white surface, but for a few stars.
  EXPECT_LT(std::ranges::count(run.pixels, 0xFFFFFFu), 640 * 480 / 100);
  EXPECT_LT(run.At(320, 470) >> 16, 0x40u);
}

TEST_F(TinyHost, AFileThatCannotBeReadLoadsNothingAndPostsNoEvents) {
  const Played run = Play(folder_.Path() / "missing.swf", 4);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, testing::Not(HasSubstr("event:")));
  EXPECT_EQ(std::ranges::count(run.pixels, 0xFFFFFFu), 640 * 480);
}

// It sets no Base, so it has nothing to resolve a relative path against, and says that it failed.
TEST_F(TinyHost, ARelativePathFailsTheRun) {
  const Played run = Play("box.swf", 4);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_THAT(run.output, testing::Not(HasSubstr("event:")));
}

}  // namespace
}  // namespace reelpane
