#include "player/display/keyframe_track.h"

#include <gmock/gmock.h>

namespace reelpane {
namespace {

KeyframeTrack<int> TrackOf(std::initializer_list<TrackKey<int>> keys) {
  KeyframeTrack<int> track;
  track.SetFrameDuration(1.0 / 12);
  for (const TrackKey<int>& key : keys) track.Insert(key.time, key.value);
  return track;
}

TEST(KeyframeTrack, KeepsOneKeyForEachFrameInOrder) {
  auto track = TrackOf({{0.25, 5}, {0.26, 7}, {0.5, 7}, {1, 8}, {0, 1}, {0.75, 2}, {0.01, 3}});
  std::vector<std::pair<double, int>> keys;
  for (const auto& key : track.Keys()) keys.emplace_back(key.time, key.value);
  EXPECT_EQ(keys, (decltype(keys){{0, 3}, {0.25, 7}, {0.75, 2}, {1, 8}}));
}

TEST(KeyframeTrack, LooksHalfAFrameAheadWhicheverWayTheTimeMoves) {
  auto track = TrackOf({{0.125, 1}, {0.25, 2}, {0.5, 3}, {0.75, 4}, {1, 5}});
  const std::pair<double, int> steps[] = {{0.2, 1}, {0.21, 2}, {0.5, 3}, {9, 5}, {0.25, 2}, {0, 0}, {0.8, 4}};
  for (const auto& [time, expected] : steps) {
    const int* value = track.Evaluate(time);
    EXPECT_EQ(value ? *value : 0, expected) << time;
  }
  EXPECT_FALSE(TrackOf({}).Evaluate(0));
}

TEST(KeyframeTrack, BlendsOnlyWhatCanBeBlended) {
  EXPECT_EQ(TrackOf({{0, 1}, {1, 9}}).Interpolate(1), 1);

  KeyframeTrack<PlaneMatrix> matrices;
  matrices.Insert(0, {1, 0, 0, 1, 0, 0});
  matrices.Insert(2, {3, 0, 0, 3, 40, 80});
  EXPECT_EQ(matrices.Interpolate(0.5), (PlaneMatrix{1, 0, 0, 1, 10, 20}));

  KeyframeTrack<ColorTransform> colors;
  colors.Insert(0, {});
  colors.Insert(2, {.red = {0, -5}});
  EXPECT_EQ(colors.Interpolate(1), (ColorTransform{.red = {127, -2}}));
}

}  // namespace
}  // namespace reelpane
