#pragma once

#include <algorithm>
#include <cstddef>
#include <new>

#include "player/script/values/script_value.h"

namespace reelpane {

/// The values that actions work on. Popping an empty stack gives undefined, and a push beyond the limit is
/// dropped.
class ScriptStack {
 public:
  /// Gives a run or a call a stack of its own on top of this one, and drops what it leaves there.
  class Frame {
   public:
    explicit Frame(ScriptStack& stack) : stack_(stack), outerFloor_(stack.floor_ - stack.bottom_) {
      stack.floor_ = stack.top_;
    }
    Frame(const Frame&) = delete;
    ~Frame() {
      stack_.Drop(stack_.Count());
      stack_.floor_ = stack_.bottom_ + outerFloor_;
    }

   private:
    ScriptStack& stack_;
    const ptrdiff_t outerFloor_;
  };

  ScriptStack() = default;
  ScriptStack(const ScriptStack&) = delete;
  ~ScriptStack();

  size_t Count() const { return top_ - floor_; }
  bool IsEmpty() const { return top_ == floor_; }

  void Push(ScriptValue value) {
    if (top_ != end_ || Grow()) new (top_++) ScriptValue(std::move(value));
  }
  /// The same for a copy, made in its place.
  void PushCopy(const ScriptValue& value) {
    if (top_ != end_ || Grow()) new (top_++) ScriptValue(value);
  }
  ScriptValue Pop() { return IsEmpty() ? ScriptValue() : std::move(*--top_); }
  ScriptString PopText() { return Pop().ToString(); }
  /// `depth` must be below Count. The reference is good until the next push.
  ScriptValue& Peek(size_t depth = 0) { return top_[-1 - static_cast<ptrdiff_t>(depth)]; }
  /// `count` must not be above Count.
  void Drop(size_t count) {
    while (count-- > 0) (--top_)->~ScriptValue();
  }
  /// Puts `value` in the place of the top `count` values, none of which may hold a string or an object.
  void ReplacePlain(size_t count, ScriptValue value) {
    top_ -= count - 1;
    new (top_ - 1) ScriptValue(std::move(value));
  }

 private:
  friend class Arguments;

  bool Grow();

  ScriptValue* bottom_ = nullptr;
  ScriptValue* floor_ = nullptr;
  ScriptValue* top_ = nullptr;
  ScriptValue* end_ = nullptr;
};

/// The arguments of a call. It pops their count, leaves them on the stack while it lives, and then drops
/// them.
class Arguments {
 public:
  explicit Arguments(ScriptStack& stack) : stack_(stack) {
    const auto stated = static_cast<size_t>(std::max(stack.Pop().ToInteger(), 0));
    count_ = std::min(stated, stack.Count());
    complete_ = count_ == stated;
    end_ = stack.top_ - stack.bottom_;
  }
  Arguments(const Arguments&) = delete;
  ~Arguments() { stack_.Drop(count_); }

  size_t Count() const { return count_; }
  /// False when the stack held fewer values than the count said.
  bool IsComplete() const { return complete_; }

  /// Undefined past the last one.
  ScriptValue operator[](size_t index) const {
    return index < count_ ? stack_.bottom_[end_ - 1 - index] : ScriptValue();
  }
  int32_t IntegerOr(size_t index, int32_t fallback) const {
    return index < count_ ? (*this)[index].ToInteger() : fallback;
  }
  ScriptString TextOr(size_t index, const char* fallback) const {
    return index < count_ ? (*this)[index].ToString() : fallback;
  }
  /// A new array, or other `kind`, of the arguments from `first` on.
  ScriptValue ToArray(ValueKind kind = ValueKind::kArray, size_t first = 0) const;

 private:
  ScriptStack& stack_;
  size_t end_;
  size_t count_;
  bool complete_;
};

}  // namespace reelpane
