#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace reelpane {

// clang-format off
/// The action codes of the file format, written out apart from the player's so that tests check those.
enum class Op : uint8_t {
  kNextFrame = 0x04, kPrevFrame, kPlay, kStop,
  kAdd = 0x0A, kSubtract, kMultiply, kDivide, kEquals, kLess, kAnd, kOr, kNot, kStringEquals, kStringLength,
  kStringExtract,
  kPop = 0x17, kToInteger,
  kGetVariable = 0x1C, kSetVariable,
  kSetTarget2 = 0x20, kStringAdd, kGetProperty, kSetProperty, kCloneSprite, kRemoveSprite, kTrace, kStartDrag,
  kEndDrag, kStringLess,
  kRandomNumber = 0x30,
  kCharToAscii = 0x32, kAsciiToChar, kGetTime,
  kDelete = 0x3A, kDelete2, kDefineLocal, kCallFunction, kReturn, kModulo, kNewObject, kDefineLocal2, kInitArray,
  kInitObject, kTypeOf, kTargetPath, kEnumerate, kAdd2, kLess2, kEquals2, kToNumber, kToString, kPushDuplicate,
  kStackSwap, kGetMember, kSetMember, kIncrement, kDecrement, kCallMethod, kNewMethod, kInstanceOf, kEnumerate2,
  kBitAnd = 0x60, kBitOr, kBitXor, kBitLShift, kBitRShift, kBitURShift, kStrictEquals, kGreater, kStringGreater,
  kGotoFrame = 0x81, kGetUrl = 0x83, kStoreRegister = 0x87, kConstantPool, kWaitForFrame = 0x8A, kSetTarget,
  kGoToLabel, kWaitForFrame2, kWith = 0x94, kPush = 0x96, kJump = 0x99, kGetUrl2, kDefineFunction, kIf = 0x9D,
  kCall, kGotoFrame2,
};
// clang-format on

/// Assembles a list of actions:
///
///     Actions().Set("n", 3).Trace(Apply(Op::kAdd2, Var("n"), 1)).Stop()
///
/// A list that leaves one value on the stack serves as an expression, and a literal converts to such a list.
class Actions {
 public:
  using List = std::vector<Actions>;

  Actions() = default;
  Actions(bool value);
  Actions(int value);
  Actions(double value);
  Actions(const std::string& text) : pieces_{Text{text}} {}
  Actions(const char* text) : Actions(std::string(text)) {}

  /// The byte code, with its terminating zero.
  std::vector<uint8_t> Bytes() const;

  /// Makes Bytes begin with a constant pool, through which every string is then pushed.
  Actions& UsePool();

  // Records.
  Actions& Raw(const std::vector<uint8_t>& bytes);
  /// An action of 0x80 or above gets a length, and `operands`.
  Actions& Do(Op op, const std::vector<uint8_t>& operands = {});
  Actions& Then(const Actions& more);
  Actions& Push(const Actions& expression) { return Then(expression); }
  Actions& Pop() { return Do(Op::kPop); }
  Actions& ConstantPool(const std::vector<std::string>& constants);
  Actions& PushConstant(uint16_t index);
  Actions& PushRegister(uint8_t number) { return Do(Op::kPush, {4, number}); }
  Actions& StoreRegister(uint8_t number) { return Do(Op::kStoreRegister, {number}); }

  // Control. Labels are local to a function or a With block.
  Actions& Label(const std::string& name);
  Actions& Jump(const std::string& label);
  /// Pops the condition.
  Actions& JumpIf(const std::string& label);
  Actions& If(const Actions& condition, const Actions& then, const Actions& otherwise);
  Actions& If(const Actions& condition, const Actions& then) { return If(condition, then, Actions()); }
  Actions& While(const Actions& condition, const Actions& body);
  /// for (var counter = 0; counter < count; counter++) body
  Actions& For(const std::string& counter, const Actions& count, const Actions& body);
  Actions& With(const Actions& object, const Actions& body);
  /// Without a name, the function is left on the stack.
  Actions& Function(const std::string& name, const std::vector<std::string>& parameters, const Actions& body);
  Actions& Return(const Actions& value) { return Then(value).Do(Op::kReturn); }

  // Statements.
  Actions& Trace(const Actions& value) { return Then(value).Do(Op::kTrace); }
  Actions& Set(const std::string& name, const Actions& value) {
    return Then(name).Then(value).Do(Op::kSetVariable);
  }
  Actions& Local(const std::string& name, const Actions& value) {
    return Then(name).Then(value).Do(Op::kDefineLocal);
  }
  Actions& SetMember(const Actions& object, const Actions& name, const Actions& value);
  /// Drops the value of `expression`.
  Actions& Run(const Actions& expression) { return Then(expression).Pop(); }

  // Timelines and the host. Frames count from 0.
  Actions& Play() { return Do(Op::kPlay); }
  Actions& Stop() { return Do(Op::kStop); }
  Actions& GotoFrame(uint16_t frame);
  Actions& GoToLabel(const std::string& label);
  Actions& SetTarget(const std::string& path);
  Actions& GetUrl(const std::string& url, const std::string& target = "");
  /// `flags` as the record carries them: 0x40 the target is a clip, 0x80 variables load into it.
  Actions& GetUrl2(const Actions& url, const Actions& target = "", uint8_t flags = 0);

 private:
  struct Text {
    std::string text;
  };
  struct Mark {
    std::string label;
  };
  struct Branch {
    Op op;
    std::string label;
  };
  /// A record whose operands end with the size of the body that follows it.
  struct Block {
    Op op;
    std::vector<uint8_t> operands;
    List body;
  };
  using Piece = std::variant<std::vector<uint8_t>, Text, Mark, Branch, Block>;

  /// Strings are added to `pool`, or pushed in full when it is null.
  std::vector<uint8_t> Assemble(std::vector<std::string>* pool) const;

  std::vector<Piece> pieces_;
  bool usesPool_ = false;
};

// Expressions.
Actions NullValue();
Actions UndefinedValue();
Actions Var(const std::string& name);
Actions Apply(Op op, const Actions& a);
Actions Apply(Op op, const Actions& a, const Actions& b);
Actions MemberOf(const Actions& object, const Actions& name);
Actions CallOf(const std::string& function, const Actions::List& arguments = {});
Actions MethodOf(const Actions& object, const std::string& method, const Actions::List& arguments = {});
Actions New(const std::string& className, const Actions::List& arguments = {});
Actions ArrayOf(const Actions::List& elements);
Actions ObjectOf(const std::vector<std::pair<std::string, Actions>>& members);

}  // namespace reelpane
