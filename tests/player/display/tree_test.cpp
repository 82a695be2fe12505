#include <gmock/gmock.h>

#include <functional>
#include <numeric>
#include <random>
#include <span>
#include <unordered_set>
#include <utility>

#include "foundation/text.h"
#include "player/core/character_dictionary.h"
#include "player/core/limits.h"
#include "player/display/button_instance.h"
#include "player/display/child_walk.h"
#include "player/doc/doc.h"
#include "support/movie_player.h"

namespace reelpane {
namespace {

using namespace swf;
using testing::Contains;

// While a script's matrix is in force, the timeline's and a new placement record's wait behind it, and the
// latest of them comes back when the timeline gives the placement another character.
TEST(Transform, AScriptsMatrixHoldsUntilTheCharacterChangesAndThenTheTimelinesComesBack) {
  const auto at = [](float x) { return Matrix34::Affine2D(1, 0, 0, 1, x, 0); };
  for (const bool byRecord : {false, true}) {
    SCOPED_TRACE(byRecord);
    const WorkBudget::Scope budget;
    const auto item = MakeCounted<CharacterInstance>();
    item->Tracks().characterId.Insert(0, 1, 0);
    item->Tracks().characterId.Insert(2, 2, 0);
    item->SetLocalMatrix(at(10));
    item->Update(0, UpdateMode::kContinue);
    item->SetScriptMatrix(at(20));
    if (byRecord) {
      PlacementRecord record = item->GetPlacement();
      record.matrix = at(30);
      item->SetPlacement(record);
    } else {
      item->SetLocalMatrix(at(30));
    }
    EXPECT_EQ(item->GetMatrix(), at(20));
    EXPECT_EQ(item->GetTransformParts().translation.x, 20);
    item->Update(1, UpdateMode::kContinue);
    EXPECT_EQ(item->GetMatrix(), at(20));
    item->Update(3, UpdateMode::kContinue);
    EXPECT_EQ(item->GetMatrix(), at(30));
    EXPECT_EQ(item->GetCharacterId(), 2);
  }
}

// Both orders after any changes: children that come at shuffled depths, and children that come at rising
// depths, whose two orders are one until the depth of one that is not the last changes.
TEST(DisplayTree, KeepsItsChildrenInOrderThroughAnyChanges) {
  for (const bool rising : {false, true}) {
    const auto parent = MakeCounted<CharacterInstance>();
    std::vector<DisplayInstance*> added;
    std::mt19937 random(1);
    for (int step = 0; step < 900; ++step) {
      const int depth = rising ? step : random() % 1000 * 1000 + step;
      const bool anyMoves = !rising || step > 600;
      const size_t chosen = added.empty() ? 0 : anyMoves ? random() % added.size() : added.size() - 1;
      if (added.empty() || step % 2 == 0) {
        const auto child = MakeCounted<CharacterInstance>();
        child->SetDepth(depth);
        parent->AddChild(child.Get());
        added.push_back(child.Get());
      } else if (random() % 2) {
        added[chosen]->SetDepth(depth);
      } else {
        const size_t removed = rising ? random() % added.size() : chosen;
        ASSERT_TRUE(parent->RemoveChild(added[removed]));
        added.erase(added.begin() + removed);
      }
      if (random() % 3) continue;

      parent->SortChildrenByDepth();
      std::vector<DisplayInstance*> sorted = added;
      std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->GetDepth() < b->GetDepth(); });
      ASSERT_TRUE(std::ranges::equal(parent->GetChildren(), sorted)) << rising << step;
      for (size_t i = 0; i < added.size(); ++i) {
        ASSERT_EQ(parent->GetChildByInsertion(i), added[i]) << rising << step;
        ASSERT_EQ(parent->FindChildAtDepth(added[i]->GetDepth()), added[i]) << rising << step;
      }
    }
  }
}

// A list far longer than most keeps both orders as it grows, splits them and loses children.
TEST(DisplayTree, ALongListKeepsItsChildrenInOrderAsItGrowsSplitsAndShrinks) {
  constexpr int kChildren = 20'000;  // Storage of more than 128 KiB.
  const auto parent = MakeCounted<CharacterInstance>();
  std::vector<DisplayInstance*> added;
  for (int i = 0; i < kChildren; ++i) {
    const auto child = MakeCounted<CharacterInstance>();
    child->SetDepth(2 * i);
    parent->AddChild(child.Get());
    added.push_back(child.Get());
  }
  // Not the last, so the drawing order gets an array of its own beside the order of insertion.
  added[5]->SetDepth(2 * kChildren);
  ASSERT_TRUE(parent->RemoveChild(added[kChildren / 2]));
  added.erase(added.begin() + kChildren / 2);
  parent->SortChildrenByDepth();
  std::vector<DisplayInstance*> drawn = added;
  std::rotate(drawn.begin() + 5, drawn.begin() + 6, drawn.end());
  EXPECT_TRUE(std::ranges::equal(parent->GetChildren(), drawn));
  for (size_t i = 0; i < added.size(); i += 997) {
    EXPECT_EQ(parent->GetChildByInsertion(i), added[i]) << i;
    EXPECT_EQ(parent->FindChildAtDepth(added[i]->GetDepth()), added[i]) << i;
  }
  const WeakPtr<DisplayInstance> last = added.back();
  parent->RemoveAllChildren();
  EXPECT_EQ(parent->GetChildCount(), 0u);
  EXPECT_FALSE(last);
}

/// Walks over one list while each visit may change it, checked against what a copy of the chosen children,
/// with a reference to each, made as the walk begins would give. The model holds no references, so that it
/// also sees when each child dies.
class WalkedList {
 public:
  explicit WalkedList(uint32_t seed) : random_(seed) {}

  void Add(size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const auto child = MakeCounted<CharacterInstance>();
      child->SetDepth(static_cast<int32_t>(random_() % 1000));
      list_.Append(*child);
      inList_.push_back(child.Get());
      made_.push_back({child.Get(), child.Get()});
    }
  }

  /// Walks the list, changing it at random while `levels` more walks may open within this one.
  void Walk(int levels) {
    const auto picks = [](const DisplayInstance& child) { return child.GetDepth() % 3 != 0; };
    Open open;
    for (DisplayInstance* child : inList_) {
      if (picks(*child)) open.expected.push_back(child);
    }
    walks_.push_back(&open);
    std::vector<DisplayInstance*> handedOut;
    {
      ChildList::Walk walk(list_, picks);
      while (DisplayInstance* const child = walk.Next()) {
        open.handed = handedOut.size() + 1;
        handedOut.push_back(child);
        ASSERT_NO_FATAL_FAILURE(CheckLifetimes());
        ASSERT_EQ(walk.Rest().front(), child);
        EXPECT_GE(walk.Rest().back()->GetDepth(), 0);
        if (Change(child, levels)) {
          ASSERT_NO_FATAL_FAILURE(CheckLifetimes());
        }
      }
      open.handed = 0;
      open.done = true;
      ASSERT_NO_FATAL_FAILURE(CheckLifetimes());
    }
    walks_.pop_back();
    EXPECT_EQ(handedOut, open.expected) << levels;
  }

 private:
  struct Open {
    std::vector<DisplayInstance*> expected;
    size_t handed = 0;  ///< Those handed out so far; the last is held until the next.
    bool done = false;
  };
  struct Made {
    DisplayInstance* child;
    WeakPtr<DisplayInstance> alive;
  };

  bool InList(const DisplayInstance* child) const {
    return std::ranges::find(inList_, child) != inList_.end();
  }

  /// Forgets those that died as they should, as another child may come at the same address.
  void CheckLifetimes() {
    std::unordered_set<const DisplayInstance*> alive(inList_.begin(), inList_.end());
    for (const Open* open : walks_) {
      if (!open->done)
        alive.insert(open->expected.begin() + std::max<ptrdiff_t>(open->handed - 1, 0), open->expected.end());
    }
    for (const Made& made : made_) ASSERT_EQ(static_cast<bool>(made.alive), alive.contains(made.child));
    std::erase_if(made_, [](const Made& made) { return !made.alive; });
  }

  /// True when a child may have died.
  bool Change(DisplayInstance* current, int levels) {
    const auto anyInList = [&] { return inList_[random_() % inList_.size()]; };
    switch (random_() % 16) {
      case 0:
        Add(1);
        return false;
      case 1:
      case 2:
      case 3:
        if (!inList_.empty()) Remove(anyInList());
        return true;
      case 4:
        if (InList(current)) Remove(current);
        return true;
      case 5:
        // One that left while a walk holds it comes back.
        for (const Made& made : made_) {
          if (made.alive && !InList(made.child)) {
            list_.Append(*made.child);
            inList_.push_back(made.child);
            break;
          }
        }
        return false;
      case 6:
        if (!inList_.empty()) {
          DisplayInstance* const child = anyInList();
          list_.Unsort(*child);
          child->SetDepth(static_cast<int32_t>(random_() % 1000));
        }
        return false;
      case 7:
        list_.SortByDepth();
        return false;
      case 8:
        if (random_() % 4 != 0) return false;
        list_.TakeAll();
        inList_.clear();
        return true;
      case 9:
        if (inList_.size() < 200 && random_() % 4 == 0) Add(70);
        return false;
      case 10:
        if (levels == 0 || random_() % 4 != 0) return false;
        Walk(levels - 1);
        return true;
      default:
        return false;
    }
  }

  void Remove(DisplayInstance* child) {
    list_.Remove(*child);
    std::erase(inList_, child);
  }

  std::mt19937 random_;
  std::vector<Made> made_;
  ChildList list_;
  std::vector<DisplayInstance*> inList_;  ///< In the order in which they came.
  std::vector<Open*> walks_;              ///< The open walks, innermost last.
};

// A walk visits the chosen children that there were when it began, in the order in which they came, and
// keeps each alive until it has been visited, whatever the visits do to the list: children that leave,
// come back, come meanwhile, change their depth or are sorted, a list that grows, is emptied, or is walked
// again within the walk.
TEST(DisplayTree, AWalkHandsOutTheChildrenThatItBeganWithWhateverTheVisitsDo) {
  for (const size_t children : {1, 2, 64, 65, 300}) {
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(testing::Message() << children << " children, seed " << seed);
      WalkedList list(seed);
      list.Add(children);
      for (int walk = 0; walk < 2; ++walk) ASSERT_NO_FATAL_FAILURE(list.Walk(2));
    }
  }
}

/// A parent, and clips for it that each show a sprite of their own.
struct ClipParent {
  DisplayInstance* MakeClip(std::string_view name) {
    const auto clip = MakeCounted<CharacterInstance>();
    const auto id = static_cast<int32_t>(held.size() + 1);
    sprites->Add(MakeCounted<SpriteDoc>().Get(), id);
    clip->SetDictionary(sprites.Get());
    clip->SetCharacterId(id);
    clip->SetName(name);
    held.push_back(clip);
    return clip.Get();
  }
  /// Adds a clip or a group (not a clip, and named so, but holding one or none), renames one, or removes one.
  void ChangeAtRandom(std::mt19937& random, std::span<const std::string_view> names) {
    const auto anyName = [&] { return names[random() % names.size()]; };
    const size_t count = parent->GetChildCount();
    DisplayInstance* const chosen = count ? parent->GetChildByInsertion(random() % count) : nullptr;
    switch (count < 4 ? 0 : random() % 6) {
      case 0:
      case 1:
        parent->AddChild(MakeClip(anyName()));
        break;
      case 2: {
        const auto group = MakeCounted<CharacterInstance>();
        group->SetName(anyName());
        parent->AddChild(group.Get());
        if (random() % 2) group->AddChild(MakeClip(anyName()));
        held.push_back(group);
        break;
      }
      case 3:
        if (chosen->IsClip() || !chosen->GetChildCount()) {
          chosen->SetName(anyName());
        } else {
          chosen->GetChild(0)->SetName(anyName());
        }
        break;
      case 4:
        if (!chosen->IsClip()) chosen->AddChild(MakeClip(anyName()));
        break;
      default:
        parent->RemoveChild(chosen);
    }
  }
  /// What a walk of the children, in the order in which they came, finds.
  ScriptValue* Expected(std::string_view name) const {
    for (size_t i = 0; i < parent->GetChildCount(); ++i) {
      DisplayInstance* child = parent->GetChildByInsertion(i);
      if (!child->IsClip()) {
        if (ScriptValue* found = child->ResolveMember(name)) return found;
      } else if (EqualsNoCase(child->GetName(), name)) {
        return &child->GetSelfValue();
      }
    }
    return nullptr;
  }

  CountedPtr<CharacterInstance> parent = MakeCounted<CharacterInstance>();
  CountedPtr<CharacterDictionary> sprites = MakeCounted<CharacterDictionary>();
  std::vector<CountedPtr<DisplayInstance>> held;
};

// A parent answers the first of its children, in the order in which they came, that is a clip of that name
// (in any letter case) or is not a clip and holds one. Its answers are checked against a walk of the
// children after changes made before, between and after searches.
TEST(DisplayTree, FindsTheFirstClipOfANameThroughAnyChanges) {
  constexpr std::string_view kNames[] = {"a", "A", "b", "c", "cc"};
  ClipParent clips;
  const auto& parent = clips.parent;
  std::mt19937 random(7);
  const auto expected = [&](std::string_view name) { return clips.Expected(name); };

  for (int step = 0; step < 400; ++step) {
    clips.ChangeAtRandom(random, kNames);
    if (random() % 4) continue;
    const WorkBudget::Scope budget;
    for (std::string_view name : kNames) ASSERT_EQ(parent->ResolveMember(name), expected(name)) << step;
  }
}

// The first few searches by name look at the children themselves, and an index serves the later ones: both
// find the same clip and pay for the same children, whichever name comes first.
TEST(DisplayTree, TheFirstSearchByNameFindsAndPaysAsTheLaterOnes) {
  constexpr std::string_view kNames[] = {"a", "A", "b", "c", "cc"};
  std::mt19937 random(11);
  for (int list = 0; list < 60; ++list) {
    ClipParent clips;
    for (int step = 0; step < 5 + list; ++step) clips.ChangeAtRandom(random, kNames);
    const auto search = [&](std::string_view name) {
      const WorkBudget::Scope budget;
      const int64_t before = WorkBudget::ActionsLeft();
      ScriptValue* const found = clips.parent->ResolveMember(name);
      return std::pair(found, before - WorkBudget::ActionsLeft());
    };
    const std::string_view first = kNames[list % std::size(kNames)];
    const auto [found, cost] = search(first);
    ASSERT_EQ(found, clips.Expected(first)) << list;
    for (std::string_view name : kNames) ASSERT_EQ(search(name).first, clips.Expected(name)) << list << name;
    ASSERT_EQ(search(first).second, cost) << list;
  }
}

// Thousands of clips of a few names, changed one at a time with a search after each change, in the orders
// that cost an index the most. A search pays for the children that it looks at, and for no removed one.
TEST(DisplayTree, FindsTheFirstClipOfANameAfterEachOfThousandsOfChanges) {
  constexpr size_t kClips = 1000;
  ClipParent clips;
  DisplayInstance& parent = *clips.parent;
  std::mt19937 random(3);
  std::vector<size_t> shuffled(kClips);
  std::iota(shuffled.begin(), shuffled.end(), 0);
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  const auto nth = [&](size_t i) { return parent.GetChildByInsertion(i); };
  const struct {
    const char* change;
    std::function<void(size_t)> make;
  } phases[] = {
      {"attached, all of one name", [&](size_t) { parent.AddChild(clips.MakeClip("a")); }},
      {"renamed in shuffled order", [&](size_t i) { nth(shuffled[i])->SetName(i % 3 ? "B" : "c"); }},
      {"renamed from the last", [&](size_t i) { nth(kClips - 1 - i)->SetName("a"); }},
      {"removed from the first", [&](size_t) { parent.RemoveChild(nth(0)); }},
      {"attached again", [&](size_t i) { parent.AddChild(clips.MakeClip(i % 2 ? "a" : "b")); }},
      {"each after a group that holds one",
       [&](size_t i) {
         const auto group = MakeCounted<CharacterInstance>();
         parent.AddChild(group.Get());
         clips.held.push_back(group);
         if (i % 4 == 0) group->AddChild(clips.MakeClip("c"));
         nth(i)->SetName("c");
       }},
      {"removed in shuffled order",
       [&](size_t i) { parent.RemoveChild(clips.held[kClips + shuffled[i]].Get()); }},
  };
  for (const auto& [change, make] : phases) {
    for (size_t i = 0; i < kClips; ++i) {
      make(i);
      for (std::string_view name : {"a", "b", "C"}) {
        const WorkBudget::Scope budget;
        const int64_t before = WorkBudget::ActionsLeft();
        ASSERT_EQ(parent.ResolveMember(name), clips.Expected(name)) << change << " " << i << " " << name;
        // All that come before the first of a name were removed.
        if (change == phases[3].change && name == "a" && i + 1 < kClips) {
          ASSERT_EQ(before - WorkBudget::ActionsLeft(), kWorkPerChildSearched) << i;
        }
      }
    }
  }
}

TEST(DisplayTree, ACrowdOfClipsRunsAndShowsEveryOne) {
  constexpr uint16_t kCrowd = 400;
  const Actions sink =
      Actions().SetMember(Var("this"), "_y", Apply(Op::kAdd2, MemberOf(Var("this"), "_y"), 50));
  MovieBuilder movie;
  movie.DefineBox(1, {0, 0, 2, 2}, 0).DefineSprite(2, MovieBuilder().Place({.id = 1}).ShowFrame());
  for (uint16_t depth = kCrowd; depth > 0; --depth) {
    movie.Place({.depth = depth,
                 .id = 2,
                 .matrix = At(depth % 25 * 4, depth / 25 * 2),
                 .events = {{kOnEnterFrame, sink}}});
  }
  const Playback playback = Play(movie.ShowFrame(), {.frames = 2});
  const auto isDark = [](uint32_t pixel) { return (pixel & 0xFF) < 0x80; };
  const auto middle = playback.pixels.begin() + 50 * playback.width;
  EXPECT_EQ(std::count_if(playback.pixels.begin(), middle, isDark), 0);
  EXPECT_EQ(std::count_if(middle, playback.pixels.end(), isDark), kCrowd * 4);
}

TEST(DisplayTree, RefusesCyclesAndTooGreatADepth) {
  const auto leaf = MakeCounted<CharacterInstance>();
  CountedPtr<DisplayInstance> top = leaf;
  for (int depth = 1; depth < kMaxTreeDepth; ++depth) {
    const auto above = MakeCounted<CharacterInstance>();
    ASSERT_TRUE(above->AddChild(top.Get()));
    ASSERT_FALSE(leaf->AddChild(above.Get()));
    top = above;
  }
  EXPECT_FALSE(MakeCounted<CharacterInstance>()->AddChild(top.Get()));
  EXPECT_FALSE(leaf->AddChild(MakeCounted<CharacterInstance>().Get()));
  top = nullptr;
  EXPECT_EQ(leaf->GetParent(), nullptr);
}

// The owner is the parent unless another was named, with or without a parent, and reads null once it dies
// or the item leaves; an item that had another owner keeps its place among the children it joins.
TEST(DisplayTree, TheOwnerIsTheParentUnlessNamedAndReadsNullOnceItDiesOrTheItemLeaves) {
  for (const bool withParent : {false, true}) {
    SCOPED_TRACE(withParent);
    const auto parent = MakeCounted<CharacterInstance>();
    const auto item = MakeCounted<CharacterInstance>();
    if (withParent) {
      ASSERT_TRUE(parent->AddChild(item.Get()));
    }
    EXPECT_EQ(item->GetOwner(), withParent ? parent.Get() : nullptr);
    EXPECT_EQ(item->IsClip(), !withParent);

    auto other = MakeCounted<CharacterInstance>();
    ASSERT_TRUE(item->SetOwner(other.Get()));
    EXPECT_EQ(item->GetOwner(), other.Get());
    EXPECT_FALSE(item->IsClip());
    EXPECT_EQ(item->GetParent(), withParent ? parent.Get() : nullptr);
    EXPECT_FALSE(item->AddChild(other.Get())) << "a cycle through the owner";
    other = nullptr;
    EXPECT_EQ(item->GetOwner(), nullptr);
    EXPECT_TRUE(item->IsClip());

    ASSERT_TRUE(item->SetOwner(withParent ? parent.Get() : nullptr));
    EXPECT_EQ(item->GetOwner(), withParent ? parent.Get() : nullptr);
    ASSERT_TRUE(item->SetOwner(MakeCounted<CharacterInstance>().Get()));
    EXPECT_EQ(item->GetOwner(), nullptr);
  }

  const auto parent = MakeCounted<CharacterInstance>();
  const auto owner = MakeCounted<CharacterInstance>();
  std::vector<CountedPtr<CharacterInstance>> children;
  for (int depth : {3, 1, 2}) {
    children.push_back(MakeCounted<CharacterInstance>());
    children.back()->SetDepth(depth);
    if (depth == 1) {
      ASSERT_TRUE(children.back()->SetOwner(owner.Get()));
    }
    ASSERT_TRUE(parent->AddChild(children.back().Get()));
    EXPECT_EQ(children.back()->GetOwner(), parent.Get());
  }
  ASSERT_TRUE(parent->RemoveChild(children[0].Get()));
  EXPECT_EQ(children[0]->GetOwner(), nullptr);
  EXPECT_EQ(parent->FindChildAtDepth(1), children[1].Get());
  EXPECT_THAT(parent->GetChildren(), testing::ElementsAre(children[1].Get(), children[2].Get()));
  ASSERT_TRUE(children[2]->SetOwner(owner.Get()));
  parent->RemoveAllChildren();
  EXPECT_EQ(children[2]->GetOwner(), nullptr);
  EXPECT_EQ(children[2]->GetParent(), nullptr);

  for (const bool ownedApart : {false, true}) {
    auto dying = MakeCounted<CharacterInstance>();
    ASSERT_TRUE(dying->AddChild(children[1].Get()));
    if (ownedApart) {
      ASSERT_TRUE(children[1]->SetOwner(owner.Get()));
    }
    dying = nullptr;
    EXPECT_EQ(children[1]->GetParent(), nullptr);
    EXPECT_EQ(children[1]->GetOwner(), ownedApart ? owner.Get() : nullptr);
  }
}

TEST(DisplayTree, ButtonsThatDoubleAtEveryLevelRunIntoTheWorkLimit) {
  MovieBuilder movie;
  movie.DefineSprite(1, MovieBuilder().ShowFrame());
  for (uint16_t id = 2; id < 60; ++id) {
    const uint16_t inner = id - 1;
    movie.DefineSimpleButton(id, {{.id = inner}, {.id = inner, .depth = 2}}, Actions().Stop());
  }
  MoviePlayer player(movie.Place({.id = 59}).ShowFrame());
  player.TickAt(0);
  EXPECT_THAT(player.limits, Contains("timeline work"));
}

TEST(DisplayTree, AButtonMayHoldASpriteThatPlacesTheButton) {
  auto movie =
      MovieBuilder()
          .DefineSprite(1,
                        MovieBuilder().Place({.id = 2}).ShowFrame().Place({.depth = 2, .id = 2}).ShowFrame())
          .DefineSimpleButton(2, {{.id = 1}}, Actions().Stop())
          .Place({.id = 2})
          .ShowFrame();
  EXPECT_THAT(Play(movie, {.frames = 3}).limits, testing::Not(Contains("timeline work")));
}

MovieBuilder NestedClips() {
  return MovieBuilder()
      .DefineBox(1, {0, 0, 10, 10}, 0xFF0000)
      .DefineSprite(2, MovieBuilder().Place({.id = 1}).ShowFrame())
      .DefineSimpleButton(3, {{.id = 1}}, Actions().Trace("released"))
      .DefineButton(4, {{.id = 2}})
      .DefineSprite(5, MovieBuilder()
                           .Place({.id = 2, .name = "inner"})
                           .Place({.depth = 2, .id = 3})
                           .Place({.depth = 3, .id = 4})
                           .ShowFrame())
      .Export(5, "outer");
}

TEST(DisplayTree, ARemovedClipFreesAllThatWasMadeForItAndNothingElse) {
  MoviePlayer player(NestedClips()
                         .Place({.id = 3, .matrix = At(50, 50)})
                         .Do(Actions().Run(MethodOf(Var("_root"), "attachMovie", {"outer", "a", 1})))
                         .ShowFrame(2)
                         .Do(Actions().Run(MethodOf(Var("a"), "removeMovieClip")).Stop())
                         .ShowFrame());
  player.Step(2);
  ASSERT_TRUE(player.Clip("_root.a.inner"));
  const WeakPtr<DisplayInstance> clip = player.Clip("_root.a");
  const WeakPtr<Doc> innerDoc = player.Clip("_root.a.inner")->GetPlacedDoc();
  const WeakPtr<ButtonInstance> button = clip->GetPlacedDoc()->GetRoot()->GetChild(2)->GetPlacedButton();
  ASSERT_TRUE(button);

  player.Step(2).Click(55, 55);
  EXPECT_FALSE(clip || innerDoc || button);
  EXPECT_EQ(player.ColorAt(5, 5), 0xFFFFFF);
  EXPECT_THAT(player.traces, testing::ElementsAre("released"));
}

TEST(DisplayTree, ReleasingTheMovieFreesEverything) {
  auto player = std::make_unique<MoviePlayer>(
      NestedClips().Place({.id = 5, .name = "a"}).Do(Actions().Set("keep", Var("a.inner"))).ShowFrame());
  player->Step(2).MoveTo(5, 5).Press().Type('\t');
  const WeakPtr<RefCounted> parts[] = {&player->Document(), &player->Loader(), player->Clip("_root.a.inner"),
                                       player->Document().GetCharacters().Find(1)};
  player.reset();
  for (const auto& part : parts) EXPECT_FALSE(part) << &part - parts;
}

}  // namespace
}  // namespace reelpane
