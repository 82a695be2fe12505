#include "player/display/keyframe_track.h"

#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "foundation/mem.h"
#include "platform/heap.h"
#include "player/display/action_list.h"

namespace reelpane {
namespace {

constexpr double kFrame = 1.0 / 12;

KeyframeTrack<int> TrackOf(std::initializer_list<TrackKey<int>> keys) {
  KeyframeTrack<int> track;
  for (const TrackKey<int>& key : keys) track.Insert(key.time, key.value, kFrame);
  return track;
}

std::vector<std::pair<double, int>> KeysOf(KeyframeTrack<int>& track) {
  std::vector<std::pair<double, int>> keys;
  for (const TrackKey<int> key : track.Keys()) keys.emplace_back(double{key.time}, int{key.value});
  return keys;
}

TEST(KeyframeTrack, KeepsOneKeyForEachFrameInOrder) {
  auto track = TrackOf({{0.25, 5}, {0.26, 7}, {0.5, 7}, {1, 8}, {0, 1}, {0.75, 2}, {0.01, 3}});
  EXPECT_EQ(KeysOf(track), (std::vector<std::pair<double, int>>{{0, 3}, {0.25, 7}, {0.75, 2}, {1, 8}}));
}

TEST(KeyframeTrack, LooksHalfAFrameAheadWhicheverWayTheTimeMoves) {
  auto track = TrackOf({{0.125, 1}, {0.25, 2}, {0.5, 3}, {0.75, 4}, {1, 5}});
  const std::pair<double, int> steps[] = {{0.2, 1}, {0.21, 2}, {0.5, 3}, {9, 5}, {0.25, 2}, {0, 0}, {0.8, 4}};
  for (const auto& [time, expected] : steps) {
    const int* value = track.Evaluate(time, kFrame);
    EXPECT_EQ(value ? *value : 0, expected) << time;
  }
  EXPECT_FALSE(TrackOf({}).Evaluate(0, kFrame));
}

// One key is kept inside the track and more in a block; the keys and what they answer survive each move.
TEST(KeyframeTrack, AnswersAlikeWhereverItsKeysAreKept) {
  auto track = TrackOf({{0, 1}, {0.25, 2}, {0.5, 3}});
  ASSERT_EQ(*track.Evaluate(0.5, kFrame), 3);
  ASSERT_EQ(track.ComingKeys().size(), 1u);
  track.Clear();
  EXPECT_FALSE(track.Evaluate(0.5, kFrame));
  track.Insert(0.25, 4, kFrame);
  EXPECT_EQ(*track.Evaluate(0.5, kFrame), 4);
  track.ShrinkToFit();
  KeyframeTrack<int> moved = std::move(track);
  EXPECT_TRUE(track.IsEmpty());
  EXPECT_EQ(KeysOf(moved), (std::vector<std::pair<double, int>>{{0.25, 4}}));
  EXPECT_FALSE(moved.Evaluate(0.1, kFrame));
  moved.Insert(0, 5, kFrame);
  moved.Insert(1, 6, kFrame);
  EXPECT_EQ(KeysOf(moved), (std::vector<std::pair<double, int>>{{0, 5}, {0.25, 4}, {1, 6}}));
  for (const auto& [time, expected] : {std::pair{0.1, 5}, {0.5, 4}, {2.0, 6}, {0.0, 5}}) {
    EXPECT_EQ(*moved.Evaluate(time, kFrame), expected) << time;
  }
  TimeSpan steady = TimeSpan::Always();
  moved.NarrowToSteady(0.5, kFrame, steady);
  EXPECT_DOUBLE_EQ(steady.from, 0.25 - kFrame / 2);
  EXPECT_DOUBLE_EQ(steady.until, 1 - kFrame / 2);
}

TEST(KeyframeTrack, BlendsOnlyWhatCanBeBlended) {
  EXPECT_EQ(TrackOf({{0, 1}, {1, 9}}).Interpolate(1), 1);

  KeyframeTrack<PlaneMatrix> matrices;
  matrices.Insert(0, {1, 0, 0, 1, 0, 0}, 0);
  matrices.Insert(2, {3, 0, 0, 3, 40, 80}, 0);
  EXPECT_EQ(matrices.Interpolate(0.5), (PlaneMatrix{1, 0, 0, 1, 10, 20}));

  KeyframeTrack<ColorTransform> colors;
  colors.Insert(0, {}, 0);
  colors.Insert(2, {.red = {0, -5}}, 0);
  EXPECT_EQ(colors.Interpolate(1), (ColorTransform{.red = {127, -2}}));
}

// Each kind of key is kept in the track alone and then in a block, which for the smallest keys holds the
// count too; the times and values come back exactly, and the references that keys hold are let go.
template <typename T>
void ExpectEachKeyBack(const std::vector<T>& values) {
  const double times[] = {0.5, 0, 0.25, 1, std::numeric_limits<double>::quiet_NaN(), -0.0};
  for (size_t count = 1; count <= values.size(); ++count) {
    KeyframeTrack<T> track;
    for (size_t i = 0; i < count; ++i) ASSERT_TRUE(track.Insert(i, values[i], 0));
    if (count % 2) track.ShrinkToFit();
    KeyframeTrack<T> moved = std::move(track);
    ASSERT_TRUE(track.IsEmpty());
    ASSERT_EQ(moved.Count(), count);
    for (size_t i = 0; i < count; ++i) {
      EXPECT_EQ(double{moved.Keys()[i].time}, static_cast<double>(i));
      EXPECT_TRUE(moved.Keys()[i].value == values[i]) << i;
      const T* found = moved.Evaluate(i + 0.5, 0);
      ASSERT_TRUE(found);
      EXPECT_TRUE(*found == values[i]) << i;
    }
    EXPECT_EQ(moved.ComingKeys().size(), 1u);
  }
  for (double time : times) {
    KeyframeTrack<T> one;
    one.Insert(time, values[0], 0);
    const double kept = one.Keys()[0].time;
    EXPECT_EQ(std::bit_cast<uint64_t>(kept), std::bit_cast<uint64_t>(time));
  }
}

TEST(KeyframeTrack, GivesBackEachKindOfKeyWhereverItIsKept) {
  ExpectEachKeyBack<bool>({true, false, true, false});
  ExpectEachKeyBack<int32_t>({-1, 7, INT32_MIN, INT32_MAX, 0});
  ExpectEachKeyBack<float>({0.5f, -0.0f, 1e30f, 3});
  ExpectEachKeyBack<PlaneMatrix>({{}, {2, 0, 0, 2, 30, 40}, {1, 1, 1, 1, -1, -1}});
  ExpectEachKeyBack<PackedColorTransform>(
      {{}, PackedColorTransform::Of({.red = {-16384, 16383}, .alpha = {0, -255}}), {}});
  const ActionListRef lists[] = {MakeCounted<RefCountedActionList>(), MakeCounted<RefCountedActionList>()};
  ExpectEachKeyBack<ActionListRef>({lists[0], nullptr, lists[1], lists[0]});
  for (const ActionListRef& list : lists) EXPECT_EQ(list->GetRefCount(), 1);
}

// A track that grows to thousands of keys passes through blocks of every size, from the heap and from the
// pools alike: each is charged as a Mem block of its size, and everything is given back as the track goes.
TEST(KeyframeTrack, ChargesTheHeapForEachBlockOfKeysAndGivesItAllBack) {
  constexpr size_t kMemOverhead = 2 * Mem::kHeaderBytes;
  const size_t before = Heap::BytesInUse();
  {
    KeyframeTrack<PlaneMatrix> track;
    for (int i = 0; i < 5000; ++i) {
      const float x = static_cast<float>(i);
      ASSERT_TRUE(track.Insert(i, {1, 0, 0, 1, x, -x}, 0));
      const size_t room = i == 0 ? 0 : std::bit_ceil(size_t(i + 1)) * sizeof(TrackKey<PlaneMatrix>);
      ASSERT_EQ(Heap::BytesInUse() - before, room ? room + kMemOverhead : 0) << i;
    }
    for (int i = 0; i < 5000; i += 37) ASSERT_EQ(track.Evaluate(i + 0.5, 0)->tx, static_cast<float>(i));
    track.ShrinkToFit();
    EXPECT_EQ(Heap::BytesInUse() - before, 5000 * sizeof(TrackKey<PlaneMatrix>) + kMemOverhead);
    EXPECT_EQ(track.Evaluate(4999.5, 0)->ty, -4999.0f);
  }
  EXPECT_EQ(Heap::BytesInUse(), before);
}

// Nothing that a time can be reads as a track without keys or with a block of them.
TEST(KeyframeTrack, TakesANotANumberOfAnyPatternForATime) {
  for (const uint64_t bits : {0xfff4'0000'0000'0000u, 0xfff4'0000'0000'0010u, 0xfff5'0000'0000'0000u,
                              0xfff5'0000'0000'0010u, 0x7ff4'0000'0000'0000u}) {
    KeyframeTrack<int> track;
    track.Insert(std::bit_cast<double>(bits), 3, 0);
    ASSERT_EQ(track.Count(), 1u);
    EXPECT_TRUE(std::isnan(track.Keys()[0].time));
    EXPECT_EQ(track.Keys()[0].value, 3);
    track.Insert(1, 4, 0);
    EXPECT_EQ(track.Count(), 2u);
  }
}

TEST(PackedColorTransform, HoldsEveryTermThatAFileCanGive) {
  for (const int32_t term : {-16384, -1, 0, 255, 256, 16383}) {
    const ColorTransform transform = {{term, -term}, {term, 0}, {0, term}, {-term, term}};
    EXPECT_EQ(PackedColorTransform::Of(transform).Expand(), transform) << term;
  }
  EXPECT_EQ(PackedColorTransform().Expand(), ColorTransform());
}

// A span kept in floats may lose a time at either end, but never gains one. Beyond the range or the
// precision of a float it may lose everything.
TEST(NarrowSpan, HoldsNoTimeThatTheSpanDoesNotAndTheTimesWellInside) {
  const struct {
    TimeSpan span;
    bool keepsTheMiddle;
  } cases[] = {{TimeSpan::Always(), true}, {{0.1, 0.3}, true},    {{-0.3, -0.1}, true},
               {{1.0 / 3, 1e6 / 3}, true}, {{-1e40, 1e40}, true}, {{1e40, 2e40}, false},
               {{0, 1e-45}, false},        {{0.2, 0.2}, false},   {{}, false}};
  for (const auto& [span, keepsTheMiddle] : cases) {
    const NarrowSpan narrow = span;
    for (double end : {span.from, span.until}) {
      for (double time : {end, std::nextafter(end, -HUGE_VAL), std::nextafter(end, HUGE_VAL)})
        EXPECT_FALSE(narrow.Contains(time) && !span.Contains(time))
            << span.from << " " << span.until << " " << time;
    }
    const double middle = std::isinf(span.from) ? 0 : span.from + (span.until - span.from) / 2;
    EXPECT_EQ(narrow.Contains(middle), keepsTheMiddle) << span.from << " " << span.until;
    EXPECT_TRUE(narrow.Wide().from >= span.from && narrow.Wide().until <= span.until);
  }
}

}  // namespace
}  // namespace reelpane
