/*
 * Tests that the leak check tells steady growth from a single allocation, and that a performance
 * starts from the same random state whatever ran before it.
 */
#include "fuzz/support/theatre.h"

#include <gtest/gtest.h>

#include "foundation/mem.h"
#include "foundation/random.h"
#include "support/movie_builder.h"

namespace reelpane::fuzz {
namespace {

TEST(LeakCheck, CatchesABlockThatEachPerformanceKeeps) {
  std::vector<void*> kept;
  EXPECT_TRUE(LeavesMemoryBehind([&] { kept.push_back(Mem::Alloc(16)); }));
  // The check ran the performance three times, and each run kept a block.
  EXPECT_EQ(kept.size(), 3u);
  for (void* block : kept) Mem::Free(block);
}

TEST(LeakCheck, ForgivesATableMadeOnFirstUseAndWhatIsGivenBack) {
  void* table = nullptr;
  EXPECT_FALSE(LeavesMemoryBehind([&] {
    // Only the first run allocates the table, so later runs add nothing.
    if (!table) table = Mem::Alloc(4096);
    Mem::Free(Mem::Alloc(100));
  }));
  Mem::Free(table);
}

// Each frame's message is as long as its random number's text, and the host keeps the last one.
TEST(Theatre, StartsEachPerformanceWithTheSameRandomNumbers) {
  MovieBuilder movie;
  for (int frame = 0; frame < 5; ++frame)
    movie.Do(Actions().Trace(MethodOf(Var("Math"), "random"))).ShowFrame();
  const swf::Bytes bytes = movie.Bytes();
  const std::string_view file(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  Theatre::Instance().Show(file);
  // Reading the number also moves the generator on, so each Show below must reset it for the
  // rounds to match.
  const int32_t next = Random();
  for (int round = 0; round < 3; ++round) {
    Theatre::Instance().Show(file);
    EXPECT_EQ(Random(), next);
  }
}

}  // namespace
}  // namespace reelpane::fuzz
