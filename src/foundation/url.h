#pragma once

#include "foundation/result.h"
#include "foundation/string.h"

namespace reelpane {

/// How a document finds the resources that it names. Both '/' and '\' separate components.
/// An output may be the String that an argument points into.
struct Url {
  /// False for null, for a UNC path, and for a text with a scheme or a drive.
  static bool IsRelative(const char* text);

  /// The scheme, the host and the separator after it; for a UNC path, the server and the share.
  /// Empty when there is no host. kErrBadArgument, with `out` untouched, for an unknown scheme.
  static Result GetRoot(const char* url, String& out);

  /// Drops the query and a last component that looks like a file name. kErrBadUrl for an empty text.
  static Result CutToDirectory(String& url);

  /// Makes every separator `separator`, which must be one.
  static Result NormalizeSeparators(String& url, char separator);

  /// Locates `relative` from the document at `base`; ".." stops at the root. kErrBadUrl when it climbs
  /// out of a base without a root. With no base, a relative text is copied and answers kErrBadArgument.
  static Result Resolve(const char* base, const char* relative, String& out);
};

}  // namespace reelpane
