#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "host/services/host.h"
#include "host/services/input_event.h"
#include "host/services/surface.h"

namespace reelpane::host {

/// One component on one surface, driven through its public interfaces alone.
class Stage {
 public:
  /// `component` comes from Host::CreateComponent.
  Stage(Host& host, RefPtr<ElementInterface> component, const SurfaceFormat& format);

  /// False or nothing when there is no such property, or it refuses the value.
  bool Set(const std::string& name, const std::string& value);
  std::optional<std::string> Get(const std::string& name);

  /// Confines the streams to the folder of `file`, an absolute path, applies `settings`, starts the
  /// download and activates the component. False, after a complaint, when a setting is refused.
  bool Open(const std::filesystem::path& file, std::span<const Setting> settings = {});

  /// Also updates the cursor position and key state that scripts can ask the platform for.
  Result Send(const InputEvent& event);

  /// One Tick and one Render at `seconds`. Answers the part of the surface that was drawn again.
  IntRect Frame(double seconds);

  /// Gives the surface another size, which the next frame fits the content into.
  void Resize(int32_t width, int32_t height);

  /// Whether a drawing was built or a movie's header was accepted. The load events fire either way.
  bool HasContent();
  bool HasDrawing();

  ElementInterface& Component() { return *component_; }
  Surface& GetSurface() { return surface_; }

 private:
  Host& host_;
  RefPtr<ElementInterface> component_;
  Surface surface_;
  bool resized_ = false;
};

}  // namespace reelpane::host
