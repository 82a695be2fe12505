#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "player/script/values/script_string.h"

namespace reelpane {

class DisplayInstance;
class ScriptObject;
class ScriptValue;

enum class ValueKind : uint8_t {
  kUndefined,
  kNull,
  kBoolean,
  kInteger,
  kNumber,
  kString,
  kFunction,

  // The object kinds.
  kObject,
  kArray,
  kMath,
  kMouse,
  kDate,
  kArguments,
  kColor,
  kKey,
  kMovieClip,
  /// A stored value without an object of its own that was given members through a path. The value
  /// proper is element 0, and is what ScriptValue::Read answers.
  kBoxed,
};

inline constexpr double kScriptNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kScriptInfinity = std::numeric_limits<double>::infinity();

/// The first name of a path such as "a.b", "/clip:var" or "../x", and what follows it.
struct PathStep {
  std::string_view first;
  std::optional<std::string_view> rest;
};

/// How far a path led.
struct PathMatch {
  ScriptValue* value = nullptr;          ///< Null when something on the way is missing.
  ScriptValue* owner = nullptr;          ///< The last value that is known to hold a part of the path.
  std::optional<std::string_view> rest;  ///< What followed the last separator that was reached.
};

/// What scripts compute with. Copies share the string or the object; numbers never allocate.
///
/// A pointer to a member is good until its object gains or loses a member, and so until script runs.
class ScriptValue {
 public:
  /// Undefined.
  ScriptValue() = default;
  [[gnu::always_inline]] ScriptValue(const ScriptValue& other)
      : head_(other.head_), payload_(other.payload_) {
    if (IsCounted()) ++payload_.cell->references;
  }
  ScriptValue(ScriptValue&& other) noexcept
      : head_(std::exchange(other.head_, 0)), payload_(other.payload_) {}
  ScriptValue& operator=(ScriptValue other) noexcept {
    Swap(other);
    return *this;
  }
  [[gnu::always_inline]] ~ScriptValue() {
    if (IsCounted() && --payload_.cell->references == 0) Destroy(Kind(), payload_.cell);
  }

  static ScriptValue Null() { return ScriptValue(ValueKind::kNull, 0); }
  /// A boolean keeps its whole word, which shows when it is converted to a number.
  static ScriptValue Boolean(int32_t word) { return ScriptValue(ValueKind::kBoolean, word); }
  static ScriptValue Integer(int32_t integer) { return ScriptValue(ValueKind::kInteger, integer); }
  static ScriptValue Number(double number) {
    ScriptValue value(ValueKind::kNumber, 0);
    value.payload_.number = number;
    return value;
  }
  static ScriptValue String(ScriptString text) {
    return ScriptValue(ValueKind::kString, 0, std::exchange(text.body_, nullptr));
  }
  /// A value of `kind` with a new, empty object; with none when script memory has run out.
  static ScriptValue NewObject(ValueKind kind = ValueKind::kObject, int32_t word = 0);
  /// Math or Mouse, which have methods and no object.
  static ScriptValue Builtin(ValueKind kind) { return ScriptValue(kind, 0); }

  void SetBoolean(int32_t word) { *this = Boolean(word); }
  void SetInteger(int32_t integer) { *this = Integer(integer); }
  void SetNumber(double number) { *this = Number(number); }
  void SetString(ScriptString text) { *this = String(std::move(text)); }
  /// As assignment, without a temporary copy.
  void Assign(const ScriptValue& other) {
    if (other.IsCounted()) ++other.payload_.cell->references;
    Release(std::exchange(head_, other.head_), std::exchange(payload_, other.payload_));
  }
  /// Makes this a boolean or an integer, as SetBoolean and SetInteger do, without a temporary copy.
  void AssignWord(ValueKind kind, int32_t word) {
    Release(std::exchange(head_, HeadOf(kind, word)), std::exchange(payload_, {}));
  }
  void Swap(ScriptValue& other) noexcept {
    std::swap(head_, other.head_);
    std::swap(payload_, other.payload_);
  }

  ValueKind Kind() const { return static_cast<ValueKind>(head_); }
  bool Is(ValueKind kind) const { return Kind() == kind; }
  bool IsUndefined() const { return Is(ValueKind::kUndefined); }
  bool IsUndefinedOrNull() const { return Kind() <= ValueKind::kNull; }
  bool IsInteger() const { return Is(ValueKind::kInteger); }
  bool IsString() const { return Is(ValueKind::kString); }
  bool IsNumeric() const { return Kind() >= ValueKind::kBoolean && Kind() <= ValueKind::kNumber; }
  bool IsObjectKind() const { return Kind() >= ValueKind::kObject; }

  /// A copy of a stored value as scripts see it; a clip that is gone reads undefined.
  [[gnu::always_inline]] ScriptValue Read() const {
    return Kind() < ValueKind::kMovieClip ? *this : ReadIndirect();
  }

  double ToNumber() const {
    return Is(ValueKind::kNumber) ? payload_.number : IsInteger() ? Word() : ConvertToNumber();
  }
  /// Truncates, and keeps the low 32 bits.
  int32_t ToInteger() const { return IsInteger() ? Word() : ConvertToInteger(); }
  bool ToBoolean() const { return Is(ValueKind::kBoolean) ? Word() != 0 : ConvertToBoolean(); }
  /// Keep the result for as long as its Text() is in use.
  ScriptString ToString() const {
    if (!IsString()) return ConvertToString();
    if (IsCounted()) ++payload_.cell->references;
    return ScriptString::Adopt(static_cast<ScriptString::Body*>(payload_.cell));
  }
  /// The key of a string that is a plain name; null for any other value.
  [[gnu::always_inline]] ScriptString::Key PlainNameKey() const {
    if (!IsString() || !IsCounted()) return nullptr;
    const ScriptString::Body* key = static_cast<ScriptString::Body*>(payload_.cell)->GetKey();
    return key->isPlainName ? key : nullptr;
  }
  /// The same for a string that PlainNameKey has found to be a plain name, without finding the key again;
  /// for a plain name whose key has not been found yet, null.
  ScriptString::Key NameKey() const { return static_cast<ScriptString::Body*>(payload_.cell)->key; }
  /// The texts of the elements, with `separator` between them.
  ScriptString Join(std::string_view separator) const;
  /// What the typeof operator says.
  std::string_view TypeName() const;

  /// Defined in script_object.h.
  inline ScriptObject* GetObject() const;
  /// The value's object, made when it has none. Null when script memory has run out.
  ScriptObject* EnsureObject();

  /// A value with a new, empty object that is booked but not charged for. The loader keeps its members
  /// for clips whose values are yet to be made (see MakeInstanceRef).
  static ScriptValue NewUnchargedObject();
  /// Makes this the value of a clip. The instance calls DropInstanceRef when it dies. When this already
  /// holds an object whose members are all shared, the clip's object is given them, at no charge.
  void MakeInstanceRef(DisplayInstance* instance);
  void DropInstanceRef();
  /// Makes every copy of this clip value read undefined.
  void RevokeInstance();
  /// Null for anything but a living clip.
  DisplayInstance* GetInstance() const;

  static PathStep SplitPath(std::string_view path);
  PathMatch ResolvePath(std::string_view path);
  /// The member that a name or a path leads to, or null.
  ScriptValue* GetMember(const ScriptString& path);
  /// The member, clip property or child clip called `name`, which is not taken as a path.
  ScriptValue* GetOwnMember(const ScriptString& name);
  /// The same, trying first the member at position `hint` (see PropertyHashTable::Find).
  ScriptValue* GetOwnMember(const ScriptString& name, uint32_t& hint);
  bool SetMember(ScriptValue value, const ScriptString& path);
  bool SetOwnMember(ScriptValue value, const ScriptString& name);
  /// True also when there was no such member. An element of an array becomes undefined.
  bool DeleteMember(const ScriptString& path);
  bool DeleteOwnMember(const ScriptString& name);

 private:
  static constexpr uint64_t kCounted = 0x100;
  /// The word of a clip value that was made for an instance, rather than by "new MovieClip".
  static constexpr int32_t kNamesInstance = 1;

  static constexpr uint64_t HeadOf(ValueKind kind, int32_t word) {
    return static_cast<uint64_t>(kind) | uint64_t{static_cast<uint32_t>(word)} << 32;
  }
  ScriptValue(ValueKind kind, int32_t word) : head_(HeadOf(kind, word)) {}
  /// Takes over the reference that `cell` carries.
  ScriptValue(ValueKind kind, int32_t word, ScriptCell* cell) : ScriptValue(kind, word) {
    if (cell) head_ |= kCounted;
    payload_.cell = cell;
  }

  union Payload {
    ScriptCell* cell;
    double number;
  };

  bool IsCounted() const { return head_ & kCounted; }
  /// Lets go of what a value with `head` and `payload` held.
  static void Release(uint64_t head, Payload payload) {
    if ((head & kCounted) && --payload.cell->references == 0)
      Destroy(static_cast<ValueKind>(head), payload.cell);
  }
  int32_t Word() const { return static_cast<int32_t>(head_ >> 32); }
  static void Destroy(ValueKind kind, ScriptCell* cell);

  ScriptValue ReadIndirect() const;
  /// The property or child clip `name` of the clip whose variables `object` holds, if it is one.
  static ScriptValue* ClipMember(ScriptObject& object, const ScriptString& name);
  double ConvertToNumber() const;
  int32_t ConvertToInteger() const;
  bool ConvertToBoolean() const;
  ScriptString ConvertToString() const;

  /// The kind, kCounted and the word of an integer, packed so that they are written with one store.
  uint64_t head_ = 0;
  Payload payload_{};

  friend class ScriptObjectWord;
};

/// Holds what a value holds that is undefined or a plain object, in half the room: for the many holders
/// that keep nothing else.
class ScriptObjectWord {
 public:
  ScriptObjectWord() = default;
  ScriptObjectWord(const ScriptObjectWord&) = delete;
  ScriptObjectWord& operator=(const ScriptObjectWord&) = delete;
  ~ScriptObjectWord() { Take(); }

  /// Null while it holds undefined. Defined in script_object.h.
  inline ScriptObject* GetObject() const;
  /// Takes a reference to the object of `value`, which is undefined or an object of kind kObject whose word
  /// is 0, as a new object is.
  void Set(const ScriptValue& value) {
    ScriptCell* const cell = value.IsCounted() ? value.payload_.cell : nullptr;
    if (cell) ++cell->references;
    Take();
    cell_ = cell;
  }
  /// The value that it holds, which it then holds no more.
  ScriptValue Take() {
    if (!cell_) return {};
    return ScriptValue(ValueKind::kObject, 0, std::exchange(cell_, nullptr));
  }

 private:
  ScriptCell* cell_ = nullptr;
};

/// The path of `clip` as "_root.a.b" or "/a/b", charged to the budget.
ScriptString TargetPathOf(DisplayInstance& clip, bool dotted);

}  // namespace reelpane
