#include "player/script/actions/interpreter.h"

#include <array>

#include "foundation/limit_report.h"
#include "player/doc/doc.h"
#include "player/script/actions/calls.h"
#include "player/script/actions/handlers.h"
#include "player/script/actions/members.h"
#include "player/script/actions/operators.h"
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

  void RunHandler(ActionCode code);
  void PushConstant(Instruction& instruction);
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

RunResult Interpreter::Run() {
  using enum ActionCode;

  Instruction* const first = actions_.Instructions().data();
  for (Instruction* next = first;;) {
    Instruction& instruction = *next++;
    if (!WorkBudget::Spend(1)) return Halt();
    while (instruction.position > withEnd_) LeaveWith();

    switch (instruction.code) {
      case kEnd:
        return {ScriptValue::Boolean(true), true};
      case kCutShort:
        return {ScriptValue::Boolean(false), false};
      case kReturn:
        return {stack_.Pop(), true};
      case kJump:
        next = first + instruction.operand;
        break;
      case kIf:
        if (stack_.Pop().ToBoolean()) next = first + instruction.operand;
        break;
      case kWaitForFrame:
        if (!IsFrameLoaded(stack_.Pop().ToInteger())) next = first + instruction.operand;
        break;
      case kWaitForFrame2:
        if (!IsFrameLoaded(FrameOperand(scope_, stack_.Pop()))) next = first + instruction.operand;
        break;
      case kPush:
        stack_.Push(instruction.literal);
        break;
      case kPushConstant:
        PushConstant(instruction);
        break;
      case kPushRegister:
        stack_.Push(scope_.Register(instruction.operand).Read());
        break;
      case kStoreRegister:
        if (!stack_.IsEmpty()) scope_.Register(instruction.operand) = stack_.Peek();
        break;
      case kPop:
        stack_.Pop();
        break;
      case kConstantPool:
        DefinePool(instruction);
        break;
      case kDefineFunction:
        DefineFunction(instruction.literal);
        break;
      case kWith:
        EnterWith(instruction);
        break;
      default:
        RunHandler(instruction.code);
    }
  }
}

void Interpreter::RunHandler(ActionCode code) {
  const ActionHandler* handler = FindHandler(code);
  if (!handler) return;
  if (stack_.Count() < handler->requiredValues) return stack_.Drop(stack_.Count());
  handler->run(scope_);
}

// A push keeps the constant that it found the first time, whichever pool is in force later.
void Interpreter::PushConstant(Instruction& instruction) {
  if (const ScriptValue* constant = actions_.Pools().Find(instruction.operand)) {
    instruction.literal = *constant;
    instruction.code = ActionCode::kPush;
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
