#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "host/services/stage.h"

namespace reelpane::fuzz {

/// The built plug-in in the host's services, with a folder of files for content to load; see SideFiles.
class Theatre {
 public:
  /// Call it first in LLVMFuzzerInitialize, so that libFuzzer finds the plug-in's counters. It is never
  /// destroyed, since libFuzzer reads them to the last.
  static Theatre& Instance();

  /// Delivers `file` in pieces to a new component, which is ticked, given input and drawn at each depth.
  /// `settings` are applied on the way. Aborts when the component leaves anything behind.
  void Show(std::string_view file, std::span<const host::Setting> settings = {});

 private:
  Theatre();
  void Perform(const std::filesystem::path& file, std::span<const host::Setting> settings);

  std::ostream nowhere_{nullptr};
  host::Transcript transcript_{nowhere_, nowhere_};
  host::Host host_{transcript_};
};

}  // namespace reelpane::fuzz
