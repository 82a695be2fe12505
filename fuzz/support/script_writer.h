#pragma once

#include "fuzz/support/dice.h"
#include "fuzz/support/vocabulary.h"
#include "support/actions.h"

namespace reelpane::fuzz {

/// Makes up well-formed statements that use the built-ins, and the names of ScriptStage, in senseless ways.
/// Changing bytes alone would seldom get a call with its arguments together.
class ScriptWriter {
 public:
  explicit ScriptWriter(Dice& dice) : dice_(dice) {}

  /// `depth` bounds the nesting.
  Actions Statement(int depth = 2);
  Actions Statements(size_t count, int depth = 2);

  /// Every name and text that it uses.
  static Words Vocabulary();

 private:
  Actions Control(int depth);
  Actions TimelineAction(int depth);
  Actions Expression(int depth);
  Actions MethodCall(int depth);
  Actions Literal();
  Actions Object(int depth);
  Actions::List Arguments(int depth);

  Dice& dice_;
};

}  // namespace reelpane::fuzz
