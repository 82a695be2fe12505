#pragma once

#include <initializer_list>
#include <type_traits>

namespace reelpane {

/// A set of the bits that `Enum` names.
template <typename Enum>
class Flags {
 public:
  using Word = std::underlying_type_t<Enum>;

  constexpr Flags() = default;
  constexpr Flags(Enum flag) : bits_(static_cast<Word>(flag)) {}
  constexpr Flags(std::initializer_list<Enum> flags) {
    for (Enum flag : flags) Set(flag);
  }

  /// For words that come from a file or cross the plug-in boundary.
  static constexpr Flags FromBits(Word bits) { return Flags(static_cast<Enum>(bits)); }
  constexpr Word Bits() const { return bits_; }

  /// True when any of `flags` is set.
  constexpr bool Has(Flags flags) const { return (bits_ & flags.bits_) != 0; }
  constexpr bool HasAll(Flags flags) const { return (bits_ & flags.bits_) == flags.bits_; }
  constexpr bool IsEmpty() const { return bits_ == 0; }

  constexpr void Set(Flags flags, bool on = true) { bits_ = on ? bits_ | flags.bits_ : bits_ & ~flags.bits_; }
  constexpr void Clear(Flags flags) { Set(flags, false); }

  friend constexpr Flags operator|(Flags a, Flags b) { return FromBits(a.bits_ | b.bits_); }
  friend constexpr Flags operator&(Flags a, Flags b) { return FromBits(a.bits_ & b.bits_); }
  friend constexpr bool operator==(Flags, Flags) = default;

 private:
  Word bits_ = 0;
};

}  // namespace reelpane
