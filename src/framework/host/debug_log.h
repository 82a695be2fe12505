#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "framework/host/services.h"

namespace reelpane {

/// A heading under which messages reach the host's log.
struct DebugCategory {
  const char* name;
  bool enabled = true;
};

inline constexpr DebugCategory kSceneCategory{"Scene Component"};
inline constexpr DebugCategory kPlayerCategory{"Glint Player"};

/// Every category that the host's modules share, in the host's order.
std::span<const DebugCategory> DebugCategories();

/// Whether the host is there and wants ordinary messages of `category`.
bool IsLogging(const DebugCategory& category);

/// Logs `pieces` as one message, whatever the log level. Does nothing without the host's services.
void LogToHost(const DebugCategory& category, LogKind kind, std::initializer_list<std::string_view> pieces);

}  // namespace reelpane
