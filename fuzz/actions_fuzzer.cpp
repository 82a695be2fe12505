// The input is the byte code of the first frame of ScriptStage.

#include "fuzz/support/content.h"
#include "fuzz/support/mutation.h"
#include "fuzz/support/script_writer.h"
#include "fuzz/support/theatre.h"

namespace reelpane::fuzz {
namespace {

/// The offsets between actions, outside the bodies of functions and With blocks, at which the stack is
/// probably empty: those that do not follow a push.
std::vector<size_t> FindGaps(std::span<const uint8_t> code) {
  const auto word = [&](size_t at) { return at + 1 < code.size() ? code[at] | code[at + 1] << 8 : 0; };
  std::vector<size_t> gaps = {0};
  for (size_t at = 0; at < code.size() && code[at] != 0;) {
    const auto op = static_cast<Op>(code[at]);
    at += code[at] < 0x80 ? 1 : 3 + word(at + 1);
    if (op == Op::kDefineFunction || op == Op::kWith) at += word(at - 2);
    if (at <= code.size() && op != Op::kPush && op != Op::kGetVariable) gaps.push_back(at);
  }
  return gaps;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Theatre::Instance();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const host::Setting settings[] = {{"SWF.a", "ab c"}, {"SWF.clip._x", "7"}, {"SWF.f(1,'x')", "y"}};
  Theatre::Instance().Show(AsText(ScriptStage({data, size}).Bytes()), settings);
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  Dice dice(seed);
  if (dice.OneIn(3)) return LLVMFuzzerMutate(data, size, maxSize);
  swf::Bytes code(data, data + size);
  const std::vector<size_t> gaps = FindGaps(code);
  const size_t first = dice.Below(gaps.size());
  if (dice.OneIn(4)) {
    code.erase(code.begin() + gaps[first],
               code.begin() + gaps[std::min(first + 1 + dice.Below(4), gaps.size() - 1)]);
  } else {
    const swf::Bytes statement = ScriptWriter(dice).Statement().Bytes();
    code.insert(code.begin() + gaps[first], statement.begin(), statement.end() - 1);
  }
  return Adopt(code, data, size, maxSize);
}

}  // namespace reelpane::fuzz
