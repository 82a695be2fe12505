#pragma once

#include <functional>
#include <ostream>
#include <span>
#include <string_view>

#include "host/services/stage.h"

namespace reelpane::fuzz {

/// Whether `perform` leaves more of the heap in use each time that it runs, three times in a row. Tables
/// that are made on first use stay, so only growth that repeats is a leak; the leak sanitizer misses what
/// a static variable still leads to.
bool LeavesMemoryBehind(const std::function<void()>& perform);

/// The built plug-in in the host's services, with a folder of files for content to load; see SideFiles.
class Theatre {
 public:
  /// Call it first in LLVMFuzzerInitialize, so that libFuzzer finds the plug-in's counters. It is never
  /// destroyed, since libFuzzer reads them to the last.
  static Theatre& Instance();

  /// Delivers `file` in pieces to a new component, which is ticked, given input and drawn at each depth.
  /// `settings` are applied on the way. Each performance starts from the same state: input, clocks and the
  /// random sequence. Aborts when the component leaves anything behind.
  void Show(std::string_view file, std::span<const host::Setting> settings = {});

 private:
  Theatre();
  void Perform(const std::filesystem::path& file, std::span<const host::Setting> settings);

  std::ostream nowhere_{nullptr};
  host::Transcript transcript_{nowhere_, nowhere_};
  host::Host host_{transcript_};
};

}  // namespace reelpane::fuzz
