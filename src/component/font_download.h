#pragma once

#include "foundation/dyn_array.h"
#include "foundation/string.h"
#include "framework/host/host_object.h"

namespace reelpane {

/// Gives the font manager the font in a downloaded file, under `key`, unless it has one under that key.
/// A file in the host's packed format goes through `host`'s converter first.
/// Answers whether the manager now has such a font, so that text may look different.
bool RegisterFont(const String& key, DynArray<uint8_t> file, HostObjectInterface* host);

}  // namespace reelpane
