#pragma once

#include <concepts>
#include <cstdarg>
#include <cstdint>
#include <string_view>
#include <utility>

#include "reelpane.h"

namespace reelpane {

/// A borrowed text as an argument: a C string, which may be null, a String or any string view.
class TextView : public std::string_view {
 public:
  constexpr TextView() = default;
  constexpr TextView(const char* text) : std::string_view(text ? text : std::string_view()) {}
  constexpr TextView(std::nullptr_t) {}
  template <std::convertible_to<std::string_view> Text>
  requires std::is_class_v<Text>
  constexpr TextView(const Text& text) : std::string_view(static_cast<std::string_view>(text)) {}

  constexpr bool IsNull() const { return data() == nullptr; }
};

/// NUL-terminated 8-bit text in a Mem block, or in a buffer that the caller lends.
///
/// A change answers false, and leaves the text as it was, when the String is read-only or cannot grow.
/// A source may lie in the String itself, and ends at its first NUL. A position beyond the end of the
/// text counts as the end. All-zero bytes are a valid empty String.
class String {
 public:
  /// As a length or count: all that there is. As an index answered: not found.
  static constexpr int32_t kAll = -1;
  static constexpr int32_t kNotFound = -1;
  /// One formatted piece must be shorter than this.
  static constexpr uint32_t kFormatRoom = 1024;

  constexpr String() = default;
  /// A copy that finds no memory is empty; use Assign where that must be noticed.
  explicit String(TextView text) { Assign(text); }
  String(const String& other) { Assign(other); }
  String(String&& other) noexcept { Exchange(other); }
  String& operator=(String other) noexcept {
    Exchange(other);
    return *this;
  }
  ~String() {
    if (text_) Free();
  }

  // Storage

  /// Frees the text, or lets go of a lent one.
  void Free();
  /// Makes the buffer hold exactly `length` characters. A lent buffer stays as it is, and answers
  /// whether its text is longer than that.
  bool Reallocate(uint32_t length, bool keepText);
  /// Makes room for `length` characters, at least doubling the buffer when it must grow.
  bool Reserve(uint32_t length, bool keepText = true);
  /// Shows the text in `buffer`, which is never grown or freed. Capacity 0 means just that text.
  void Attach(char* buffer, bool readOnly, uint32_t capacity);
  void AttachReadOnly(const char* text) { Attach(const_cast<char*>(text), true, 0); }
  /// Exchanges the texts. A writable lent buffer stays with its String, so then each text must fit the
  /// other's buffer; a read-only String swaps only with another.
  bool Swap(String& other);

  /// The buffer, for a caller that writes it directly and then calls Remeasure.
  char* Buffer() { return text_; }
  void Remeasure();

  // Reading

  /// Null when there is no buffer; Text and View never are.
  const char* CStr() const { return text_; }
  const char* Text() const { return text_ ? text_ : ""; }
  std::string_view View() const { return {Text(), length_}; }
  operator std::string_view() const { return View(); }

  uint32_t Length() const { return length_; }
  /// In bytes, the NUL included.
  uint32_t Capacity() const { return capacity_; }
  bool IsEmpty() const { return length_ == 0; }
  bool IsReadOnly() const { return storage_ == Storage::kReadOnly; }

  /// Both know only the characters of the text, not its NUL.
  const char* PtrAt(uint32_t index) const { return index < length_ ? text_ + index : nullptr; }
  int32_t OffsetOf(const char* pointer) const;

  /// As strcmp, except that null, like a String without a buffer, sorts before every text, even "".
  int Compare(const char* other) const;
  bool Equals(const char* other) const { return Compare(other) == 0; }
  /// By characters alone: a String without a buffer equals "".
  friend bool operator==(const String& a, const String& b) { return a.View() == b.View(); }
  friend bool operator==(const String& a, std::string_view b) { return a.View() == b; }

  /// Whether the characters [start, end) match as many at the start of `other`.
  bool EqualsAt(const char* other, uint32_t start, uint32_t end) const;
  bool EqualsNoCaseAt(const char* other, uint32_t start, uint32_t end) const;

  /// The first hit at or after `start`, or null or kNotFound.
  const char* FindChar(char ch, uint32_t start = 0) const;
  const char* FindFrom(const char* needle, uint32_t start = 0) const;
  const char* FindAnyOfPtr(const char* set, uint32_t start = 0) const;
  int32_t FindAnyOf(const char* set, uint32_t start = 0) const { return OffsetOf(FindAnyOfPtr(set, start)); }
  /// The last hit at or before `index`.
  const char* FindLastChar(char ch, uint32_t index = kAll) const;
  int32_t FindLastCharIndex(char ch, uint32_t index = kAll) const {
    return OffsetOf(FindLastChar(ch, index));
  }

  /// Copies the text and its NUL, or nothing when they do not fit.
  bool CopyTo(char* buffer, size_t size) const;

  // Writing

  bool Assign(TextView text) { return Write(text, 0); }
  /// Cuts the text to `length` characters and keeps the buffer.
  bool Truncate(uint32_t length) { return Write({}, length); }
  bool Clear() { return Truncate(0); }

  /// Keeps `position` characters and follows them with `length` of `text`. Setting the String's own
  /// text at position 0 changes nothing, whatever the length.
  bool SetAt(const char* text, int32_t length = kAll, uint32_t position = 0);
  bool SetAtFrom(const String& source, int32_t length = kAll, uint32_t position = 0);

  bool TryAppend(TextView text) { return Write(text, length_); }
  bool TryAppend(char ch) { return Fill(ch, 1, length_); }
  /// For chains, where a piece that does not fit may be left out.
  String& Append(TextView text) {
    TryAppend(text);
    return *this;
  }
  String& Append(char ch) {
    TryAppend(ch);
    return *this;
  }

  /// Keeps `position` characters and follows them with `count` of `ch`. A count of 0 changes nothing.
  bool Fill(char ch, uint32_t count, uint32_t position);
  bool Prepend(const char* text, int32_t length = kAll);
  bool PrependChars(char ch, uint32_t count);
  /// False when `position` is not in the text.
  bool Erase(uint32_t position, uint32_t count);

  /// An empty substring answers true and leaves this String as it is.
  bool AssignSubstring(const String& source, uint32_t position, int32_t count = kAll);
  bool AssignMid(const String& source, uint32_t position, int32_t count) {
    return AssignSubstring(source, position, count);
  }
  /// The characters `first` to `last`, both included. False when there are none.
  bool AssignRange(const String& source, uint32_t first, uint32_t last);
  /// The `count` characters that end with the one at `index`.
  bool AssignLeftOf(const String& source, uint32_t index, int32_t count = kAll);

  /// Becomes the next run of `source` from `start` between delimiters; a delimiter after a backslash
  /// belongs to the run. `next` receives where to go on. False when no run is left.
  bool NextToken(const String& source, uint32_t start, uint32_t* next, const char* delimiters);

  /// ASCII letters only.
  bool ToUpper();
  bool ToLower();

  /// Cut the characters of `set`. TrimLeft leaves a text that has no others as it is.
  bool TrimRight(const char* set);
  bool TrimLeft(const char* set);
  bool Trim(const char* set) { return TrimRight(set) && TrimLeft(set); }

  /// Becomes `source` with each `pattern`, which must not be empty, replaced. Always answers true.
  bool ReplaceAll(TextView source, TextView pattern, TextView replacement);

  /// As printf. False for a result of kFormatRoom characters or more.
  [[gnu::format(printf, 2, 3)]] bool Format(const char* format, ...);
  [[gnu::format(printf, 2, 3)]] bool AppendFormat(const char* format, ...);
  bool FormatV(const char* format, va_list args) { return WriteFormatted(format, args, 0); }
  bool AppendFormatV(const char* format, va_list args) { return WriteFormatted(format, args, length_); }

  /// Whether the fields lie where StringFields says, which is how hosts see them.
  static constexpr bool MatchesFields();

 private:
  /// Hosts see the same storage codes, in StringFields.
  using Storage = StringFields::Storage;

  /// The zeroed heap block behind an owned text: allocates for null, frees for size 0.
  static char* HeapRealloc(char* block, size_t size);

  void Exchange(String& other) {
    std::swap(text_, other.text_);
    std::swap(length_, other.length_);
    std::swap(capacity_, other.capacity_);
    std::swap(storage_, other.storage_);
  }
  bool MakeRoom(size_t length);
  void EndAt(size_t length);
  bool Write(std::string_view text, uint32_t position);
  bool WriteFormatted(const char* format, va_list args, uint32_t position);

  char* text_ = nullptr;
  uint32_t length_ = 0;
  uint32_t capacity_ = 0;
  Storage storage_ = Storage::kOwned;
};

}  // namespace reelpane
