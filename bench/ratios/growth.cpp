/*
 * Checks that the host's time grows about in line with the content, and that its memory stays
 * bounded. Functions that take a count build a movie of that size out of definitions, placed or
 * scripted clips, or frames; CompareSizes plays it at a count and at kGrowth times that count and
 * puts the ratio in a table. Stage supplies the box and clips the movies share, so its ids must
 * stay clear of the counted ones. The memory sections compare peaks instead: one derives the bytes
 * that a clip takes, the other plays the same small looping movie for longer.
 */
#include <algorithm>
#include <numeric>
#include <random>

#include "bench/ratios/measure.h"
#include "bench/ratios/sections.h"
#include "bench/ratios/table.h"

namespace reelpane::bench {
namespace {

using namespace swf;
using enum Op;

// The table headings spell out the products, such as 56,000 for 7,000 definitions, so they must
// change along with this or the counts.
constexpr int kGrowth = 8;
/// Eight times the content may take at most this many times as long.
constexpr double kMostTimeForGrowth = 10;
// Eight times this is 56,000, the largest number used as an id or a depth. It has to stay below
// kBox and fit in 16 bits.
constexpr int kDefinitions = 7'000;
constexpr int kClips = 2'000;
constexpr int kLabelledFrames = 2'000;
constexpr int kShortRun = 5;
constexpr int kLongRun = 240;
/// Fewer clips than this would leave the measurement to the grain of the memory that a process is given.
constexpr int kClipsWeighed = 6'000;
/// What a clip may take for itself: a few hundred bytes.
constexpr double kMostBytesForAClip = 500;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFramesPerSecond = 60;
/// No definition or depth that the content counts through comes this far.
constexpr uint16_t kBox = 60'000;
constexpr uint16_t kClip = 60'001;
constexpr uint16_t kEmptyClip = 60'002;

// The order in which ids or depths reach the movie, to show whether a table kept by number depends
// on it.
enum class Order { kAscending, kDescending, kShuffled };

/// 1 to `count`.
std::vector<uint16_t> Numbers(int count, Order order) {
  std::vector<uint16_t> numbers(count);
  std::iota(numbers.begin(), numbers.end(), 1);
  if (order == Order::kDescending) std::ranges::reverse(numbers);
  // A fresh generator with the default seed gives the same shuffle on every call, so runs are
  // comparable and a movie defines and places its ids in one order.
  if (order == Order::kShuffled) std::ranges::shuffle(numbers, std::mt19937());
  return numbers;
}

// Spreads things over the stage, wrapping at its edges: number 20 gives 740 % 640 = 100 across and
// 220 down. MakeClips does the same sum in script.
Matrix Spot(int number) { return At(number * 37 % kWidth, number * 11 % kHeight); }

MovieBuilder ClipTimeline() { return MovieBuilder().Place({.id = kBox}).ShowFrame(); }

/// Defines a small box, a clip that shows it and is exported as "clip", and a clip that shows nothing.
MovieBuilder Stage() {
  // The box comes before the clip that places it, and the clip before its export. Scripts attach
  // it by the exported name.
  return MovieBuilder(kWidth, kHeight, kFramesPerSecond)
      .DefineBox(kBox, {0, 0, 4, 4}, 0x3060C0)
      .DefineSprite(kClip, ClipTimeline())
      .Export(kClip, "clip")
      .DefineSprite(kEmptyClip, MovieBuilder().ShowFrame());
}

// Add2 joins when either side is a string, so this makes names such as "c7" as well as sums.
Actions Plus(const Actions& a, const Actions& b) { return Apply(kAdd2, a, b); }

// Definitions, each placed once.

template <Order order>
MovieBuilder Shapes(int count) {
  // All definitions precede the first placement, so the dictionary is full when lookups begin. The
  // number serves as id, depth, color and position.
  MovieBuilder movie = Stage();
  for (uint16_t id : Numbers(count, order)) movie.DefineBox(id, {0, 0, 4, 4}, id);
  for (uint16_t id : Numbers(count, order)) movie.Place({.depth = id, .id = id, .matrix = Spot(id)});
  return movie.ShowFrame();
}

template <Order order>
MovieBuilder Sprites(int count) {
  // Unlike the clips below, which share one definition, every instance here has a sprite and a
  // timeline of its own.
  MovieBuilder movie = Stage();
  for (uint16_t id : Numbers(count, order)) movie.DefineSprite(id, ClipTimeline());
  for (uint16_t id : Numbers(count, order)) movie.Place({.depth = id, .id = id, .matrix = Spot(id)});
  return movie.ShowFrame();
}

// Clips on the stage.

template <Order order, uint16_t clip = kClip>
MovieBuilder StillClips(int count) {
  // All clips share one definition and differ in depth and position. The empty clip can stand in
  // for the usual one, which leaves only what a clip itself costs.
  MovieBuilder movie = Stage().Do(Actions().Stop());
  for (uint16_t depth : Numbers(count, order))
    movie.Place({.depth = depth, .id = clip, .matrix = Spot(depth)});
  return movie.ShowFrame();
}

template <Order order>
MovieBuilder TweenedClips(int count) {
  // The main timeline isn't stopped, so after the fourth frame it starts again and the clips keep
  // moving however long the movie is played.
  MovieBuilder movie = Stage();
  for (int frame = 0; frame < 4; ++frame) {
    // Only the first frame names a character. A placement without an id moves whatever is already
    // at that depth, here by one pixel more each frame.
    const std::optional<uint16_t> id = frame == 0 ? std::optional(kClip) : std::nullopt;
    for (uint16_t depth : Numbers(count, order)) {
      movie.Place({.depth = depth, .id = id, .matrix = Spot(depth).Moved(frame, frame)});
    }
    movie.ShowFrame();
  }
  return movie;
}

/// Runs `make` for each i, with the name and the depth of a clip that it is to make.
template <typename Make>
Actions MakeClips(int count, Make make) {
  // These expressions are built once and evaluated by the script on each turn of its loop. The
  // depth is count - i, so it runs from count down to 1 and each new clip goes beneath the earlier
  // ones. The name must lead to a clip directly under _root, or the two position assignments would
  // miss it.
  const Actions i = Var("i");
  const Actions name = Plus("c", i);
  const Actions clip = MemberOf(Var("_root"), name);
  return Actions().For("i", count,
                       Actions()
                           .Run(make(name, Apply(kSubtract, count, i)))
                           .SetMember(clip, "_x", Apply(kModulo, Apply(kMultiply, i, 37), kWidth))
                           .SetMember(clip, "_y", Apply(kModulo, Apply(kMultiply, i, 11), kHeight)));
}

Actions Attach(const Actions& name, const Actions& depth) {
  return MethodOf(Var("_root"), "attachMovie", {"clip", name, depth});
}

MovieBuilder AttachedClips(int count) { return Stage().Do(MakeClips(count, Attach)).ShowFrame(); }

/// Each turns itself in every frame.
MovieBuilder DuplicatedClips(int count) {
  // The handler is placed on "first" alone, and its duplicates take it over. With "first" itself,
  // count + 1 clips turn by 5 degrees a frame.
  const Actions turn =
      Actions().SetMember(Var("this"), "_rotation", Plus(MemberOf(Var("this"), "_rotation"), 5));
  const auto duplicate = [](const Actions& name, const Actions& depth) {
    return MethodOf(Var("first"), "duplicateMovieClip", {name, depth});
  };
  return Stage()
      .Place({.id = kClip, .name = "first", .events = {{kOnEnterFrame, turn}}})
      .Do(MakeClips(count, duplicate))
      .ShowFrame();
}

// Frames.

/// Each counts itself and, when it `jumps`, goes to the next by its label.
template <bool jumps>
MovieBuilder LabelledFrames(int count) {
  // With jumps, each even frame goes to the odd one after it by label, and odd frames simply play
  // on. The count should be even: the last frame is then odd, and no jump names a label past the
  // end.
  MovieBuilder movie = Stage().Place({.id = kClip});
  for (int frame = 0; frame < count; ++frame) {
    Actions actions = Actions().Set("n", Apply(kIncrement, Var("n")));
    if (jumps && frame % 2 == 0) actions.GoToLabel("frame" + std::to_string(frame + 1)).Play();
    movie.Label("frame" + std::to_string(frame)).Do(actions).ShowFrame();
  }
  return movie;
}

// Loops.

MovieBuilder Churn() {
  // One round is three frames: ten clips are attached in the first and removed in the third, and
  // then the movie loops. 3,000 frames make 1,000 rounds, so clips that weren't released would add
  // up to 10,000.
  const Actions remove =
      Actions().Run(MethodOf(MemberOf(Var("_root"), Plus("c", Var("i"))), "removeMovieClip"));
  return Stage().Do(MakeClips(10, Attach)).ShowFrame(2).Do(Actions().For("i", 10, remove)).ShowFrame();
}

MovieBuilder Rings() {
  // Two objects refer to each other, and the next turn overwrites "a", the script's only way to
  // them. Counting references alone would never free them; it takes a collector that finds cycles.
  const Actions ring = Actions()
                           .Set("a", ObjectOf({{"text", Plus("ring", Var("i"))}}))
                           .SetMember(Var("a"), "next", ObjectOf({{"next", Var("a")}}));
  return Stage().Do(Actions().For("i", 20, ring)).ShowFrame(2);
}

Run PlayFor(const std::string& name, const MovieBuilder& movie, int frames,
            Pages pages = Pages::kAsTheSystemGives) {
  return MeasureHost(name, movie,
                     {"--frames", std::to_string(frames), "--fps", std::to_string(kFramesPerSecond)}, pages);
}

struct Content {
  std::string name;
  std::string description;
  MovieBuilder (*make)(int count);
};

/// Without `frames`, the content is played for as many as it has.
void CompareSizes(Table& table, const Content& content, int count, std::optional<int> frames) {
  // The size is part of the file name, so the small and the large movie don't overwrite each
  // other. When frames is absent, the frames played grow with the content as well.
  const auto seconds = [&](int size) {
    return PlayFor(content.name + "-" + std::to_string(size), content.make(size), frames.value_or(size))
        .seconds;
  };
  // Linear growth gives a ratio near 8 and passes the goal of 10; quadratic growth would give 64.
  table.AddRow(content.description, seconds(count * kGrowth), seconds(count),
               Goal::AtMost(kMostTimeForGrowth));
}

void MeasureDefinitions() {
  using enum Order;
  const Content contents[] = {
      {"shapes-up", "Shapes, ascending ids", Shapes<kAscending>},
      {"shapes-down", "Shapes, descending ids", Shapes<kDescending>},
      {"shapes-mixed", "Shapes, shuffled ids", Shapes<kShuffled>},
      {"sprites-up", "Sprites, ascending ids", Sprites<kAscending>},
      {"sprites-down", "Sprites, descending ids", Sprites<kDescending>},
      {"sprites-mixed", "Sprites, shuffled ids", Sprites<kShuffled>},
  };
  Table table("Definitions, each placed once", "56,000", "7,000");
  for (const Content& content : contents) CompareSizes(table, content, kDefinitions, kShortRun);
}

// Run for 5 frames, where making the clips weighs most, and for 240, where the cost of each frame
// does.
void MeasureClips(int frames) {
  using enum Order;
  const Content contents[] = {
      {"still-up", "Still, ascending depths", StillClips<kAscending>},
      {"still-down", "Still, descending depths", StillClips<kDescending>},
      {"still-mixed", "Still, shuffled depths", StillClips<kShuffled>},
      {"tweened-up", "Moved by the timeline, ascending depths", TweenedClips<kAscending>},
      {"tweened-mixed", "Moved by the timeline, shuffled depths", TweenedClips<kShuffled>},
      {"attached", "Attached by a script, still", AttachedClips},
      {"duplicated", "Duplicated, each turned by its own script", DuplicatedClips},
  };
  Table table("Clips on the stage, " + std::to_string(frames) + " frames", "16,000", "2,000");
  for (const Content& content : contents) CompareSizes(table, content, kClips, frames);
}

void MeasureFrames() {
  Table table("Labelled frames with actions", "16,000", "2,000");
  // One frame shows what loading costs; the rows without a frame count play every frame once.
  CompareSizes(table, {"labels", "Loaded", LabelledFrames<false>}, kLabelledFrames, 1);
  CompareSizes(table, {"labels", "Played through", LabelledFrames<false>}, kLabelledFrames, {});
  CompareSizes(table, {"jumps", "Played with jumps to labels", LabelledFrames<true>}, kLabelledFrames, {});
}

/// Memory is weighed on small pages, here and in the loops. Large pages come 2 MiB at a time, which at these
/// counts is 50 bytes a clip for each pool whose last block is part full: more than the rows must resolve.
void MeasureClipMemory() {
  constexpr double kBytesPerMegabyte = 1 << 20;
  Table table("Peak memory of still clips, 1 frame", "48,000", "6,000", "MB", "Bytes a clip");
  const auto compare = [&](const Content& content, Goal goal) {
    const auto megabytes = [&](int count) {
      return PlayFor(content.name + "-" + std::to_string(count), content.make(count), 1, Pages::kSmall)
          .peakMegabytes;
    };
    const double many = megabytes(kClipsWeighed * kGrowth);
    const double few = megabytes(kClipsWeighed);
    // Subtracting the small run cancels what the process takes regardless of clips. A difference
    // of 20 MB over the 42,000 extra clips is 20,971,520 / 42,000, or about 499 bytes each, just
    // within the goal.
    const double bytes = (many - few) * kBytesPerMegabyte / (kClipsWeighed * (kGrowth - 1));
    table.AddRow(content.description, many, few, bytes, goal);
  };
  compare({"empty-clips", "Each of an empty sprite", StillClips<Order::kAscending, kEmptyClip>},
          Goal::AtMost(kMostBytesForAClip));
  // The box's share is printed without a goal, for comparison with the row above.
  compare({"still-up", "Each showing a box", StillClips<Order::kAscending>}, {});
}

void MeasureLoops() {
  constexpr int kFrames = 3'000;
  Table table("Peak memory of a loop, by frames played", "24,000", "3,000", "MB");
  // The movie is the same in both runs and only the frames differ, so whatever each round leaves
  // behind shows as growth. Eight times the frames may raise the peak by 5% at most.
  const auto compare = [&](const std::string& name, std::string_view description, const MovieBuilder& movie) {
    table.AddRow(description, PlayFor(name, movie, kFrames * kGrowth, Pages::kSmall).peakMegabytes,
                 PlayFor(name, movie, kFrames, Pages::kSmall).peakMegabytes, Goal::AtMost(1.05));
  };
  compare("loop-tween", "Clips moved by the timeline", TweenedClips<Order::kAscending>(20));
  compare("loop-churn", "Clips attached and removed", Churn());
  compare("loop-rings", "Objects that refer to each other", Rings());
}

}  // namespace

void MeasureGrowth() {
  MeasureDefinitions();
  MeasureClips(kShortRun);
  MeasureClips(kLongRun);
  MeasureClipMemory();
  MeasureFrames();
  MeasureLoops();
}

}  // namespace reelpane::bench
