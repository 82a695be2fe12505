#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "framework/values/descriptors.h"

// The byte buffers in which elements exchange property values. They need not be aligned.

namespace reelpane {

/// The value in the buffer; nothing when it is missing or has another size than a `T`.
template <typename T>
std::optional<T> ReadBuffer(const void* buffer, uint32_t size) {
  if (!buffer || size != sizeof(T)) return std::nullopt;
  return LoadValue<T>(buffer);
}

/// False, with nothing written, when the buffer is missing or has another size than a `T`.
template <typename T>
bool WriteBuffer(const T& value, void* buffer, uint32_t size) {
  if (!buffer || size != sizeof(T)) return false;
  StoreValue(value, buffer);
  return true;
}

/// The text in the buffer, which ends at a NUL or with the buffer.
inline std::string_view ReadTextBuffer(const void* buffer, uint32_t size) {
  if (!buffer) return {};
  const auto* text = static_cast<const char*>(buffer);
  return {text, strnlen(text, size)};
}

}  // namespace reelpane
