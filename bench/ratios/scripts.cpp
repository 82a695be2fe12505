/*
 * Times four small programs in the host, MuJS and Duktape, and compares the host with each of the
 * others. Every program exists twice, as JavaScript source and as hand-built actions, and the two
 * must do the same work for the ratio to mean anything. MeasureScripts runs all three engines on a
 * program, stops if the results differ, and prints the tables only after the last one.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "bench/ratios/measure.h"
#include "bench/ratios/sections.h"
#include "bench/ratios/table.h"

namespace reelpane::bench {
namespace {

using enum Op;

/// One program in both languages: the body of a function, whose result is printed. The byte code is what a
/// plain compiler makes of the source, with a constant pool and variables by name.
struct Program {
  std::string name;
  // Heads the program's row in both tables, while the name goes into the files written for it.
  std::string description;
  std::string source;
  Actions actions;
};

Actions Plus(const Actions& a, const Actions& b) { return Apply(kAdd2, a, b); }

Program IntegerLoop() {
  // The mask keeps the sum below 1,048,576. With at most 8,999,997 added on a turn, every step
  // stays well within 32-bit integers.
  const Actions step = Apply(kBitAnd, Plus(Var("sum"), Apply(kMultiply, Var("i"), 3)), 0xFFFFF);
  return {"loop", "Integer loop over locals",
          R"(var sum = 0;
             for (var i = 0; i < 3000000; i++) sum = (sum + i * 3) & 0xFFFFF;
             return sum;)",
          Actions().Local("sum", 0).For("i", 3'000'000, Actions().Set("sum", step)).Return(Var("sum"))};
}

Program Recursion() {
  // Builds the call for n - back. fib(29) is 514,229 and takes about 1.66 million calls, so the
  // cost of calling dominates.
  const auto before = [](int back) { return CallOf("fib", {Apply(kSubtract, Var("n"), back)}); };
  const Actions fib =
      Actions().If(Apply(kLess2, Var("n"), 2), Actions().Return(Var("n"))).Return(Plus(before(1), before(2)));
  return {"calls", "Recursive calls",
          R"(fib = function (n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); };
             return fib(29);)",
          Actions().Set("fib", Actions().Function("", {"n"}, fib)).Return(CallOf("fib", {29}))};
}

Program Members() {
  const Actions p = Var("p");
  const Actions make =
      Actions().SetMember(Var("list"), Var("i"), ObjectOf({{"x", Var("i")}, {"y", 0}, {"dx", 3}}));
  // x is updated before y reads it, as in the source. The last object's x is 999 + 3k after round
  // k, so its y ends at 999,000 + 1,501,500 = 2,500,500.
  const Actions move = Actions()
                           .Local("p", MemberOf(Var("list"), Var("i")))
                           .SetMember(p, "x", Plus(MemberOf(p, "x"), MemberOf(p, "dx")))
                           .SetMember(p, "y", Plus(MemberOf(p, "y"), MemberOf(p, "x")));
  return {"members", "Members of objects in an array",
          R"(var list = [];
             for (var i = 0; i < 1000; i++) list[i] = {x: i, y: 0, dx: 3};
             for (var round = 0; round < 1000; round++) {
               for (var i = 0; i < list.length; i++) {
                 var p = list[i];
                 p.x = p.x + p.dx;
                 p.y = p.y + p.x;
               }
             }
             return list[999].y;)",
          Actions()
              .Local("list", ArrayOf({}))
              .For("i", 1000, make)
              .For("round", 1000, Actions().For("i", MemberOf(Var("list"), "length"), move))
              .Return(MemberOf(MemberOf(Var("list"), 999), "y"))};
}

Program Strings() {
  // Nested to the left like the source, so each turn makes the same three joins.
  const Actions append = Actions().Set("text", Plus(Plus(Plus(Var("text"), "item"), Var("i")), ","));
  // The text ends in a comma, so "end" keeps the last piece from being empty. In the joined text
  // ten items take 7 characters and the next 89 take 8, so "item99" is found at 70 + 712 = 782,
  // and 5,000 rounds total 3,910,000.
  const Actions joined = MethodOf(MethodOf(Plus(Var("text"), "end"), "split", {","}), "join", {"; "});
  const Actions round = Actions()
                            .Local("text", "")
                            .For("i", 100, append)
                            .Set("total", Plus(Var("total"), MethodOf(joined, "indexOf", {"item99"})));
  return {"strings", "Concatenation, split, indexOf and join",
          R"(var total = 0;
             for (var round = 0; round < 5000; round++) {
               var text = "";
               for (var i = 0; i < 100; i++) text = text + "item" + i + ",";
               total = total + (text + "end").split(",").join("; ").indexOf("item99");
             }
             return total;)",
          Actions().Local("total", 0).For("round", 5000, round).Return(Var("total"))};
}

}  // namespace

void MeasureScripts() {
  struct Measured {
    std::string description;
    double ours, mujs, duktape;
  };
  // The shares of MuJS's time are twice what QuickJS takes, the best of the three peers.
  const std::pair<Program, double> programs[] = {
      {IntegerLoop(), 0.32}, {Recursion(), 0.74}, {Members(), 0.33}, {Strings(), 0.53}};
  // Caps the goal against MuJS and is the whole goal against Duktape. All four shares above are
  // lower, so against MuJS each program's own share decides.
  constexpr double kShareOfEither = 0.8;

  std::vector<Measured> measured;
  for (const auto& [program, share] : programs) {
    // The program becomes the body of a function here as in the source, so its variables are
    // locals in both.
    const Actions actions = Actions().UsePool().Function("main", {}, program.actions).Trace(CallOf("main"));
    // The prefix makes the shells' line match the one that the host writes for a trace.
    const std::string source = "function main() {\n" + program.source + "\n}\nprint('trace: ' + main());\n";
    const std::filesystem::path script = WriteContent(program.name + ".js", source);
    const Run ours = MeasureHost(program.name, MovieBuilder().Do(actions).ShowFrame(), {"--frames", "1"});
    const Run mujs = MeasureProgram({"mujs", script});
    const Run duktape = MeasureProgram({DUKTAPE_SHELL, script});
    for (const Run* theirs : {&mujs, &duktape}) {
      // Searched for rather than compared whole, as the host may print other lines. The shells'
      // line break is part of the match, so a longer number that begins with the same digits
      // doesn't pass.
      if (ours.output.find(theirs->output) == std::string::npos) {
        std::fprintf(stderr, "The results of %s differ:\n%s%s", program.name.c_str(), ours.output.c_str(),
                     theirs->output.c_str());
        std::exit(1);
      }
    }
    // Rows keep the order of the programs, because the first table looks up each share by index.
    measured.push_back({program.description, ours.seconds, mujs.seconds, duktape.seconds});
  }

  {
    // The enclosing block ends this table, and prints its closing blank line, before the next one
    // prints its heading.
    Table table("Scripts against MuJS", "Reelpane", "MuJS");
    for (size_t index = 0; index < measured.size(); ++index) {
      const Measured& row = measured[index];
      table.AddRow(row.description, row.ours, row.mujs,
                   Goal::AtMost(std::min(kShareOfEither, programs[index].second)));
    }
    table.AddGeometricMean({});
  }
  Table table("Scripts against Duktape", "Reelpane", "Duktape");
  for (const Measured& row : measured) {
    table.AddRow(row.description, row.ours, row.duktape, Goal::AtMost(kShareOfEither));
  }
  table.AddGeometricMean({});
}

}  // namespace reelpane::bench
