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
inline constexpr size_t kLongestCombination = 9;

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
