#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "player/script/code/action_code.h"
#include "player/script/code/constant_pools.h"

namespace reelpane {

inline constexpr uint32_t kRegisterCount = 4;

/// One step of a decoded list. A Push record becomes one instruction for each item, and the operands of
/// GotoFrame, GotoFrame2, GoToLabel, SetTarget, GetURL, GetURL2 and WaitForFrame are pushed by instructions
/// before them.
struct Instruction {
  /// What runs: the decoded code, or a combined one that does the work of the next few instructions too.
  ActionCode code;
  ActionCode plain;   ///< The decoded code, which runs when the combined one cannot.
  uint8_t span = 1;   ///< How many instructions a combined code stands for, itself included.
  uint8_t units = 1;  ///< What the budget is charged for them, as if each had run on its own.
  uint32_t position;  ///< Where the record's operands begin in the list, which tells when a With block ends.
  /// The instruction that a branch goes to, the position at which a With block ends, a register, the index of
  /// a constant, or the key of a pool.
  uint32_t operand;
  /// What Push pushes, the array of a pool's strings, or a function that holds the body to be defined.
  ScriptValue literal;
};

/// Lets the instruction at `at` stand for the few that follow it, where they make a common sequence such as
/// a push and a look-up. Those stay where they are, for a branch that leads there and for the hard cases.
/// Looks at plain codes only, so it may be repeated once a constant has been resolved.
void Combine(std::span<Instruction> list, size_t at);

/// How many instructions a combined code stands for, itself included; 1 for a plain one.
constexpr uint8_t SpanOf(ActionCode code) {
  using enum ActionCode;
  switch (code) {
    case kGetNamedVariable:
    case kGetNamedMember:
    case kAddInteger:
    case kSubtractInteger:
    case kMultiplyInteger:
    case kBitAndInteger:
    case kLessInteger:
    case kGreaterInteger:
    case kEqualsInteger:
    case kBranchUnless:
    case kAddSetMember:
    case kAddSetVariable:
      return 2;
    case kPushThenVariable:
    case kPushVariableThen:
    case kBranchUnlessLess:
      return 3;
    case kGetVariableMember:
    case kBranchUnlessLessThan:
    case kSetVariableToVariable:
      return 4;
    case kGetVariableElement:
    case kIncrementVariable:
    case kDecrementVariable:
      return 5;
    case kBranchUnlessVariableLessThan:
    case kIncrementVariableAndJump:
    case kDecrementVariableAndJump:
    case kSetVariableToMember:
    case kAddMemberSetMember:
      return 6;
    case kBranchUnlessVariableLessVariable:
    case kSetVariableToElement:
    case kPushVariableThenMember:
      return 7;
    case kBranchUnlessVariableLessMember:
      return 9;
    default:
      return 1;
  }
}
inline constexpr size_t kLongestCombination = SpanOf(ActionCode::kBranchUnlessVariableLessMember);

/// The last of the instructions that the combined code `kCombined` at `combined` stands for: the branch, jump
/// or store that ends the sequence, whose operand the combined code uses.
template <ActionCode kCombined>
Instruction& LastOf(Instruction* combined) {
  static_assert(SpanOf(kCombined) > 1);
  return combined[SpanOf(kCombined) - 1];
}

/// A list of actions or the body of a function, decoded once. It needs nothing more of the movie's bytes.
class DecodedActions final : public RefCounted {
 public:
  /// `offset` is where `code` lies in its movie. What cannot be decoded within the limits runs as cut short.
  static CountedPtr<DecodedActions> Decode(std::span<const uint8_t> code, uint32_t offset,
                                           ConstantPools& pools);
  ~DecodedActions() override;

  /// Every path through them ends with kEnd, kCutShort or kReturn.
  std::span<Instruction> Instructions() { return instructions_; }
  ConstantPools& Pools() const { return *pools_; }

  // Of a function.
  const ScriptString& Name() const { return name_; }
  std::span<const ScriptString> Parameters() const { return parameters_; }

 private:
  class Decoder;

  explicit DecodedActions(ConstantPools& pools);

  std::vector<Instruction> instructions_;
  CountedPtr<ConstantPools> pools_;
  ScriptString name_;
  std::vector<ScriptString> parameters_;
};

}  // namespace reelpane
