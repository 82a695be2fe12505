#include "foundation/string.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>

#include "foundation/mem.h"
#include "foundation/text.h"

namespace reelpane {
namespace {

/// At most `length` characters of `text`, which need not be terminated beyond them.
std::string_view Head(const char* text, size_t length) {
  return text ? std::string_view(text, strnlen(text, length)) : std::string_view();
}

std::string_view HeadOrAll(const char* text, int32_t length) {
  return length < 0 ? TextView(text) : TextView(Head(text, length));
}

}  // namespace

constexpr bool String::MatchesFields() {
  return sizeof(String) == sizeof(StringFields) && offsetof(String, text_) == offsetof(StringFields, text) &&
         offsetof(String, length_) == offsetof(StringFields, length) &&
         offsetof(String, capacity_) == offsetof(StringFields, capacity) &&
         offsetof(String, storage_) == offsetof(StringFields, storage);
}
// A host hands its Strings to the plug-in as StringFields.
static_assert(String::MatchesFields());

// Storage

char* String::HeapRealloc(char* block, size_t size) {
  if (size > 0) return static_cast<char*>(block ? Mem::Realloc(block, size, true) : Mem::Alloc(size, true));
  Mem::Free(block);
  return nullptr;
}

void String::Free() {
  if (storage_ == Storage::kOwned) HeapRealloc(text_, 0);
  text_ = nullptr;
  length_ = capacity_ = 0;
  storage_ = Storage::kOwned;
}

bool String::Reallocate(uint32_t length, bool keepText) {
  if (storage_ != Storage::kOwned) return storage_ == Storage::kLent && length < length_;
  char* const block = HeapRealloc(text_, size_t{length} + 1);
  if (!block) return false;
  text_ = block;
  capacity_ = length + 1;
  text_[length] = '\0';
  length_ = keepText ? std::min(length_, length) : 0;
  if (!keepText) Mem::Zero(text_, length);
  return true;
}

bool String::Reserve(uint32_t length, bool keepText) {
  return length < capacity_ || Reallocate(std::max(2 * capacity_, length), keepText);
}

bool String::MakeRoom(size_t length) {
  return !IsReadOnly() && length < UINT32_MAX && Reserve(static_cast<uint32_t>(length));
}

void String::EndAt(size_t length) {
  length_ = static_cast<uint32_t>(length);
  if (text_) text_[length] = '\0';
}

void String::Attach(char* buffer, bool readOnly, uint32_t capacity) {
  Free();
  if (!buffer) return;
  text_ = buffer;
  capacity_ = capacity ? capacity : Str::Length(buffer) + 1;
  storage_ = readOnly ? Storage::kReadOnly : Storage::kLent;
  Remeasure();
}

void String::Remeasure() { length_ = text_ ? static_cast<uint32_t>(strnlen(text_, capacity_ - 1)) : 0; }

bool String::Swap(String& other) {
  if (IsReadOnly() != other.IsReadOnly()) return false;
  if (storage_ != Storage::kLent && other.storage_ != Storage::kLent) {
    Exchange(other);
    return true;
  }
  if (other.length_ >= capacity_ || length_ >= other.capacity_) return false;
  String own;
  return own.Assign(*this) && Assign(other) && other.Assign(own);
}

// Reading

int32_t String::OffsetOf(const char* pointer) const {
  const bool inside = std::less_equal<>()(text_, pointer) && std::less<>()(pointer, text_ + length_);
  return inside ? static_cast<int32_t>(pointer - text_) : kNotFound;
}

int String::Compare(const char* other) const {
  if (text_ && other) return std::strcmp(text_, other);
  return text_ ? 1 : other ? -1 : 0;
}

bool String::EqualsAt(const char* other, uint32_t start, uint32_t end) const {
  if (other == text_) return true;
  if (!other || start >= length_ || static_cast<int32_t>(end - start) < 1) return false;
  return View().substr(start, end - start) == Head(other, end - start);
}

bool String::EqualsNoCaseAt(const char* other, uint32_t start, uint32_t end) const {
  if (other == text_) return true;
  if (!other || start >= length_ || static_cast<int32_t>(end - start) < 1) return false;
  return EqualsNoCase(View().substr(start, end - start), Head(other, end - start));
}

const char* String::FindChar(char ch, uint32_t start) const {
  return start < length_ ? std::strchr(text_ + start, ch) : nullptr;
}

const char* String::FindFrom(const char* needle, uint32_t start) const {
  return needle && start < length_ ? std::strstr(text_ + start, needle) : nullptr;
}

const char* String::FindAnyOfPtr(const char* set, uint32_t start) const {
  return set && start < length_ ? std::strpbrk(text_ + start, set) : nullptr;
}

const char* String::FindLastChar(char ch, uint32_t index) const {
  const size_t found = View().rfind(ch, index);
  return found == std::string_view::npos ? nullptr : text_ + found;
}

bool String::CopyTo(char* buffer, size_t size) const {
  if (!buffer || size <= length_) return false;
  std::memmove(buffer, Text(), size_t{length_} + 1);
  return true;
}

// Writing

bool String::Write(std::string_view text, uint32_t position) {
  if (IsReadOnly()) return false;
  position = std::min(position, length_);
  text = text.substr(0, text.find('\0'));
  if (!text.empty()) {
    const int32_t ownOffset = OffsetOf(text.data());
    if (!MakeRoom(position + text.size())) return false;
    std::memmove(text_ + position, ownOffset == kNotFound ? text.data() : text_ + ownOffset, text.size());
  }
  EndAt(position + text.size());
  return true;
}

bool String::SetAt(const char* text, int32_t length, uint32_t position) {
  if (position == 0 && OffsetOf(text) == 0) return !IsReadOnly();
  return Write(HeadOrAll(text, length), position);
}

bool String::SetAtFrom(const String& source, int32_t length, uint32_t position) {
  if (position == 0 && &source == this) return !IsReadOnly();
  return Write(source.View().substr(0, static_cast<uint32_t>(length)), position);
}

bool String::Fill(char ch, uint32_t count, uint32_t position) {
  if (count == 0) return !IsReadOnly();
  const size_t start = std::min(position, length_);
  if (!MakeRoom(start + count)) return false;
  std::memset(text_ + start, ch, count);
  EndAt(ch ? start + count : start);
  return true;
}

bool String::Prepend(const char* text, int32_t length) {
  const std::string_view head = HeadOrAll(text, length);
  if (head.empty()) return !IsReadOnly();
  const uint32_t oldLength = length_;
  if (!TryAppend(head)) return false;
  std::rotate(text_, text_ + oldLength, text_ + length_);
  return true;
}

bool String::PrependChars(char ch, uint32_t count) {
  const uint32_t oldLength = length_;
  if (!Fill(ch, count, oldLength)) return false;
  std::rotate(text_, text_ + oldLength, text_ + length_);
  return true;
}

bool String::Erase(uint32_t position, uint32_t count) {
  if (position >= length_) return false;
  return Write(View().substr(position + std::min(count, length_ - position)), position);
}

bool String::AssignSubstring(const String& source, uint32_t position, int32_t count) {
  if (position >= source.length_ || count == 0) return !IsReadOnly();
  return Assign(source.View().substr(position, static_cast<uint32_t>(count)));
}

bool String::AssignRange(const String& source, uint32_t first, uint32_t last) {
  last = std::min(last, source.length_ - 1);
  return first <= last && AssignSubstring(source, first, static_cast<int32_t>(last - first + 1));
}

bool String::AssignLeftOf(const String& source, uint32_t index, int32_t count) {
  const uint32_t end = index < source.length_ ? index + 1 : source.length_;
  const uint32_t taken = std::min(static_cast<uint32_t>(count), end);
  return AssignSubstring(source, end - taken, static_cast<int32_t>(taken));
}

bool String::NextToken(const String& source, uint32_t start, uint32_t* next, const char* delimiters) {
  const std::string_view text = source.View();
  const TextView set = delimiters;
  const size_t first = text.find_first_not_of(set, start);
  if (first == text.npos) return false;
  size_t end = text.find_first_of(set, first);
  while (end != text.npos && text[end - 1] == '\\') end = text.find_first_of(set, end + 1);
  end = std::min(end, text.size());
  if (!Assign(text.substr(first, end - first))) return false;
  if (next) *next = static_cast<uint32_t>(end + 1);
  return true;
}

bool String::ToUpper() {
  if (IsReadOnly()) return false;
  std::transform(text_, text_ + length_, text_, ToUpperAscii);
  return true;
}

bool String::ToLower() {
  if (IsReadOnly()) return false;
  std::transform(text_, text_ + length_, text_, ToLowerAscii);
  return true;
}

bool String::TrimRight(const char* set) {
  return set && Truncate(static_cast<uint32_t>(View().find_last_not_of(set) + 1));
}

bool String::TrimLeft(const char* set) {
  return set && AssignSubstring(*this, static_cast<uint32_t>(std::strspn(Text(), set)));
}

bool String::ReplaceAll(TextView source, TextView pattern, TextView replacement) {
  String result;
  for (size_t hit; !pattern.empty() && (hit = source.find(pattern)) != source.npos;) {
    result.Append(source.substr(0, hit)).Append(replacement);
    source.remove_prefix(hit + pattern.size());
  }
  Assign(result.Append(source));
  return true;
}

bool String::WriteFormatted(const char* format, va_list args, uint32_t position) {
  if (!format) return false;
  // Formatting aside lets the arguments point into this String.
  char piece[kFormatRoom];
  const int length = std::vsnprintf(piece, sizeof piece, format, args);
  if (length < 0 || length >= static_cast<int>(kFormatRoom)) return false;
  return MakeRoom(size_t{position} + length) && Write(piece, position);
}

bool String::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool written = FormatV(format, args);
  va_end(args);
  return written;
}

bool String::AppendFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool written = AppendFormatV(format, args);
  va_end(args);
  return written;
}

}  // namespace reelpane
