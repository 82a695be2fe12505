#include "player/script/actions/interpreter.h"

#include <array>
#include <functional>

#include "foundation/limit_report.h"
#include "player/doc/doc.h"
#include "player/script/actions/handlers.h"
#include "player/script/script_runtime.h"
#include "player/script/stage/clip_operations.h"

namespace reelpane {
namespace {

constexpr uint32_t kNoWithBlock = UINT32_MAX;

/// Counts the runs of all movies, since they share the thread's stack.
int callDepth = 0;

const ActionHandler* FindHandler(ActionCode code) {
  static const auto kHandlers = [] {
    std::array<const ActionHandler*, 256> handlers{};
    for (std::span<const ActionHandler> family :
         {ValueActions(), ObjectActions(), ClipActions(), HostActions()}) {
      for (const ActionHandler& handler : family) handlers[static_cast<uint8_t>(handler.code)] = &handler;
    }
    return handlers;
  }();
  return kHandlers[static_cast<uint8_t>(code)];
}

/// Counts the actions of a run where the loop can keep the count in a register, and settles with the
/// budget before anything else may spend from it or look at it. A run so stops at the same action as it
/// would if each action were charged on its own.
class ActionMeter {
 public:
  ActionMeter() : allowance_(WorkBudget::ActionsLeft()) {}
  ActionMeter(const ActionMeter&) = delete;
  ~ActionMeter() { Settle(); }

  /// Charges for one action; false once the budget is used up.
  bool Count() { return ++counted_ <= allowance_ || Settle(); }
  bool Settle() {
    const bool left = WorkBudget::Spend(std::exchange(counted_, 0));
    Resume();
    return left;
  }
  /// After work that may have spent from the budget itself, which Settle comes before.
  void Resume() { allowance_ = WorkBudget::ActionsLeft(); }

 private:
  int64_t allowance_;
  int64_t counted_ = 0;
};

/// One run of one list of actions.
class Interpreter {
 public:
  Interpreter(ScriptActivation& scope, DecodedActions& actions)
      : scope_(scope), stack_(scope.Stack()), frame_(stack_), actions_(actions) {}
  ~Interpreter() {
    while (!withBlocks_.empty()) LeaveWith();
  }

  RunResult Run();

 private:
  struct WithBlock {
    uint32_t start;
    uint32_t end;
    ScriptActivation::SavedScope outer;
  };

  template <typename Operator>
  bool OnIntegers(Operator apply);
  bool IncrementInteger();
  bool NegateBoolean();
  bool GetNearbyVariable(const ScriptValue& name);
  bool SetNearbyVariable();
  bool GetPlainMember(const ScriptValue& name);
  bool SetPlainMember();
  bool GetElement();
  /// Ends a fused push, which is a plain one unless its look-up was `done`. Answers how many to skip.
  int Finish(bool done, const Instruction& push) {
    if (!done) stack_.Push(push.literal);
    return done;
  }

  void RunHandler(ActionCode code);
  void StoreRegister(uint32_t number);
  void PushConstant(Instruction& instruction, const Instruction& next);
  void DefinePool(const Instruction& instruction);
  void DefineFunction(const ScriptValue& pattern);
  bool IsFrameLoaded(int32_t frame) const;
  void EnterWith(const Instruction& instruction);
  void LeaveWith();
  RunResult Halt();

  ScriptActivation& scope_;
  ScriptStack& stack_;
  const ScriptStack::Frame frame_;
  DecodedActions& actions_;
  std::vector<WithBlock> withBlocks_;
  uint32_t withEnd_ = kNoWithBlock;
};

// The shortcuts each answer false, having changed nothing, when the case is not the easy one.

template <typename Operator>
bool Interpreter::OnIntegers(Operator apply) {
  if (stack_.Count() < 2 || !stack_.Peek(0).IsInteger() || !stack_.Peek(1).IsInteger()) return false;
  const auto result = apply(stack_.Peek(1).ToInteger(), stack_.Peek(0).ToInteger());
  stack_.ReplacePlain(2, std::is_same_v<decltype(result), const bool> ? ScriptValue::Boolean(result)
                                                                      : ScriptValue::Integer(result));
  return true;
}

inline bool Interpreter::IncrementInteger() {
  if (stack_.IsEmpty() || !stack_.Peek().IsInteger()) return false;
  stack_.ReplacePlain(1, ScriptValue::Integer(WrapAdd(stack_.Peek().ToInteger(), 1)));
  return true;
}

inline bool Interpreter::NegateBoolean() {
  if (stack_.IsEmpty() || !stack_.Peek().Is(ValueKind::kBoolean)) return false;
  stack_.ReplacePlain(1, ScriptValue::Boolean(!stack_.Peek().ToBoolean()));
  return true;
}

inline bool Interpreter::GetNearbyVariable(const ScriptValue& name) {
  const ScriptValue* variable = scope_.FindNearby(name.PlainNameKey());
  if (variable) stack_.Push(variable->Read());
  return variable;
}

inline bool Interpreter::SetNearbyVariable() {
  if (stack_.Count() < 2) return false;
  const ScriptValue& name = stack_.Peek(1);
  ScriptValue* variable = scope_.FindNearby(name.PlainNameKey());
  // A property of a clip wins over its variable of that name.
  if (!variable || (!scope_.IsCall() && name.ToString().Text().front() == '_')) return false;
  variable->Swap(stack_.Peek());
  stack_.Drop(2);
  return true;
}

/// Null unless `object` is a plain one that has the member.
[[gnu::always_inline]] inline ScriptValue* FindPlainMember(const ScriptValue& object,
                                                           const ScriptValue& name) {
  ScriptObject* members = object.Is(ValueKind::kObject) ? object.GetObject() : nullptr;
  return members ? members->Properties().Find(name.PlainNameKey()) : nullptr;
}

inline bool Interpreter::GetPlainMember(const ScriptValue& name) {
  if (stack_.IsEmpty()) return false;
  ScriptValue& object = stack_.Peek();
  if (object.Is(ValueKind::kArray) && object.GetObject() &&
      name.PlainNameKey() == scope_.Runtime().names.length.GetKey()) {
    object = ScriptValue::Integer(static_cast<int32_t>(object.GetObject()->Elements().size()));
    return true;
  }
  const ScriptValue* member = FindPlainMember(object, name);
  if (member) object = member->Read();
  return member;
}

inline bool Interpreter::SetPlainMember() {
  ScriptValue* member = stack_.Count() < 3 ? nullptr : FindPlainMember(stack_.Peek(2), stack_.Peek(1));
  if (!member) return false;
  member->Swap(stack_.Peek());
  stack_.Drop(3);
  return true;
}

// list[i], for an index within the array.
inline bool Interpreter::GetElement() {
  if (stack_.Count() < 2 || !stack_.Peek().IsInteger() || !stack_.Peek(1).Is(ValueKind::kArray)) return false;
  ScriptObject* array = stack_.Peek(1).GetObject();
  const int32_t index = stack_.Peek().ToInteger();
  if (!array || index < 0 || static_cast<size_t>(index) >= array->Elements().size()) return false;
  stack_.Peek(1) = array->Elements()[index].Read();
  stack_.Drop(1);
  return true;
}

// Each instruction jumps to the next from its own place, which lets the processor predict the jumps of a loop
// far better than one shared jump would.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"

RunResult Interpreter::Run() {
  using enum ActionCode;
  // The codes that the loop runs itself. Every other one goes to its handler.
  static const std::pair<ActionCode, const void*> kCases[] = {
      {kEnd, &&end},
      {kCutShort, &&cutShort},
      {kReturn, &&doReturn},
      {kJump, &&jump},
      {kIf, &&branchIf},
      {kWaitForFrame, &&waitForFrame},
      {kWaitForFrame2, &&waitForFrame2},
      {kPush, &&push},
      {kPushConstant, &&pushConstant},
      {kPushRegister, &&pushRegister},
      {kStoreRegister, &&storeRegister},
      {kPop, &&pop},
      {kConstantPool, &&constantPool},
      {kDefineFunction, &&defineFunction},
      {kWith, &&with},
      {kGetNamedVariable, &&getNamedVariable},
      {kGetNamedMember, &&getNamedMember},
      {kSetVariable, &&setVariable},
      {kDefineLocal, &&setVariable},
      {kSetMember, &&setMember},
      {kGetMember, &&getMember},
      {kAdd2, &&add2},
      {kSubtract, &&subtract},
      {kMultiply, &&multiply},
      {kBitAnd, &&bitAnd},
      {kLess2, &&less2},
      {kGreater, &&greater},
      {kEquals2, &&equals2},
      {kIncrement, &&increment},
      {kNot, &&negate},
  };
  static const void* const kHandler = &&handler;
  static const auto kLabels = [] {
    std::array<const void*, 256> labels;
    labels.fill(kHandler);
    for (const auto& [code, label] : kCases) labels[static_cast<uint8_t>(code)] = label;
    return labels;
  }();

  Instruction* const first = actions_.Instructions().data();
  Instruction* next = first;
  Instruction* instruction = nullptr;
  ActionMeter meter;

// Runs work that may spend from the budget itself.
#define REELPANE_OUTSIDE(work) \
  do {                         \
    meter.Settle();            \
    work;                      \
    meter.Resume();            \
  } while (false)
#define REELPANE_NEXT_ACTION()                                                \
  do {                                                                        \
    instruction = next++;                                                     \
    if (!meter.Count()) [[unlikely]]                                          \
      return Halt();                                                          \
    if (instruction->position > withEnd_) [[unlikely]] {                      \
      REELPANE_OUTSIDE(while (instruction->position > withEnd_) LeaveWith()); \
    }                                                                         \
    goto* kLabels[static_cast<uint8_t>(instruction->code)];                   \
  } while (false)
#define REELPANE_UNLESS(shortcut)         \
  do {                                    \
    if (shortcut) REELPANE_NEXT_ACTION(); \
    goto handler;                         \
  } while (false)

  REELPANE_NEXT_ACTION();

end:
  return {ScriptValue::Boolean(true), true};
cutShort:
  return {ScriptValue::Boolean(false), false};
doReturn:
  return {stack_.Pop(), true};

jump:
  next = first + instruction->operand;
  REELPANE_NEXT_ACTION();
branchIf:
  if (stack_.Pop().ToBoolean()) next = first + instruction->operand;
  REELPANE_NEXT_ACTION();
waitForFrame:
  if (!IsFrameLoaded(stack_.Pop().ToInteger())) next = first + instruction->operand;
  REELPANE_NEXT_ACTION();
waitForFrame2:
  REELPANE_OUTSIDE(if (!IsFrameLoaded(FrameOperand(scope_, stack_.Pop()))) next =
                       first + instruction->operand);
  REELPANE_NEXT_ACTION();

push:
  stack_.Push(instruction->literal);
  REELPANE_NEXT_ACTION();
pushConstant:
  PushConstant(*instruction, *next);
  REELPANE_NEXT_ACTION();
pushRegister:
  stack_.Push(scope_.Register(instruction->operand).Read());
  REELPANE_NEXT_ACTION();
storeRegister:
  StoreRegister(instruction->operand);
  REELPANE_NEXT_ACTION();
pop:
  stack_.Pop();
  REELPANE_NEXT_ACTION();
constantPool:
  REELPANE_OUTSIDE(DefinePool(*instruction));
  REELPANE_NEXT_ACTION();
defineFunction:
  REELPANE_OUTSIDE(DefineFunction(instruction->literal));
  REELPANE_NEXT_ACTION();
with:
  REELPANE_OUTSIDE(EnterWith(*instruction));
  REELPANE_NEXT_ACTION();

getNamedVariable:
  next += Finish(next->position <= withEnd_ && GetNearbyVariable(instruction->literal), *instruction);
  REELPANE_NEXT_ACTION();
getNamedMember:
  next += Finish(GetPlainMember(instruction->literal), *instruction);
  REELPANE_NEXT_ACTION();
setVariable:
  REELPANE_UNLESS(SetNearbyVariable());
setMember:
  REELPANE_UNLESS(SetPlainMember());
getMember:
  REELPANE_UNLESS(GetElement());
add2:
  REELPANE_UNLESS(OnIntegers(WrapAdd));
subtract:
  REELPANE_UNLESS(OnIntegers(WrapSub));
multiply:
  REELPANE_UNLESS(OnIntegers(WrapMul));
bitAnd:
  REELPANE_UNLESS(OnIntegers(std::bit_and()));
less2:
  REELPANE_UNLESS(OnIntegers(std::less()));
greater:
  REELPANE_UNLESS(OnIntegers(std::greater()));
equals2:
  REELPANE_UNLESS(OnIntegers(std::equal_to()));
increment:
  REELPANE_UNLESS(IncrementInteger());
negate:
  REELPANE_UNLESS(NegateBoolean());

handler:
  REELPANE_OUTSIDE(RunHandler(instruction->code));
  REELPANE_NEXT_ACTION();

#undef REELPANE_UNLESS
#undef REELPANE_OUTSIDE
#undef REELPANE_NEXT_ACTION
}

#pragma GCC diagnostic pop

void Interpreter::StoreRegister(uint32_t number) {
  if (!stack_.IsEmpty()) scope_.Register(number) = stack_.Peek();
}

void Interpreter::RunHandler(ActionCode code) {
  const ActionHandler* handler = FindHandler(code);
  if (!handler) return;
  if (stack_.Count() < handler->requiredValues) return stack_.Drop(stack_.Count());
  handler->run(scope_);
}

// A push keeps the constant that it found the first time, whichever pool is in force later.
void Interpreter::PushConstant(Instruction& instruction, const Instruction& next) {
  if (const ScriptValue* constant = actions_.Pools().Find(instruction.operand)) {
    instruction.literal = *constant;
    instruction.code = ActionCode::kPush;
    FusePush(instruction, next);
  }
  stack_.Push(instruction.literal);
}

void Interpreter::DefinePool(const Instruction& instruction) {
  ScriptRuntime& runtime = scope_.Runtime();
  WorkBudget::Spend(kWorkPerCall);
  actions_.Pools().Define(instruction.operand, instruction.literal);
  DisplayInstance* clip = runtime.timeline.GetTargetClip();
  if (clip && runtime.pools == &actions_.Pools()) runtime.pools->RecordOn(clip->GetSelfValue());
}

void Interpreter::DefineFunction(const ScriptValue& pattern) {
  auto* body = static_cast<DecodedActions*>(pattern.GetObject()->GetCode());
  ScriptValue function = ScriptValue::NewObject(ValueKind::kFunction, pattern.ToInteger());
  if (function.GetObject()) function.GetObject()->SetCode(body);
  body->Pools().RecordOn(function);
  if (body->Name().IsEmpty()) {
    stack_.Push(std::move(function));
  } else {
    scope_.DefineVariable(body->Name(), std::move(function));
  }
}

bool Interpreter::IsFrameLoaded(int32_t frame) const {
  const Doc* root = scope_.Runtime().RootDoc();
  return !root || frame <= root->FrameCount();
}

void Interpreter::EnterWith(const Instruction& instruction) {
  const ScriptValue object = stack_.Pop();
  WorkBudget::Spend(kWorkPerClipOperation);
  // A loop may have jumped back out of a block.
  while (!withBlocks_.empty() && withBlocks_.back().start >= instruction.position) LeaveWith();
  if (withBlocks_.size() == kMaxScriptNesting) return ReportLimit("script With nesting");

  withEnd_ = instruction.operand;
  withBlocks_.push_back({instruction.position, withEnd_, scope_.SaveScope()});
  if (DisplayInstance* clip = object.GetInstance()) scope_.Attach(clip);
  scope_.SetThis(object);
}

void Interpreter::LeaveWith() {
  scope_.RestoreScope(std::move(withBlocks_.back().outer));
  withBlocks_.pop_back();
  withEnd_ = withBlocks_.empty() ? kNoWithBlock : withBlocks_.back().end;
}

RunResult Interpreter::Halt() {
  ReportLimit("script budget");
  scope_.Runtime().realm->halted = true;
  return {ScriptValue::Boolean(false), false};
}

}  // namespace

RunResult DoActions(ScriptActivation& scope, DecodedActions& actions) {
  const int depth = scope.IsCall() ? 1 : kCallDepthOfNestedRun;
  if (scope.Runtime().realm->halted) return {{}, false};
  if (callDepth + depth > kMaxCallDepth) {
    ReportLimit("script call depth");
    return {{}, false};
  }
  callDepth += depth;
  RunResult result = Interpreter(scope, actions).Run();
  callDepth -= depth;
  return result;
}

}  // namespace reelpane
