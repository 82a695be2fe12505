/*
 * Runs one component on one surface, from loading a file to drawing frames. The constructor
 * prepares the component, Open configures and activates it, and after that Send feeds it input
 * while Frame advances and draws it. Properties are reached by name through Bind, with values
 * passed as text. The dirty rectangle that the scene collects decides how much of the surface a
 * frame paints again.
 */
#include "host/services/stage.h"

#include <fstream>

#include "framework/com/object_interface.h"
#include "framework/host/renderer_tool.h"
#include "framework/reflection/property_path.h"
#include "host/services/file_url.h"
#include "platform/desktop.h"
#include "platform/input_state.h"
#include "platform/time.h"

namespace reelpane::host {
namespace {

/// The version of the scene description that this host would have read its settings from.
constexpr int32_t kSceneVersion = 316;

// A file that is missing or shorter than three bytes leaves zeros in the signature, which match
// neither form. "FWS" begins a plain movie and "CWS" a compressed one.
bool BeginsLikeMovie(const std::filesystem::path& file) {
  std::string signature(3, '\0');
  std::ifstream(file, std::ios::binary).read(signature.data(), std::ssize(signature));
  return signature == "FWS" || signature == "CWS";
}

/// A movie's call is one name, whatever dots and however many characters its arguments have.
PropertyRef Bind(ElementInterface& component, const std::string& name) {
  const PropertyRef member = ReflectFindProperty(&component, name.c_str());
  return member ? member : BindPropertyPath(&component, name.c_str());
}

}  // namespace

Stage::Stage(Host& host, RefPtr<ElementInterface> component, const SurfaceFormat& format)
    : host_(host), component_(std::move(component)), surface_(format) {
  // The component packs 16-bit pixels as the screen does.
  if (format.depth == 16) Desktop::SetScreenMode({.bitsPerPixel = 16, .channels = {5, 6, 5}});
  component_->SetVersion(kSceneVersion);
}

bool Stage::Set(const std::string& name, const std::string& value) {
  return Bind(*component_, name).SetValue(String(value));
}

std::optional<std::string> Stage::Get(const std::string& name) {
  String value;
  if (!Bind(*component_, name).GetValue(&value)) return std::nullopt;
  return std::string(value.View());
}

bool Stage::Open(const std::filesystem::path& file, std::span<const Setting> settings) {
  host_.GetDownloads().SetFolder(file.parent_path());
  // Joining an empty name adds a closing slash, so /a/b/c.swf gives the base /a/b/ and relative
  // names resolve inside the folder.
  Set("Base", FileUrl(file.parent_path() / ""));
  Set("Preload", "1");
  if (BeginsLikeMovie(file)) {
    Set("Loop", "1");
    Set("FillBackground", "1");
  }
  // These come after the defaults above and can therefore override them. The first refusal returns
  // before Path is set, so no download has begun.
  for (const Setting& setting : settings) {
    if (Set(setting.name, setting.value)) continue;
    host_.GetTranscript().Complain("cannot set " + setting.name + " to " + setting.value);
    return false;
  }
  // Even a refused attach leaves the component with the tool that shows a layer cache.
  Query<RendererAttachInterface>(component_.Get())->AttachRenderer(nullptr, nullptr);
  component_->Reconnect();
  // Path starts the download, so the folder, the base and the settings must be in place by now.
  Set("Path", FileUrl(file));
  return component_->SetActive(true);
}

Result Stage::Send(const InputEvent& event) {
  // The platform state changes before the event is delivered, so a handler that asks for the
  // cursor or a key sees the new state.
  if (event.IsKey()) {
    // A b of 0 means that no key code was given, and the code is then found from the character in
    // a.
    const uint8_t key = event.b != 0 ? event.b : InputState::KeyForCharacter(static_cast<char>(event.a));
    // A key event with any name but KeyDown counts as a release.
    InputState::SetKeyDown(key, event.name == "KeyDown");
  } else {
    InputState::SetCursorPosition({event.a, event.b});
  }
  return host_.GetScene().Deliver(event, *QueryEventTarget(component_.Get()));
}

IntRect Stage::Frame(double seconds) {
  // The clock is set before Tick and Render, so that both see the time of this frame.
  Time::SetClock(seconds);
  const auto time = static_cast<float>(seconds);
  component_->Tick(&surface_, time);
  // Taken after Tick, so that what Tick changes is drawn in this frame. Whatever is reported
  // during Render waits for the next one.
  const IntRect changed = host_.GetScene().TakeDirtyRect();
  // The first frame after a resize draws the whole surface; exchange clears the flag, so later
  // frames go back to the changed part.
  surface_.BeginUpdate(std::exchange(resized_, false) ? surface_.Bounds() : changed);
  component_->Render(&surface_, time, RenderMode::kForeground);
  return surface_.UpdateRect();
}

void Stage::Resize(int32_t width, int32_t height) {
  // Only the size changes; the depth is read from the present buffer.
  surface_.Reset({width, height, surface_.Pixels()->bitsPerPixel});
  Set("Init", "1");
  resized_ = true;
}

// For a movie it matters only that the version can be read, not what it says.
bool Stage::HasContent() { return HasDrawing() || Get("SWF.$version"); }

bool Stage::HasDrawing() {
  RefPtr<ObjectInterface> drawing;
  return ReflectFindProperty(component_, "SVG").GetValue(&drawing);
}

}  // namespace reelpane::host
