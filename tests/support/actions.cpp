/*
 * Builds action byte code for tests from a list of pieces. Builder calls append to the list, and
 * an expression is itself a list that Then splices into another. Records with fixed bytes are
 * encoded as they are added, while strings, labels, branches and nested bodies stay symbolic,
 * since their bytes depend on the pool or on code sizes. Bytes settles these through Assemble,
 * which recurses into bodies and fills in branch offsets last.
 */
#include "support/actions.h"

#include <algorithm>
#include <bit>

namespace reelpane {
namespace {

using ByteList = std::vector<uint8_t>;

// Lowest byte first. A negative int arrives sign-extended, so its low bytes are the two's
// complement: -2 in two bytes gives FE FF. `size` may be at most 8, as a 64-bit value cannot be
// shifted further.
ByteList Little(uint64_t value, int size) {
  ByteList bytes;
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> 8 * i));
  return bytes;
}

// The extra 1 takes in the zero that ends c_str(), so "ab" gives 61 62 00.
ByteList Terminated(const std::string& text) { return {text.c_str(), text.c_str() + text.size() + 1}; }

ByteList& operator+=(ByteList& bytes, const ByteList& more) {
  for (uint8_t byte : more) bytes.push_back(byte);
  return bytes;
}

ByteList operator+(ByteList bytes, const ByteList& more) { return std::move(bytes += more); }

ByteList Counted(const std::vector<std::string>& texts) {
  ByteList bytes = Little(texts.size(), 2);
  for (const std::string& text : texts) bytes += Terminated(text);
  return bytes;
}

// The length counts the operands alone: kPush with the operand 2 becomes 96 01 00 02. Below 0x80
// the record is the bare code and `operands` is dropped.
ByteList Record(Op op, const ByteList& operands) {
  const ByteList code{static_cast<uint8_t>(op)};
  return code[0] < 0x80 ? code : code + Little(operands.size(), 2) + operands;
}

// Index 255 gives 08 FF, and 256 needs the wide form, 09 00 01.
ByteList ConstantItem(size_t index) {
  return index < 256 ? ByteList{8} + Little(index, 1) : ByteList{9} + Little(index, 2);
}

ByteList StringItem(const std::string& text, std::vector<std::string>* pool) {
  if (!pool) return ByteList{0} + Terminated(text);
  // For a text not yet in the pool, the distance equals the pool's size, which is the place
  // push_back then gives it. A repeated text finds its earlier entry and adds nothing.
  const size_t index = std::find(pool->begin(), pool->end(), text) - pool->begin();
  if (index == pool->size()) pool->push_back(text);
  return ConstantItem(index);
}

std::string NewLabel() {
  // The count is shared by all lists, so an If nested in another, or spliced beside it, gets
  // different labels in the same map.
  static int count = 0;
  return std::to_string(++count) + "#";
}

/// The values from the last to the first, then their count.
Actions Reversed(const Actions::List& values) {
  // {1, 2} pushes 2, then 1, then the count 2, which leaves the first value directly below the
  // count.
  Actions actions;
  for (auto value = values.rbegin(); value != values.rend(); ++value) actions.Then(*value);
  // The cast selects the int constructor; a size_t would convert equally well to bool, int or
  // double.
  return actions.Then(static_cast<int>(values.size()));
}

}  // namespace

Actions::Actions(bool value) { Do(Op::kPush, {5, value}); }

Actions::Actions(int value) { Do(Op::kPush, ByteList{7} + Little(value, 4)); }

Actions::Actions(double value) {
  // The rotation swaps the 32-bit halves, so the high half is written first, each half being
  // little-endian: 1.0 gives 00 00 F0 3F 00 00 00 00.
  Do(Op::kPush, ByteList{6} + Little(std::rotl(std::bit_cast<uint64_t>(value), 32), 8));
}

ByteList Actions::Bytes() const {
  std::vector<std::string> pool;
  // Assembling comes first because it fills the pool that the next line writes in front. The
  // ending zero is added here and not in Assemble, which also produces nested bodies.
  const ByteList code = Assemble(usesPool_ ? &pool : nullptr) + ByteList{0};
  return usesPool_ ? Record(Op::kConstantPool, Counted(pool)) + code : code;
}

ByteList Actions::Assemble(std::vector<std::string>* pool) const {
  ByteList code;
  // Both tables belong to one call, and so to one body. That keeps labels local to it.
  std::map<std::string, size_t> marks;
  std::vector<std::pair<size_t, std::string>> branchEnds;
  for (const Piece& piece : pieces_) {
    if (const auto* bytes = std::get_if<ByteList>(&piece)) {
      code += *bytes;
    } else if (const auto* text = std::get_if<Text>(&piece)) {
      code += Record(Op::kPush, StringItem(text->text, pool));
    } else if (const auto* mark = std::get_if<Mark>(&piece)) {
      marks[mark->label] = code.size();
    } else if (const auto* branch = std::get_if<Branch>(&piece)) {
      // The two zeros hold the place of the offset, since a label further on has no position yet.
      code += Record(branch->op, {0, 0});
      branchEnds.emplace_back(code.size(), branch->label);
    } else {
      const Block& block = std::get<Block>(piece);
      const ByteList body = block.body.front().Assemble(pool);
      // The record's length covers the body size field but not the body itself, which follows the
      // record.
      code += Record(block.op, block.operands + Little(body.size(), 2)) + body;
    }
  }
  for (const auto& [end, label] : branchEnds) {
    // Offsets count from the end of the branch record. With a record ending at 5, a label at 6
    // gives 1, and a label at 0 wraps to the low bytes FB FF, which is -5. A label that this body
    // does not define makes at() throw.
    const ByteList offset = Little(marks.at(label) - end, 2);
    code[end - 2] = offset[0];
    code[end - 1] = offset[1];
  }
  return code;
}

Actions& Actions::UsePool() {
  // May be called before or after the strings are added, as they are encoded only in Bytes. Then
  // copies pieces and not this flag, so it has to be set on the list whose Bytes is called.
  usesPool_ = true;
  return *this;
}

Actions& Actions::Raw(const ByteList& bytes) {
  pieces_.emplace_back(bytes);
  return *this;
}

Actions& Actions::Do(Op op, const ByteList& operands) { return Raw(Record(op, operands)); }

Actions& Actions::Then(const Actions& more) {
  // `more` must be another list, because insert may not read from the vector it is growing.
  pieces_.insert(pieces_.end(), more.pieces_.begin(), more.pieces_.end());
  return *this;
}

Actions& Actions::ConstantPool(const std::vector<std::string>& constants) {
  return Do(Op::kConstantPool, Counted(constants));
}

Actions& Actions::PushConstant(uint16_t index) { return Do(Op::kPush, ConstantItem(index)); }

Actions& Actions::Label(const std::string& name) {
  pieces_.emplace_back(Mark{name});
  return *this;
}

Actions& Actions::Jump(const std::string& label) {
  pieces_.emplace_back(Branch{Op::kJump, label});
  return *this;
}

Actions& Actions::JumpIf(const std::string& label) {
  pieces_.emplace_back(Branch{Op::kIf, label});
  return *this;
}

Actions& Actions::If(const Actions& condition, const Actions& then, const Actions& otherwise) {
  const std::string skip = NewLabel(), end = NewLabel();
  // The inverted condition jumps over `then`. The jump to `end` is needed only to pass over a
  // non-empty `otherwise`; without it both labels mark the same spot and add no bytes.
  Then(condition).Do(Op::kNot).JumpIf(skip).Then(then);
  if (!otherwise.pieces_.empty()) Jump(end);
  return Label(skip).Then(otherwise).Label(end);
}

Actions& Actions::While(const Actions& condition, const Actions& body) {
  const std::string top = NewLabel();
  // The jump back sits at the end of the guarded part, so the condition runs again before each
  // pass and a false one leaves the loop.
  return Label(top).If(condition, Actions(body).Jump(top));
}

Actions& Actions::For(const std::string& counter, const Actions& count, const Actions& body) {
  // `count` is evaluated again before each pass, so a body that changes it changes the number of
  // passes.
  return Local(counter, 0)
      .While(Apply(Op::kLess2, Var(counter), count),
             Actions(body).Set(counter, Apply(Op::kIncrement, Var(counter))));
}

Actions& Actions::With(const Actions& object, const Actions& body) {
  Then(object).pieces_.emplace_back(Block{Op::kWith, {}, {body}});
  return *this;
}

Actions& Actions::Function(const std::string& name, const std::vector<std::string>& parameters,
                           const Actions& body) {
  // Assemble appends the body size to these operands. For "f" with the parameter "x" they take 6
  // bytes, and the record's length is 8.
  pieces_.emplace_back(Block{Op::kDefineFunction, Terminated(name) + Counted(parameters), {body}});
  return *this;
}

Actions& Actions::SetMember(const Actions& object, const Actions& name, const Actions& value) {
  return Then(object).Then(name).Then(value).Do(Op::kSetMember);
}

Actions& Actions::GotoFrame(uint16_t frame) { return Do(Op::kGotoFrame, Little(frame, 2)); }

// The text is an operand of the record, so it stays inline even with UsePool, and it has no link
// to the names given to Label.
Actions& Actions::GoToLabel(const std::string& label) { return Do(Op::kGoToLabel, Terminated(label)); }

Actions& Actions::SetTarget(const std::string& path) { return Do(Op::kSetTarget, Terminated(path)); }

Actions& Actions::GetUrl(const std::string& url, const std::string& target) {
  return Do(Op::kGetUrl, Terminated(url) + Terminated(target));
}

Actions& Actions::GetUrl2(const Actions& url, const Actions& target, uint8_t flags) {
  return Then(url).Then(target).Do(Op::kGetUrl2, {flags});
}

Actions NullValue() { return Actions().Do(Op::kPush, {2}); }

Actions UndefinedValue() { return Actions().Do(Op::kPush, {3}); }

Actions Var(const std::string& name) { return Apply(Op::kGetVariable, name); }

Actions Apply(Op op, const Actions& a) { return Actions(a).Do(op); }

Actions Apply(Op op, const Actions& a, const Actions& b) { return Actions(a).Then(b).Do(op); }

Actions MemberOf(const Actions& object, const Actions& name) { return Apply(Op::kGetMember, object, name); }

Actions CallOf(const std::string& function, const Actions::List& arguments) {
  // The function's name is pushed last, above the count and the arguments.
  return Apply(Op::kCallFunction, Reversed(arguments), function);
}

Actions MethodOf(const Actions& object, const std::string& method, const Actions::List& arguments) {
  // The arguments go first, so that the object and then the method name end up on top of them.
  return Reversed(arguments).Then(Apply(Op::kCallMethod, object, method));
}

Actions New(const std::string& className, const Actions::List& arguments) {
  return Apply(Op::kNewObject, Reversed(arguments), className);
}

Actions ArrayOf(const Actions::List& elements) { return Reversed(elements).Do(Op::kInitArray); }

Actions ObjectOf(const std::vector<std::pair<std::string, Actions>>& members) {
  Actions actions;
  for (const auto& [name, value] : members) actions.Then(name).Then(value);
  // The count is of name and value pairs, half the number of values pushed.
  return actions.Then(static_cast<int>(members.size())).Do(Op::kInitObject);
}

}  // namespace reelpane
