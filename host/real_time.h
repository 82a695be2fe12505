#pragma once

#include "host/playback.h"

namespace reelpane::host {

/// Shows the stage in a window, in real time, until the window is closed or the playback fails.
ExitStatus PlayInWindow(const Options& options, Host& host, Stage& stage);

}  // namespace reelpane::host
