#pragma once

#include <memory>
#include <optional>

#include "foundation/matrix34.h"
#include "player/core/character_dictionary.h"
#include "player/render/color_transform.h"

namespace reelpane {

/// The states of a button, with the bits that a movie file gives them.
enum class ButtonState : uint8_t { kUp = 0x1, kOver = 0x2, kDown = 0x4, kHitTest = 0x8 };

/// An optional value kept in a block of its own, so that the many holders that never set one pay for a
/// pointer only. It copies like a std::optional.
template <typename T>
class SparseOptional {
 public:
  SparseOptional() = default;
  SparseOptional(const SparseOptional& other) : value_(other ? std::make_unique<T>(*other) : nullptr) {}
  SparseOptional(SparseOptional&&) noexcept = default;
  SparseOptional& operator=(const SparseOptional& other) {
    if (!other) {
      reset();
    } else if (this != &other) {
      *this = *other;
    }
    return *this;
  }
  SparseOptional& operator=(SparseOptional&&) noexcept = default;
  SparseOptional& operator=(const T& value) {
    if (value_) {
      *value_ = value;
    } else {
      value_ = std::make_unique<T>(value);
    }
    return *this;
  }

  explicit operator bool() const { return value_ != nullptr; }
  bool has_value() const { return value_ != nullptr; }
  T& operator*() const { return *value_; }
  T* operator->() const { return value_.get(); }
  /// Null when there is none.
  T* get() const { return value_.get(); }
  T value_or(const T& otherwise) const { return value_ ? *value_ : otherwise; }
  T& emplace() { return *(value_ = std::make_unique<T>()); }
  void reset() { value_.reset(); }

 private:
  std::unique_ptr<T> value_;
};

/// Which character is placed, where, and in what colours.
class PlacementRecord {
  // The character first: an update without news reads it and none of the fields after it, so that it reads
  // fewer lines of the record's holder.
  CountedPtr<CharObject> character_;

 public:
  Matrix34 matrix;
  SparseOptional<ColorTransform> colorTransform;  ///< Few placements have one.

  /// Each resolves the id anew when its argument is news. The dictionary is not kept alive.
  void SetDictionary(CharacterDictionary* dictionary);
  void SetCharacterId(int32_t id);
  /// Keeps the id and shows nothing.
  void DropCharacter() { character_ = nullptr; }

  CharacterDictionary* GetDictionary() const { return dictionary_.Get(); }
  int32_t GetCharacterId() const { return characterId_; }
  CharObject* GetCharacter() const { return character_.Get(); }
  /// Looks the id up again, for a character that the dictionary holds in another form now.
  void Resolve();
  /// Where the character's pointer ends, from the start of the record.
  static constexpr size_t kEndOfCharacter = sizeof(CountedPtr<CharObject>);

 private:
  WeakPtr<CharacterDictionary> dictionary_;
  int32_t characterId_ = kNoCharacter;

 public:
  // The smallest fields come last, so that a holder can use the bytes after them.
  int32_t depth = -1;
  Flags<ButtonState> stateMask;  ///< The states in which a button shows the record.
};

}  // namespace reelpane
