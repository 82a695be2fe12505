#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <random>

#include "player/script/script_tools.h"
#include "player/script/values/number_text.h"

namespace reelpane {
namespace {

TEST(ScriptNumbers, AreReadFromTheStartOfAText) {
  const std::pair<const char*, const char*> cases[] = {{"", "0"},
                                                       {" \t12px", "12"},
                                                       {"+.5e1", "5"},
                                                       {"1e", "1"},
                                                       {"0x1A", "26"},
                                                       {"0X1A", "0"},
                                                       {"0xFFFFFFFF", "-1"},
                                                       {"0xZ", "NaN"},
                                                       {"TRUE", "1"},
                                                       {"iNfInItY", "Infinity"},
                                                       {"inf", "NaN"},
                                                       {".", "NaN"},
                                                       {" ", "NaN"},
                                                       {"1e999", "Infinity"},
                                                       {"-1e999", "-Infinity"},
                                                       {"1000e-999", "0"}};
  for (const auto& [text, number] : cases) EXPECT_EQ(NumberToText(TextToNumber(text)).Text(), number) << text;
}

TEST(ScriptNumbers, PrintFifteenDigitsAndThreeInTheExponent) {
  const std::pair<double, const char*> cases[] = {{0.1, "0.1"},
                                                  {1.0 / 3, "0.333333333333333"},
                                                  {1e14, "100000000000000"},
                                                  {1e15, "1e+015"},
                                                  {1.5, "1.5"},
                                                  {1e-4, "0.0001"},
                                                  {-2.5e-5, "-2.5e-005"},
                                                  {1e300, "1e+300"},
                                                  {-0.0, "-0"},
                                                  {-kNaN, "NaN"}};
  for (const auto& [number, text] : cases) EXPECT_EQ(NumberToText(number).Text(), text);
}

TEST(ScriptNumbers, BecomeIntegersByTheirLowWord) {
  const std::pair<double, int32_t> cases[] = {
      {-3.9, -3}, {0x1p32 + 5, 5}, {0x1p31, INT32_MIN}, {0x1p63, 0}, {kNaN, 0}};
  for (const auto& [number, integer] : cases) EXPECT_EQ(ScriptValue::Number(number).ToInteger(), integer);
}

TEST(ScriptStrings, ThatShareCharactersStayApart) {
  const std::string start(200, 'x');
  const ScriptString base = ScriptString(start).Append("-");
  const ScriptString first = base.Append("a");
  const ScriptString second = base.Append("b");
  EXPECT_EQ(first.Append(first.Text().substr(200)).Text(), start + "-a-a");
  EXPECT_EQ(first.Text(), start + "-a");
  EXPECT_EQ(second.Text(), start + "-b");
  EXPECT_EQ(base.Text(), start + "-");
}

TEST(ScriptPaths, SplitAtDotsColonsAndSlashes) {
  const std::pair<const char*, const char*> cases[] = {{"a", "a"},         {".", "."},
                                                       {"a.b.c", "a|b.c"}, {"../a", "_parent|a"},
                                                       {"/", "_root|"},    {"/a/:b", "_root|a/:b"},
                                                       {"a/:b", "a|b"},    {":a", "a"}};
  for (const auto& [path, parts] : cases) {
    const PathStep step = ScriptValue::SplitPath(path);
    EXPECT_EQ(std::string(step.first) + (step.rest ? "|" + std::string(*step.rest) : ""), parts) << path;
  }
}

TEST(ScriptPaths, AWriteThroughAMissingStepLandsOnTheLastHolder) {
  ScriptValue holder = ScriptValue::NewObject();
  holder.SetMember(ScriptValue::Number(2.5), "a");
  holder.SetMember(ScriptValue::Integer(1), "a.b.c");
  EXPECT_EQ(Describe(*holder.GetMember("c")), "1i");

  // Even a number can be given a member, and is none the worse for it.
  holder.SetMember(ScriptValue::Integer(2), "a.b");
  EXPECT_EQ(Describe(*holder.GetMember("A.B")), "2i");
  EXPECT_EQ(Describe(holder.GetMember("a")->Read()), "2.5");
  EXPECT_TRUE(holder.DeleteMember("a.b"));
  EXPECT_EQ(holder.GetMember("a.b"), nullptr);
}

/// The chained table whose order scripts see, built the plain way.
class ChainedTable {
 public:
  void Add(const std::string& name) {
    if (std::ranges::count(ChainOf(name), name)) return;
    if (++count_ > 2 * chains_.size()) {
      const auto old = std::exchange(chains_, Chains(*std::ranges::upper_bound(kPrimes, chains_.size())));
      for (auto chain = old.rbegin(); chain != old.rend(); ++chain) {
        for (const std::string& moved : *chain) ChainOf(moved).push_front(moved);
      }
    }
    ChainOf(name).push_front(name);
  }
  void Remove(const std::string& name) { count_ -= std::erase(ChainOf(name), name); }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& chain : chains_) names.insert(names.end(), chain.begin(), chain.end());
    return names;
  }

 private:
  using Chains = std::vector<std::deque<std::string>>;
  static constexpr size_t kPrimes[] = {13, 31, 61, 127, 251, 509};

  std::deque<std::string>& ChainOf(const std::string& name) {
    uint32_t hash = 0;
    for (uint8_t byte : name) hash = hash * 32 + (byte >= 0x61 ? byte - 0x20 : byte);
    return chains_[hash % chains_.size()];
  }

  Chains chains_{13};
  size_t count_ = 0;
};

/// The values of a table's members, in the order of enumeration; each value is its member's name.
std::vector<std::string> ListValues(PropertyHashTable& table) {
  std::vector<std::string> values;
  for (const ScriptString& listed : table.Names()) {
    const ScriptValue* value = table.Peek(listed.GetKey());
    values.emplace_back(value ? value->ToString().Text() : "?");
  }
  return values;
}

TEST(PropertyHashTable, EnumeratesLikeAChainedTableThroughGrowthAndRemoval) {
  PropertyHashTable table;
  ChainedTable model;
  std::minstd_rand random;
  for (int step = 0; step < 1500; ++step) {
    const auto number = random() % 500;
    const std::string name =
        number % 2 ? "item" + std::to_string(number) : std::to_string(number) + "_th\xE9_same";
    if (random() % 4 == 0) {
      table.Remove(ScriptString(name).GetKey());
      model.Remove(name);
    } else {
      table.Set(name, ScriptValue::String(name));
      model.Add(name);
    }
    ASSERT_EQ(ListValues(table), model.Names()) << "step " << step;
  }
}

// Tables that share members answer as tables given them one by one, and each change stays with its table.
TEST(PropertyHashTable, TablesThatShareMembersKeepTheirChangesToThemselves) {
  const ScriptString names[] = {"b", "A", "item7", "0x"};
  std::vector<CountedPtr<PropertyHashTable::Shared>> steps;
  for (const ScriptString& name : names) {
    steps.push_back(PropertyHashTable::Shared::Extend(steps.empty() ? nullptr : steps.back().Get(), name,
                                                      ScriptValue::String(name)));
  }
  const auto sharing = [&] {
    auto table = std::make_unique<PropertyHashTable>();
    for (const auto& step : steps) table->Share(step);
    return table;
  };
  PropertyHashTable plain;
  for (const ScriptString& name : names) plain.Set(name, ScriptValue::String(name));

  const std::vector<std::string> expected = ListValues(plain);
  const auto changes = std::to_array<std::pair<const char*, std::function<void(PropertyHashTable&)>>>({
      {"a write through Find", [](PropertyHashTable& t) { *t.Find(ScriptString("a").GetKey()) = {}; }},
      {"a new member", [](PropertyHashTable& t) { t.Set("new", ScriptValue::Integer(1)); }},
      {"a member set again", [](PropertyHashTable& t) { t.Set("ITEM7", ScriptValue::Integer(2)); }},
      {"a removal", [](PropertyHashTable& t) { t.Remove(ScriptString("b").GetKey()); }},
      {"a clear", [](PropertyHashTable& t) { t.Clear(); }},
  });
  for (const auto& [what, change] : changes) {
    auto changed = sharing();
    auto other = sharing();
    ASSERT_EQ(ListValues(*changed), expected) << what;
    EXPECT_NE(changed->Peek(ScriptString("B").GetKey()), nullptr) << what;
    EXPECT_EQ(changed->Peek(ScriptString("c").GetKey()), nullptr) << what;
    change(*changed);
    PropertyHashTable model;
    for (const ScriptString& name : names) model.Set(name, ScriptValue::String(name));
    change(model);
    EXPECT_EQ(ListValues(*changed), ListValues(model)) << what;
    EXPECT_EQ(ListValues(*other), expected) << what;
    changed.reset();
    EXPECT_EQ(ListValues(*other), expected) << what;
  }

  // A table may hold the last reference to what it shares.
  auto last = sharing();
  steps.clear();
  EXPECT_EQ(ListValues(*last), expected);
  last->Set("new", ScriptValue::String("new"));
  EXPECT_EQ(ListValues(*last).size(), expected.size() + 1);
}

TEST(ScriptObjects, ALongChainIsFreedWithoutRecursion) {
  const size_t objects = ScriptObject::LiveCount();
  ScriptValue head;
  for (int i = 0; i < 300'000; ++i) {
    ScriptValue link = ScriptValue::NewObject();
    link.GetObject()->AppendElement(std::exchange(head, link));
  }
  head = {};
  EXPECT_EQ(ScriptObject::LiveCount(), objects);
}

// Objects linked at random, some held from outside: a collection keeps exactly what those lead to, and
// the objects can still be dropped and collected in any order afterwards.
TEST(ScriptObjects, ACollectionKeepsWhatIsHeldAndNothingElseOfAnyGraph) {
  constexpr int kCount = 3000;
  const size_t before = ScriptObject::LiveCount();
  std::mt19937 random(16);
  for (int round = 0; round < 3; ++round) {
    std::vector<ScriptValue> objects;
    for (int i = 0; i < kCount; ++i) objects.push_back(ScriptValue::NewObject());
    std::vector<std::vector<int>> links(kCount);
    for (int i = 0; i < kCount; ++i) {
      for (int edge = 0; edge < 2; ++edge) {
        const int to = static_cast<int>(random() % kCount);
        links[i].push_back(to);
        objects[i].GetObject()->AppendElement(objects[to]);
      }
      objects[i].GetObject()->SetProperty(ScriptValue::Integer(i), "n");
    }
    std::vector<char> held(kCount), reached(kCount);
    std::vector<int> open;
    for (int i = 0; i < kCount; i += 97) {
      held[i] = reached[i] = 1;
      open.push_back(i);
    }
    while (!open.empty()) {
      const int next = open.back();
      open.pop_back();
      for (const int to : links[next]) {
        if (!std::exchange(reached[to], char{1})) open.push_back(to);
      }
    }
    std::vector<ScriptValue> kept;
    for (int i = 0; i < kCount; ++i) {
      if (held[i]) kept.push_back(objects[i]);
    }
    std::shuffle(objects.begin(), objects.end(), random);
    objects.clear();
    ScriptObject::CollectCycles();
    EXPECT_EQ(ScriptObject::LiveCount() - before, static_cast<size_t>(std::ranges::count(reached, 1)));
    for (const ScriptValue& value : kept) {
      const int n = value.GetObject()->FindProperty("n")->ToInteger();
      ASSERT_EQ(value.GetObject()->Elements().size(), 2u);
      for (int edge = 0; edge < 2; ++edge) {
        EXPECT_EQ(value.GetObject()->Elements()[edge].GetObject()->FindProperty("n")->ToInteger(),
                  links[n][edge]);
      }
    }
    std::shuffle(kept.begin(), kept.end(), random);
    kept.clear();
    ScriptObject::CollectCycles();
    EXPECT_EQ(ScriptObject::LiveCount(), before);
  }
}

TEST(ScriptObjects, CyclesGoWithTheirMovieAndSpareThoseOfAnother) {
  const MovieBuilder movie = MovieBuilder()
                                 .Do(Actions()
                                         .Set("a", ObjectOf({{"n", 7}}))
                                         .SetMember(Var("a"), "list", ArrayOf({Var("a"), Var("this")}))
                                         .Set("me", Var("this")))
                                 .ShowFrame();
  MoviePlayer other(movie);
  other.Step();
  const size_t objects = ScriptObject::LiveCount();
  Play(movie);
  EXPECT_EQ(ScriptObject::LiveCount(), objects);
  EXPECT_EQ(other.Get("me.a.n"), "7");
}

TEST(ScriptObjects, AMovieThatKeepsDroppingCyclesDoesNotGrow) {
  const Actions litter = Actions().Set("o", ObjectOf({})).SetMember(Var("o"), "o", Var("o"));
  MoviePlayer player(MovieBuilder().Do(Actions().For("i", 2000, litter)).ShowFrame(2));
  player.Step(100);
  EXPECT_LT(ScriptObject::LiveCount(), 20'000u);
}

}  // namespace
}  // namespace reelpane
