/*
 * Turns the bytes of a script into a list of instructions and marks the sequences in it that can
 * run as one. The decoder reads on from position 0, setting branches aside; each is then pointed
 * at the instruction for its target, which is decoded first if it has not been reached yet. Once
 * the list is complete, Combine chooses a code for every instruction. Function bodies go through a
 * decoder of their own into a separate list with the same constant pools. If budget or memory runs
 * out, a single kCutShort replaces the list.
 */
#include "player/script/code/decoded_actions.h"

#include <algorithm>

#include "foundation/limit_report.h"
#include "player/swf/swf_stream.h"

namespace reelpane {
namespace {

// The values are the type bytes of push items in the file, so the order must stay: kString is 0
// and kConstant16 is 9.
enum class PushType : uint8_t {
  kString,
  kFloat,
  kNull,
  kUndefined,
  kRegister,
  kBoolean,
  kDouble,
  kInteger,
  kConstant8,
  kConstant16,
};

// Marks a position where no decoded record begins. It lies outside any index the list could reach.
constexpr uint32_t kNotDecoded = UINT32_MAX;

bool HasOperands(ActionCode code) { return code >= ActionCode::kFirstWithOperands; }

}  // namespace

namespace {

struct Combination {
  /// `units` is what the budget is charged for the span of `code`.
  constexpr Combination(ActionCode code, uint8_t units) : code(code), span(SpanOf(code)), units(units) {}
  ActionCode code;
  uint8_t span;
  uint8_t units;
};

/// The longest combination that begins at `at`. A push of a name and the look-up after it are charged as one
/// action, as the plain codes are when the look-up is easy. A push joins the next instruction only when that
/// begins nothing longer, which `outer` looks at.
Combination Choose(std::span<const Instruction> list, size_t at, bool outer = true) {
  using enum ActionCode;
  // Looks at the plain code, which Combine leaves alone, so a choice does not depend on which
  // neighbours were combined before. Past the end of the list nothing matches.
  const auto is = [&](size_t k, ActionCode code) {
    return at + k < list.size() && list[at + k].plain == code;
  };
  // Has no bounds check, so it may be used only after a test with is has passed for the same
  // place.
  const auto literal = [&](size_t k) -> const ScriptValue& { return list[at + k].literal; };
  const auto text = [&](size_t k) {
    return is(k, kPush) && literal(k).IsString() ? literal(k).ToString() : "";
  };
  const auto integer = [&](size_t k) { return is(k, kPush) && literal(k).IsInteger(); };
  // A plain name pushed for the look-up after it. Only then is the name's key looked for, as that look-up
  // would, so that no other text is charged for.
  const auto name = [&](size_t k, ActionCode lookUp) {
    return is(k, kPush) && is(k + 1, lookUp) && literal(k).PlainNameKey();
  };
  const auto variable = [&](size_t k) { return name(k, kGetVariable); };
  const auto member = [&](size_t k) { return variable(k) && name(k + 2, kGetMember); };
  const auto element = [&](size_t k) { return variable(k) && variable(k + 2) && is(k + 4, kGetMember); };
  const auto sets = [&](size_t k) { return is(k, kSetVariable) || is(k, kDefineLocal); };
  // The name of a variable to be set. A property of a clip wins over its variable of that name, which the
  // plain codes sort out.
  const ScriptString target = text(0);
  // Leaves out names such as _x, which may be clip properties, and names that contain a path. An
  // instruction that is not a push of a string gave an empty target, which fails here too.
  const bool settable = !target.IsEmpty() && target.Text().front() != '_' &&
                        std::ranges::none_of(target.Text(), IsPathSeparator);

  // A variable compared with a number, a variable or a member, and the branch.
  const auto branchesAfter = [&](size_t k) { return is(k, kLess2) && is(k + 1, kNot) && is(k + 2, kIf); };
  // Where sequences share a beginning, the longer must be tested first, or the shorter would hide
  // it. A test such as i < 10 spans six instructions but costs five units: the push of i with its
  // look-up, the push of 10, Less2, Not and If.
  if (variable(0) && integer(2) && branchesAfter(3)) return {kBranchUnlessVariableLessThan, 5};
  if (variable(0) && variable(2) && branchesAfter(4)) return {kBranchUnlessVariableLessVariable, 5};
  if (variable(0) && member(2) && branchesAfter(6)) {
    return {kBranchUnlessVariableLessMember, 6};
  }
  if (member(0) && is(4, kAdd2) && is(5, kSetMember)) return {kAddMemberSetMember, 4};
  if (member(0)) return {kGetVariableMember, 2};
  if (element(0)) return {kGetVariableElement, 3};
  // Matches x, x, GetVariable, Increment, SetVariable, with both names the same. The jump that
  // usually closes a loop body is taken in as well and adds one unit.
  if (settable && target.Text() == text(1).Text() && variable(1) && is(4, kSetVariable)) {
    const bool jumps = is(5, kJump);
    if (is(3, kIncrement))
      return jumps ? Combination{kIncrementVariableAndJump, 5} : Combination{kIncrementVariable, 4};
    if (is(3, kDecrement))
      return jumps ? Combination{kDecrementVariableAndJump, 5} : Combination{kDecrementVariable, 4};
  }
  if (settable && member(1) && sets(5)) return {kSetVariableToMember, 4};
  if (settable && element(1) && sets(6)) return {kSetVariableToElement, 5};
  if (settable && variable(1) && sets(3)) return {kSetVariableToVariable, 3};
  if (variable(0)) {
    if (is(2, kPush) && member(3)) return {kPushVariableThenMember, 4};
    // Leaves the push to the next instruction when it begins something longer there. With x,
    // GetVariable, 1, Add2, only the look-up is taken here, and the push of 1 goes to kAddInteger.
    // Passing false for outer keeps the nested call from looking ahead again.
    if (outer && is(2, kPush) && Choose(list, at + 2, false).span == 1) return {kPushVariableThen, 2};
    return {kGetNamedVariable, 1};
  }
  if (name(0, kGetMember)) return {kGetNamedMember, 1};
  if (integer(0)) {
    if (branchesAfter(1)) return {kBranchUnlessLessThan, 4};
    static constexpr std::pair<ActionCode, ActionCode> kOperators[] = {
        {kAdd2, kAddInteger},      {kSubtract, kSubtractInteger}, {kMultiply, kMultiplyInteger},
        {kBitAnd, kBitAndInteger}, {kLess2, kLessInteger},        {kGreater, kGreaterInteger},
        {kEquals2, kEqualsInteger}};
    for (const auto& [plain, combined] : kOperators) {
      if (is(1, plain)) return {combined, 2};
    }
  }
  if (branchesAfter(0)) return {kBranchUnlessLess, 3};
  if (is(0, kAdd2) && is(1, kSetMember)) return {kAddSetMember, 2};
  if (is(0, kAdd2) && is(1, kSetVariable)) return {kAddSetVariable, 2};
  if (is(0, kNot) && is(1, kIf)) return {kBranchUnless, 2};
  // A span of 2 means that the next instruction begins a mere variable look-up. If it begins more,
  // such as a variable and its member, this push stays on its own.
  if (outer && is(0, kPush) && variable(1) && Choose(list, at + 1, false).span == 2) {
    return {kPushThenVariable, 2};
  }
  return {list[at].plain, 1};
}

}  // namespace

// Only the code, span and units are replaced. The instructions inside a span keep their places and
// get choices of their own, so a branch into the middle of a combination still finds something to
// run.
void Combine(std::span<Instruction> list, size_t at) {
  const Combination combination = Choose(list, at);
  list[at].code = combination.code;
  list[at].span = combination.span;
  list[at].units = combination.units;
}

/// Follows every way through the bytes, since a branch may lead into the middle of a record.
class DecodedActions::Decoder {
 public:
  Decoder(DecodedActions& list, std::span<const uint8_t> code, uint32_t offset, int nesting)
      : list_(list), code_(code), offset_(offset), nesting_(nesting) {
    reader_.Attach(code);
  }

  void Run() {
    const size_t scratchBytes = code_.size() * sizeof(uint32_t);
    // The reservation covers instructionAt_, with four bytes for each byte of code. It is not
    // attempted when the budget fails, and it is returned only in the block below, which a failure
    // here skips.
    failed_ = !WorkBudget::Spend(std::ssize(code_)) || !ScriptMemory::Reserve(scratchBytes);
    if (!failed_) {
      instructionAt_.assign(code_.size(), kNotDecoded);
      DecodeFrom(0);
      while (!branches_.empty() && !failed_) ResolveBranch();
      ScriptMemory::Return(scratchBytes);
      // Waits for the whole list, since a choice depends on the instructions that follow.
      for (size_t at = 0; at < list_.instructions_.size(); ++at) Combine(list_.instructions_, at);
    }
    if (failed_) {
      // Returns the old capacity before the assignment and adds whatever capacity results, so that
      // the tally matches what the destructor will return.
      ScriptMemory::Return(list_.instructions_.capacity() * sizeof(Instruction));
      list_.instructions_ = {{.code = ActionCode::kCutShort, .plain = ActionCode::kCutShort}};
      ScriptMemory::Add(list_.instructions_.capacity() * sizeof(Instruction));
    }
  }

 private:
  // Pairs an instruction's index with a byte position. The target is signed and wide because a
  // jump can point before the start of the code.
  struct Branch {
    uint32_t instruction;
    int64_t target;
  };

  uint32_t NextInstruction() const { return static_cast<uint32_t>(list_.instructions_.size()); }
  bool IsDecoded(int64_t position) const {
    return position >= 0 && position < std::ssize(code_) && instructionAt_[position] != kNotDecoded;
  }

  void Emit(ActionCode code, uint32_t operand = 0, ScriptValue literal = {}) {
    // Room is accounted for before push_back needs it. A failure is permanent: later calls add
    // nothing, and the decoding loops stop.
    failed_ = failed_ || !WorkBudget::Spend(kWorkPerAllocation) ||
              !ScriptMemory::Grow(list_.instructions_, list_.instructions_.size() + 1);
    if (failed_) return;
    std::vector<Instruction>& instructions = list_.instructions_;
    // The position is that of the record's operands, so all instructions made from one push record
    // share it.
    instructions.push_back(
        {.code = code, .plain = code, .position = start_, .operand = operand, .literal = std::move(literal)});
  }
  void EmitPush(ScriptValue literal) { Emit(ActionCode::kPush, 0, std::move(literal)); }
  void EmitBranch(ActionCode code, int64_t target) {
    // Must come before Emit, while the next index is still the one this instruction will get.
    // Should Emit fail, Run stops before the entry is resolved.
    branches_.push_back({NextInstruction(), target});
    Emit(code);
  }

  void ResolveBranch() {
    const Branch branch = branches_.back();
    branches_.pop_back();
    // An unknown target will be decoded at the end of the list, so its index is the present size.
    // The operand is therefore set before DecodeFrom makes the list grow.
    const bool known = IsDecoded(branch.target);
    list_.instructions_[branch.instruction].operand =
        known ? instructionAt_[branch.target] : NextInstruction();
    if (!known) DecodeFrom(branch.target);
  }

  void DecodeFrom(int64_t position) {
    if (position < 0) return Emit(ActionCode::kCutShort);
    for (; position < std::ssize(code_) && !failed_; position = reader_.Position()) {
      // Running into a record that is already decoded ends this stretch with a jump to it, instead
      // of decoding the rest twice. The operand is an instruction index already, so this jump is
      // not put among the branches.
      if (IsDecoded(position)) return Emit(ActionCode::kJump, instructionAt_[position]);
      // Noted before the record is decoded, so that a branch back to it, as in a loop, finds it.
      instructionAt_[position] = NextInstruction();
      reader_.Seek(static_cast<uint32_t>(position));
      const ActionCode code = ReadHeader();
      if (code == ActionCode::kEnd) return Emit(code);
      // A record whose stated length passes the end of the code is not decoded in part.
      if (end_ > code_.size()) return Emit(ActionCode::kCutShort);
      DecodeRecord(code);
      // A record whose operands were read goes on from where they ended, whatever its length says.
      if (reader_.Position() == start_) reader_.Seek(end_);
    }
    Emit(ActionCode::kEnd);
  }

  ActionCode ReadHeader() {
    const size_t position = reader_.Position();
    const auto code = static_cast<ActionCode>(reader_.ReadU8());
    // The code takes one byte and the length two. A record at 10 with a length of 5 has its
    // operands from 13 to 18; without operands both ends are 11.
    start_ = static_cast<uint32_t>(position + (HasOperands(code) ? 3 : 1));
    end_ = size_t{start_} + (HasOperands(code) ? reader_.ReadU16() : 0);
    return code;
  }

  void DecodeRecord(ActionCode code) {
    switch (code) {
      case ActionCode::kPush:
        if (start_ == end_) Emit(ActionCode::kNothing);
        while (reader_.Position() < end_ && !failed_) DecodePushItem();
        return;
      case ActionCode::kStoreRegister:
        // The remainder keeps any byte from the file within the registers.
        return Emit(code, reader_.ReadU8() % kRegisterCount);
      case ActionCode::kConstantPool:
        return DecodeConstantPool();
      case ActionCode::kDefineFunction:
        return DecodeFunction();
      case ActionCode::kJump:
      case ActionCode::kIf:
        // The distance counts from the end of the record: with an end of 15, -15 leads to position
        // 0, and anything lower to a negative target that DecodeFrom cuts short.
        return EmitBranch(code, static_cast<int64_t>(end_) + reader_.ReadS16());
      case ActionCode::kWith: {
        // Read on its own line first, because the block is measured from the position after these
        // two bytes. The operand is a byte position, not an instruction index.
        const uint32_t size = reader_.ReadU16();
        return Emit(code, static_cast<uint32_t>(reader_.Position() + size));
      }
      case ActionCode::kWaitForFrame:
        // The frame becomes a push, as kWaitForFrame2 finds it on the stack already. The count of
        // records to skip follows it in the record.
        EmitPush(ScriptValue::Integer(reader_.ReadU16()));
        [[fallthrough]];
      case ActionCode::kWaitForFrame2:
        return EmitBranch(code, PositionAfter(reader_.ReadU8()));
      case ActionCode::kGotoFrame:
        EmitPush(ScriptValue::Integer(reader_.ReadU16()));
        return Emit(code);
      case ActionCode::kGotoFrame2:
        return DecodeGotoFrame2();
      case ActionCode::kGetUrl2:  // The URL and the target are on the stack already; the flags go above them.
        EmitPush(ScriptValue::Integer(end_ > start_ ? reader_.ReadU8() : 0));
        return Emit(code);
      // Pushes the URL here and the target through the case below, so the target ends up on top.
      case ActionCode::kGetUrl:
        EmitPush(ScriptValue::String(ReadString()));
        [[fallthrough]];
      case ActionCode::kSetTarget:
      case ActionCode::kGoToLabel:
        EmitPush(ScriptValue::String(ReadString()));
        return Emit(code);
      default:
        // Codes above kNothing belong to the decoder, so a file byte such as 0xA5 must not pass
        // for one of them and becomes kNothing.
        return Emit(std::min(code, ActionCode::kNothing));
    }
  }

  ScriptString ReadString() {
    const std::string_view text = reader_.ReadString();
    ChargeScan(text.size());
    return text;
  }

  void DecodePushItem() {
    switch (static_cast<PushType>(reader_.ReadU8())) {
      case PushType::kString:
        return EmitPush(ScriptValue::String(ReadString()));
      case PushType::kFloat:  // Only ever a property number, which its upper half identifies.
        return EmitPush(ScriptValue::Integer(static_cast<int32_t>(reader_.ReadU32() >> 16)));
      case PushType::kNull:
        return EmitPush(ScriptValue::Null());
      case PushType::kRegister:
        return Emit(ActionCode::kPushRegister, reader_.ReadU8() % kRegisterCount);
      case PushType::kBoolean:
        return EmitPush(ScriptValue::Boolean(reader_.ReadU8()));
      case PushType::kDouble:
        return EmitPush(ScriptValue::Number(reader_.ReadDouble()));
      case PushType::kInteger:
        return EmitPush(ScriptValue::Integer(static_cast<int32_t>(reader_.ReadU32())));
      case PushType::kConstant8:
        // Only the index is kept, since which pool is in force is settled when the script runs.
        return Emit(ActionCode::kPushConstant, reader_.ReadU8());
      case PushType::kConstant16:
        return Emit(ActionCode::kPushConstant, reader_.ReadU16());
      case PushType::kUndefined:
      default:
        return EmitPush({});
    }
  }

  /// The frame is on the stack already; the bias that scenes after the first add to it, and whether the
  /// timeline plays on, follow it.
  void DecodeGotoFrame2() {
    constexpr uint8_t kPlayFlag = 0x01;
    constexpr uint8_t kSceneBiasFlag = 0x02;
    const uint8_t flags = reader_.ReadU8();
    // The two bytes are present only when the flag is set; reading them regardless would go past
    // this record's operands.
    const int32_t bias = (flags & kSceneBiasFlag) != 0 ? reader_.ReadU16() : 0;
    EmitPush(ScriptValue::Integer(bias));
    EmitPush(ScriptValue::Boolean((flags & kPlayFlag) != 0));
    Emit(ActionCode::kGotoFrame2);
  }

  void DecodeConstantPool() {
    ScriptValue constants = ScriptValue::NewObject(ValueKind::kArray);
    ScriptObject* array = constants.GetObject();
    reader_.ReadU16();  // The count: the strings that are really there decide.
    while (reader_.Position() < end_ && !failed_) {
      failed_ = !array || !array->AppendElement(ScriptValue::String(ReadString()));
    }
    // The key is the record's place counted from the outermost offset, so running the record again
    // selects the same pool, and records in nested functions get keys of their own.
    Emit(ActionCode::kConstantPool, offset_ + start_, std::move(constants));
  }

  void DecodeFunction() {
    // Shares the pools of the enclosing list, so constants in the body are looked up among the
    // same ones.
    const CountedPtr<DecodedActions> body = new DecodedActions(list_.Pools());
    body->name_ = ReadString();
    const size_t parameterCount = reader_.ReadU16();
    failed_ = failed_ || !ScriptMemory::Grow(body->parameters_, parameterCount);
    for (size_t i = 0; i < parameterCount && !failed_; ++i) body->parameters_.push_back(ReadString());
    ChargeSteps(parameterCount);

    const size_t statedSize = reader_.ReadU16();
    // The stated size may exceed what is left, so the body is cut to the bytes that exist.
    const size_t begin = std::min<size_t>(reader_.Position(), code_.size());
    const size_t size = std::min(statedSize, code_.size() - begin);
    // Moves past the body, so that this decoder goes on after the function and the body's records
    // are left to the nested one.
    reader_.Seek(begin + size);
    // Beyond the limit the body is given no bytes and decodes to a lone kEnd, which stops the
    // recursion while the function itself still exists.
    const bool tooDeep = nesting_ >= kMaxScriptNesting;
    if (tooDeep) ReportLimit("script function nesting");
    // Offsets add up: with an offset of 100 and a body at 20, the body's own offset is 120.
    Decoder(*body, code_.subspan(begin, tooDeep ? 0 : size), offset_ + static_cast<uint32_t>(begin),
            nesting_ + 1)
        .Run();

    ScriptValue function =
        ScriptValue::NewObject(ValueKind::kFunction, static_cast<int32_t>(offset_ + start_));
    // Only a function without an object fails this list. A body that failed has been cut short by
    // its own decoder.
    failed_ = failed_ || !function.GetObject();
    if (!failed_) function.GetObject()->SetCode(body.Get());
    Emit(ActionCode::kDefineFunction, 0, std::move(function));
  }

  /// Where the list goes on when the next `count` records are skipped.
  size_t PositionAfter(uint32_t count) const {
    ChargeSteps(count);
    size_t position = reader_.Position();
    for (; count > 0 && position < code_.size(); --count) {
      const auto code = static_cast<ActionCode>(code_[position]);
      // An end record is not skipped, and neither is one whose length bytes are missing; the
      // position stays on it.
      if (code == ActionCode::kEnd || (HasOperands(code) && position + 3 > code_.size())) break;
      // The length is stored low byte first: bytes 5 and 1 make 261, and with the header the step
      // is 264. The result may pass the end of the code, where DecodeFrom emits kEnd.
      position += HasOperands(code) ? 3 + code_[position + 1] + 256 * code_[position + 2] : 1;
    }
    return position;
  }

  DecodedActions& list_;
  const std::span<const uint8_t> code_;
  SwfStream reader_;
  const uint32_t offset_;
  const int nesting_;
  uint32_t start_ = 0;  ///< The operands of the record at hand.
  size_t end_ = 0;
  std::vector<uint32_t> instructionAt_;  ///< For each position at which a decoded record begins.
  std::vector<Branch> branches_;
  bool failed_ = false;
};

// Counts only the object itself. The vectors are counted as they grow, and the destructor returns
// both by capacity, not by size.
DecodedActions::DecodedActions(ConstantPools& pools) : pools_(&pools) {
  ScriptMemory::Add(sizeof(DecodedActions));
}

DecodedActions::~DecodedActions() {
  ScriptMemory::Return(sizeof(DecodedActions) + instructions_.capacity() * sizeof(Instruction) +
                       parameters_.capacity() * sizeof(ScriptString));
}

// A list is returned even on failure, which then shows only as its single kCutShort instruction.
CountedPtr<DecodedActions> DecodedActions::Decode(std::span<const uint8_t> code, uint32_t offset,
                                                  ConstantPools& pools) {
  const CountedPtr<DecodedActions> list = new DecodedActions(pools);
  Decoder(*list, code, offset, 0).Run();
  return list;
}

}  // namespace reelpane
