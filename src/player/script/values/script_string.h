#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/numeric.h"
#include "player/script/values/script_memory.h"

namespace reelpane {

constexpr bool IsPathSeparator(char ch) { return ch == '.' || ch == ':' || ch == '/'; }

/// An immutable text that is cheap to copy, and that remembers what was worked out about it: its number
/// and its identity as a name. A text that exceeds the script limits becomes the empty string.
class ScriptString {
 public:
  /// The same for all living names that differ only in ASCII letter case; null for the empty name.
  using Key = const void*;

  ScriptString() = default;
  ScriptString(std::string_view text) : body_(Body::Make(text, {})) {}
  ScriptString(const std::string& text) : ScriptString(std::string_view(text)) {}
  ScriptString(const char* text) : ScriptString(std::string_view(text ? text : "")) {}
  ScriptString(const ScriptString& other) : body_(other.body_) {
    if (body_) ++body_->references;
  }
  ScriptString(ScriptString&& other) noexcept : body_(std::exchange(other.body_, nullptr)) {}
  ScriptString& operator=(ScriptString other) noexcept {
    std::swap(body_, other.body_);
    return *this;
  }
  ~ScriptString() {
    if (body_ && --body_->references == 0) Body::Destroy(body_);
  }

  /// The characters, with no terminator. They last as long as this string or a copy of it.
  std::string_view Text() const { return body_ ? body_->Text() : std::string_view(); }
  size_t Length() const { return body_ ? body_->length : 0; }
  /// The same characters; at once for a copy of this string, as the names of a table nearly always are.
  bool HasTextOf(const ScriptString& other) const { return body_ == other.body_ || Text() == other.Text(); }
  bool IsEmpty() const { return !body_; }

  /// This text followed by `tail`. Appending again and again to the last result takes linear time.
  ScriptString Append(std::string_view tail) const;
  double ToNumber() const { return body_ ? body_->ToNumber() : 0; }

  Key GetKey() const { return body_ ? body_->GetKey() : nullptr; }
  /// True for a name that is not empty and holds none of the separators of a path.
  bool IsPlainName() const { return body_ && body_->GetKey()->isPlainName; }
  /// True when a table of built-ins has reserved the name, which spares most names the search.
  bool IsReserved() const { return body_ && body_->GetKey()->isReserved; }
  void MarkReserved() const { body_->GetKey()->isReserved = true; }

 private:
  friend class ScriptValue;
  class KeyTable;

  /// Followed in memory by `capacity` characters.
  struct Body : ScriptCell {
    static Body* Make(std::string_view head, std::string_view tail, size_t spare = 0);
    static Body* Allocate(size_t capacity);
    static void Destroy(Body* body);

    char* Characters() { return reinterpret_cast<char*>(this + 1); }
    std::string_view Text() const { return {store->Characters(), length}; }
    Body* GetKey() { return key ? key : Intern(); }
    Body* Intern();
    double ToNumber();

    uint32_t length = 0;
    uint32_t capacity = 0;
    uint32_t used = 0;    ///< The longest text that is kept in these characters.
    Body* store = this;   ///< Whose characters these are; counted unless it is this body.
    Body* key = nullptr;  ///< The body that stands for the name; counted unless it is this one.
    Body* nextKey = nullptr;
    double number = 0;
    uint32_t hash = 0;
    bool hasNumber = false;
    bool isPlainName = false;
    bool isReserved = false;
  };

  /// Takes over the reference that `body` carries.
  static ScriptString Adopt(Body* body) {
    ScriptString text;
    text.body_ = body;
    return text;
  }

  Body* body_ = nullptr;
};

}  // namespace reelpane
