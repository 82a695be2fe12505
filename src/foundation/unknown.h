#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "foundation/result.h"

namespace reelpane {

/// The 16-byte id of an interface or a class, compared by value.
struct Guid {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  std::array<uint8_t, 8> data4{};

  friend constexpr bool operator==(const Guid&, const Guid&) = default;
};

/// The id that `text` spells, as in "8E7C5E11-7DBF-11D3-A5C2-00105AE20BF6".
consteval Guid MakeGuid(const char (&text)[37]) {
  auto hex = [&](int start, int digits) {
    uint32_t value = 0;
    for (char digit : std::string_view(text + start, digits)) {
      value = value * 16 + (digit <= '9' ? digit - '0' : digit - 'A' + 10);
    }
    return value;
  };
  Guid id{hex(0, 8), static_cast<uint16_t>(hex(9, 4)), static_cast<uint16_t>(hex(14, 4))};
  for (int i = 0; i < 8; ++i) id.data4[i] = static_cast<uint8_t>(hex((i < 2 ? 19 : 20) + 2 * i, 2));
  return id;
}

/// The root of every interface that crosses the plug-in boundary. Each interface names its id `kId`.
class IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("00000000-0000-0000-C000-000000000046");

  /// Stores the object's face for `id` in `*out`, with one reference that the caller owns.
  virtual Result QueryInterface(const Guid& id, void** out) = 0;
  /// Both answer the new count. The last Release destroys the object.
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

 protected:
  ~IUnknown() = default;
};

}  // namespace reelpane
