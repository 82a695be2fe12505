#pragma once

#include <cstdint>

namespace reelpane {

/// The result codes that cross the plug-in boundary. Negative means failure.
using Result = int32_t;

inline constexpr Result kOk = 0;
inline constexpr Result kErrBadIndex = -4;
inline constexpr Result kErrDataTooShort = -39;
inline constexpr Result kErrNotFound = -43;
inline constexpr Result kErrBadArgument = -50;
inline constexpr Result kErrOutOfMemory = -108;   ///< Also stands for a failure of no other kind.
inline constexpr Result kErrNoInterface = -1000;  ///< No such service, object or interface.
inline constexpr Result kErrBadUrl = -1001;
inline constexpr Result kErrNullOutput = -1002;
inline constexpr Result kErrNoRegistry = static_cast<Result>(0x80000008);

constexpr bool Succeeded(Result result) { return result >= 0; }
constexpr bool Failed(Result result) { return result < 0; }

}  // namespace reelpane
