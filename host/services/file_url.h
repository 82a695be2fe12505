#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace reelpane::host {

/// The file: URL of an absolute path.
std::string FileUrl(const std::filesystem::path& path);

/// The path that a file: URL or a relative URL spells, without query and fragment.
/// Nothing for any other scheme, or for a file on another machine.
std::optional<std::filesystem::path> PathOfUrl(std::string_view url);

}  // namespace reelpane::host
