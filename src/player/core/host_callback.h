#pragma once

#include <string_view>

#include "foundation/result.h"

namespace reelpane {

class Doc;

/// Where the commands of a movie (getURL, FSCommand) go. A document borrows it: see Doc::SetHostCallback.
class HostCallback {
 public:
  /// Runs or forwards one command of `timeline`, which may be null.
  virtual Result Command(Doc* timeline, std::string_view text) = 0;

 protected:
  ~HostCallback() = default;
};

}  // namespace reelpane
