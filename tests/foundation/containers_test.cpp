/*
 * Checks the heap wrapper and the containers at their edges: growth, clamped and impossible sizes,
 * the lifetime of elements, and pointers that must stay valid. Elements counted by a shared_ptr
 * show whether destructors ran, and addresses show whether storage was moved or reused.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/block_pool.h"
#include "foundation/dyn_array.h"
#include "foundation/hash_table.h"
#include "foundation/limit_report.h"
#include "foundation/limits.h"
#include "foundation/sorted_map.h"
#include "platform/heap.h"

namespace reelpane {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;

TEST(Mem, ReallocZeroesWhatItAdds) {
  // Unlike the C library's realloc, a null block is not allocated.
  EXPECT_EQ(Mem::Realloc(nullptr, 4), nullptr);
  void* block = Mem::Alloc(2);
  Mem::Fill(block, 7, 2);
  block = Mem::Realloc(block, 4, true);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
  EXPECT_THAT(std::span(static_cast<uint8_t*>(block), Mem::Size(block)), ElementsAre(7, 7, 0, 0));
  Mem::Free(block);
}

TEST(Mem, AllBlocksShareOneCap) {
  // Static, so that the listener can write to it without a capture.
  static std::string reported;
  SetLimitListener([](const char* limit) { reported = limit; });
  const size_t before = Heap::BytesInUse();
  void* large = Mem::Alloc(kMaxHeapBytes / 4 * 3);
  void* small = Mem::Alloc(100);
  ASSERT_NE(large, nullptr);
  // Three quarters are taken, so another half goes over the cap. A failed Realloc leaves the old
  // block valid, and it is freed below.
  EXPECT_EQ(Mem::Realloc(small, kMaxHeapBytes / 2), nullptr);
  // A sum with SIZE_MAX wraps round and must still count as too much.
  EXPECT_EQ(Mem::Alloc(SIZE_MAX), nullptr);
  EXPECT_FALSE(String().Reserve(kMaxHeapBytes / 2));
  EXPECT_EQ(reported, "memory");
  Mem::Free(Mem::Realloc(large, 10));
  Mem::Free(small);
  EXPECT_EQ(Heap::BytesInUse(), before);
  // The listener outlives the test unless it is taken out.
  SetLimitListener(nullptr);
}

TEST(DynArray, GrowsByDoublingOrByItsStep) {
  auto capacities = [](int32_t step) {
    DynArray<int> array;
    array.Reset(0, 0, step);
    std::vector<int32_t> seen;
    while (array.Count() < 9 && array.Append(0)) {
      if (seen.empty() || seen.back() != array.Capacity()) seen.push_back(array.Capacity());
    }
    return seen;
  };
  EXPECT_THAT(capacities(0), ElementsAre(1, 2, 4, 8, 16));
  EXPECT_THAT(capacities(3), ElementsAre(3, 6, 9));
}

TEST(DynArray, ClampsInsertionsAndRemovals) {
  const int pair[] = {1, 2};
  DynArray<int> array;
  // Position 3 of an empty array is clamped to the end and -5 to the front, which gives 2, 1, 2. A
  // null source inserts a zero.
  array.InsertAt(3, pair, 2);
  array.InsertAt(-5, pair + 1, 1);
  array.InsertAt(1, 7);
  array.InsertAt(1, nullptr, 1);
  EXPECT_THAT(array, ElementsAre(2, 0, 7, 1, 2));
  // The range covers positions -1 and 0, so only one element goes.
  array.RemoveAt(-1, 2);
  array.RemoveAt(2, INT32_MAX);
  EXPECT_THAT(array, ElementsAre(0, 7));
}

TEST(DynArray, ItsOwnElementsSurviveGrowth) {
  DynArray<std::string> array;
  array.Append("a");
  // The argument refers into storage that growth replaces, so its value has to be secured before
  // the old block is let go. The insertion below reads from elements that it shifts itself.
  array.Append(array[0]);
  array[1] = "b";
  array.AppendN(array.Data(), 2);
  array.InsertAt(1, array.Data() + 2, 2);
  EXPECT_THAT(array, ElementsAre("a", "a", "b", "b", "a", "b"));
  array.CopyFrom(array.Span().subspan(3, 2));
  EXPECT_THAT(array, ElementsAre("b", "a"));
}

TEST(DynArray, DestroysWhatItCutsOff) {
  const auto shared = std::make_shared<int>();
  DynArray<std::shared_ptr<int>> array;
  for (int i = 0; i < 6; ++i) array.Append(shared);
  array.RemoveAt(1, 2);
  // Four elements are left, and `shared` itself is the fifth owner.
  EXPECT_EQ(shared.use_count(), 5);
  array.SetCapacity(3, false);
  array.SetSize(1);
  EXPECT_EQ(shared.use_count(), 2);
  // The element that comes back is a fresh null pointer, not what the slot held before.
  array.SetSize(2);
  EXPECT_THAT(array, ElementsAre(shared, nullptr));
  array = {};
  EXPECT_EQ(shared.use_count(), 1);
}

TEST(DynArray, AnImpossibleSizeLeavesItAsItWas) {
  DynArray<uint64_t> array;
  array.Append(5);
  // 2^32 cut down to 32 bits would be 0 and pass as a valid size, so the check has to see all 64
  // bits.
  EXPECT_FALSE(array.SetSize(INT32_MAX) || array.SetSize(-1) || array.SetSize(int64_t{1} << 32));
  EXPECT_FALSE(array.AppendSpace(INT32_MAX) || array.InsertAt(0, nullptr, INT32_MAX));
  EXPECT_THAT(array, ElementsAre(5));
}

TEST(DynArray, AttachedStorageIsNeverGrownOrFreed) {
  int buffer[3] = {1, 2};
  DynArray<int> array;
  array.Attach(buffer, 2, 3);
  EXPECT_TRUE(array.Append(3));
  EXPECT_FALSE(array.Append(4));
  // This lets go of the attached buffer: the 9 goes to storage of the array's own, and the buffer
  // keeps its 1, 2, 3.
  array.RemoveAll();
  EXPECT_TRUE(array.Append(9));
  EXPECT_THAT(buffer, ElementsAre(1, 2, 3));
}

TEST(SortedMap, KeepsKeysInOrderAndFindsTheFirstOfEquals) {
  SortedMap map;
  for (uint32_t key : {5u, 0x80000000u, 3u}) map.Insert(key, key, 0, false);
  EXPECT_EQ(map.Find(3), 0);
  // With false as the last argument an equal key is added beside the old one; with true it
  // replaces the entry, or is inserted if there is none. Keys compare unsigned, so 0x80000000
  // comes last.
  map.Insert(3, 0, 0, false);
  map.Insert(1, 0, 0, true);
  map.Insert(5, UINTPTR_MAX, 0, true);
  auto key = [](uint32_t value) { return Field(&SortedMapEntry::key, value); };
  EXPECT_THAT(map.Entries(), ElementsAre(key(1), key(3), key(3), key(5), key(0x80000000)));
  EXPECT_EQ(map[map.Find(5)].value, UINTPTR_MAX);
  EXPECT_EQ(map.Find(3), 1);
  EXPECT_EQ(map.Find(4), SortedMap::kNotFound);
  EXPECT_EQ(map.RemoveAt(5), kErrBadIndex);
}

TEST(BlockPool, RecyclesItemsAndDoublesItsChunks) {
  BlockPool pool(5, 3);
  void* first = pool.Alloc();
  // Items of 5 bytes are spaced 8 apart, and a chunk is handed out from its upper end down.
  EXPECT_EQ(static_cast<char*>(first) - static_cast<char*>(pool.Alloc()), 8);
  pool.Free(first);
  EXPECT_EQ(pool.Alloc(), first);
  for (int i = 0; i < 19; ++i) pool.Alloc();
  EXPECT_EQ(pool.TotalItems(), 40);

  // The room is for 50 items beyond those in use, so the allocations that follow add no chunk.
  ASSERT_TRUE(pool.Reserve(50));
  const int32_t reserved = pool.TotalItems();
  for (int i = 0; i < 50; ++i) pool.Alloc();
  EXPECT_EQ(pool.TotalItems(), reserved);
  EXPECT_EQ(BlockPool(SIZE_MAX / 4).Alloc(), nullptr);
}

TEST(HashTable, RehashesWithoutMovingValues) {
  HashTable<int32_t, int> table;
  EXPECT_EQ(table.Find(1), nullptr);
  // The most negative key has no positive counterpart, and must still find a valid bucket.
  const int* first = table.Insert(INT32_MIN, 100);
  for (int key = -12; key <= 12; ++key) table.Insert(key, key);
  // 26 entries in 13 buckets, two for each, are still accepted; the next one makes the table grow.
  // The pointer from the first Insert must survive that.
  EXPECT_EQ(table.BucketCount(), 13);
  table.Insert(99, 1);
  EXPECT_EQ(table.BucketCount(), 31);
  EXPECT_EQ(table.Find(INT32_MIN), first);
  int sum = 0;
  for (const auto& node : table) sum += node.value;
  EXPECT_EQ(sum, 101);
  // With no larger prime to offer, it falls back to 13.
  EXPECT_EQ(PrimeAbove(INT32_MAX), 13);
}

TEST(HashTable, ReplacesRemovesAndDestroysValues) {
  const auto shared = std::make_shared<int>();
  HashTable<String, std::shared_ptr<int>> table;
  bool inserted = false;
  // Upper and lower case are different keys, and the second "a" replaces the first. That leaves
  // three entries, and 0xE9 is a character that is negative where char is signed.
  for (const char* key : {"a", "\xE9", "A", "a"}) table.Insert(String(key), shared, &inserted);
  EXPECT_FALSE(inserted);
  EXPECT_TRUE(table.Remove("A"));
  EXPECT_EQ(table.Find("A"), nullptr);
  EXPECT_NE(table.Find("\xE9"), nullptr);
  EXPECT_EQ(shared.use_count(), 3);
  table.Clear();
  EXPECT_EQ(shared.use_count(), 1);
  EXPECT_NE(table.Insert(String("again"), shared), nullptr);
}

}  // namespace
}  // namespace reelpane
