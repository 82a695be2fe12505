#include "foundation/url.h"

#include <algorithm>
#include <optional>

#include "foundation/text.h"

namespace reelpane {
namespace {

constexpr std::string_view kSchemes[] = {"ftp://", "file://", "http://", "https://"};
constexpr std::string_view kUncPrefix = "\\\\";
constexpr std::string_view kSeparators = "/\\";
constexpr size_t kMaxSchemeName = 7;
constexpr size_t kNone = std::string_view::npos;

bool IsSeparator(char ch) { return ch == '/' || ch == '\\'; }

/// Where the host or the share begins.
std::optional<size_t> PrefixLength(std::string_view url) {
  for (std::string_view scheme : kSchemes) {
    if (StartsWithNoCase(url, scheme)) return scheme.size();
  }
  if (!url.starts_with(kUncPrefix)) return std::nullopt;
  return std::min(url.find('\\', kUncPrefix.size()), url.size() - 1) + 1;
}

size_t HostEnd(std::string_view url, size_t prefixLength) {
  return std::min(url.find_first_of(kSeparators, prefixLength), url.size());
}

std::optional<std::string_view> RootOf(std::string_view url) {
  const std::optional<size_t> prefix = PrefixLength(url);
  if (!prefix) return std::nullopt;
  const size_t hostEnd = HostEnd(url, *prefix);
  return url.substr(0, hostEnd == *prefix ? 0 : hostEnd + 1);
}

std::string_view DirectoryOf(std::string_view url) {
  url = url.substr(0, url.find('?', 1));
  url = url.substr(0, url.find("#!"));
  const size_t separator = url.find_last_of(kSeparators);
  if (separator == kNone) return url;
  const std::string_view directory = url.substr(0, separator + 1);
  const std::string_view name = url.substr(separator + 1);
  const bool isHost = directory.ends_with("://") && separator > 2 && separator <= kMaxSchemeName + 2;
  return name == "#" || (name.find('.') != kNone && !isHost) ? directory : url;
}

/// Removes the last component of `path`, which ends in '/', after any "./". False when there is none.
bool DropLastComponent(String& path) {
  while (!path.IsEmpty()) {
    const std::string_view parent = path.View().substr(0, path.Length() - 1);
    const size_t start = parent.rfind('/') + 1;
    const bool isNamed = parent.substr(start) != ".";
    path.Truncate(static_cast<uint32_t>(start));
    if (isNamed) return true;
  }
  return false;
}

/// A relative path as the steps up that it takes first, and the way down from there.
struct Route {
  size_t stepsUp = 0;
  String down;
};

std::optional<Route> PlanRoute(std::string_view relative) {
  Route route;
  if (relative.starts_with("./")) relative.remove_prefix(2);
  while (!relative.empty()) {
    const std::string_view component = relative.substr(0, std::min(relative.find('/'), relative.size()) + 1);
    relative.remove_prefix(component.size());
    if (component == "../") {
      if (!DropLastComponent(route.down)) ++route.stepsUp;
    } else if (!route.down.TryAppend(component)) {
      return std::nullopt;
    }
  }
  return route;
}

/// Where climbing stops: the root, or the top of the path in a URL without a host, such as "file:///".
std::string_view CeilingOf(std::string_view url) {
  const std::optional<size_t> prefix = PrefixLength(url);
  return url.substr(0, prefix ? HostEnd(url, *prefix) + 1 : 0);
}

/// `directory` without its last `steps` components; nullopt when it has too few and no root to stop at.
std::optional<std::string_view> Climb(std::string_view directory, size_t steps) {
  if (steps == 0) return directory;
  const std::string_view root = CeilingOf(directory);
  const std::string_view separators = root.empty() ? "/" : kSeparators;
  if (!directory.empty() && separators.find(directory.back()) != kNone) directory.remove_suffix(1);
  for (; steps > 0; --steps) {
    const size_t separator = directory.find_last_of(separators);
    if (!root.empty() && (separator == kNone || separator < root.size())) return root;
    if (separator == kNone || separator == 0) return std::nullopt;
    directory = directory.substr(0, separator);
  }
  return directory;
}

/// Either piece may lie in `out`.
Result Join(std::string_view head, std::string_view between, std::string_view tail, String& out) {
  String joined;
  const bool built = joined.Assign(head) && joined.TryAppend(between) && joined.TryAppend(tail);
  return built && out.Assign(joined) ? kOk : kErrBadUrl;
}

}  // namespace

bool Url::IsRelative(const char* text) {
  if (!text || TextView(text).starts_with(kUncPrefix)) return false;
  for (; *text && *text != '?' && !IsSeparator(*text); ++text) {
    if (*text == ':' && (IsSeparator(text[1]) || text[1] == ':')) return false;
  }
  return true;
}

Result Url::GetRoot(const char* url, String& out) {
  const std::optional<std::string_view> root = RootOf(TextView(url));
  if (!root) return kErrBadArgument;
  return out.Assign(*root) ? kOk : kErrOutOfMemory;
}

Result Url::CutToDirectory(String& url) {
  return !url.IsEmpty() && url.Assign(DirectoryOf(url)) ? kOk : kErrBadUrl;
}

Result Url::NormalizeSeparators(String& url, char separator) {
  if (!url.CStr() || url.IsReadOnly() || !IsSeparator(separator)) return kErrBadArgument;
  std::replace_if(url.Buffer(), url.Buffer() + url.Length(), IsSeparator, separator);
  return kOk;
}

Result Url::Resolve(const char* base, const char* relative, String& out) {
  if (!relative) return kErrBadArgument;
  if (!IsRelative(relative)) return out.Assign(relative) ? kOk : kErrBadUrl;
  if (!base || !*base) {
    out.Assign(relative);
    return kErrBadArgument;
  }
  if (*relative == '/') {
    // A plain path has no root to take, and a URL without a host (file:///) keeps the one that the text
    // names.
    const std::optional<size_t> prefix = PrefixLength(base);
    if (!prefix) return out.Assign(relative) ? kOk : kErrBadUrl;
    if (HostEnd(base, *prefix) == *prefix) return Join(std::string_view(base, *prefix), "", relative, out);
    const std::optional<std::string_view> root = RootOf(base);
    const bool endsInHost = root && !root->empty() && !IsSeparator(root->back());
    return Join(root.value_or(out), endsInHost ? "/" : "", relative + 1, out);
  }

  String normalized;
  if (!normalized.Assign(relative)) return kErrBadUrl;
  NormalizeSeparators(normalized, '/');
  const std::optional<Route> route = PlanRoute(normalized);
  const auto directory = route ? Climb(DirectoryOf(base), route->stepsUp) : std::nullopt;
  if (!directory) return kErrBadUrl;
  std::string_view down = route->down;
  if (down.starts_with('/')) down.remove_prefix(1);
  return Join(*directory, directory->ends_with('/') ? "" : "/", down, out);
}

}  // namespace reelpane
