/*
 * Turns host events into input for the player and the SVG shapes, and command texts into calls on
 * the scene. An event is decoded into an input and two numbers; the player gets it first, then,
 * unless it is a key, the shape found for it. A command is either run as a script or delivered as
 * a message to the scene's command target. Input may replace the content, so it is held by
 * reference and checked again between steps.
 */
#include "component/command_line.h"
#include "component/view.h"
#include "framework/reflection/property_ref.h"
#include "svg/elements/svg_shape.h"

namespace reelpane {
namespace {

struct EventName {
  std::string_view name;
  UserInput input;
};

constexpr EventName kEventNames[] = {
    {"MouseLeftDown", UserInput::kPress},   {"MouseRightDown", UserInput::kPress},
    {"MouseLeftUp", UserInput::kRelease},   {"MouseRightUp", UserInput::kRelease},
    {"MouseMove", UserInput::kMove},        {"MouseDrag", UserInput::kMove},
    {"MouseSceneEnter", UserInput::kEnter}, {"MouseDragEnter", UserInput::kEnter},
    {"MouseSceneExit", UserInput::kLeave},  {"MouseDragExit", UserInput::kLeave},
    {"MouseLeftClick", UserInput::kClick},  {"MouseRightClick", UserInput::kClick},
    {"KeyDown", UserInput::kKeyDown},       {"KeyUp", UserInput::kKeyUp},
};

UserInput InputNamed(TextView name) {
  for (const EventName& row : kEventNames) {
    if (row.name == name) return row.input;
  }
  return UserInput::kNone;
}

constexpr bool IsKey(UserInput input) { return input == UserInput::kKeyDown || input == UserInput::kKeyUp; }

/// For a key, x is the character and y the key code.
struct DecodedEvent {
  UserInput input = UserInput::kNone;
  int32_t x = 0;
  int32_t y = 0;
};

/// Nothing when the event's coordinates cannot be read.
std::optional<DecodedEvent> Decode(ElementInterface& event, ScriptObjectInterface* arguments) {
  DecodedEvent decoded;
  bool valid = event.ReadProperty("ucrd"_cc, decoded.x) && event.ReadProperty("vcrd"_cc, decoded.y);
  // The arguments count only as a pair: with x = 5 and no y, the event's own coordinates stay. A
  // full pair also makes up for coordinates that the event cannot supply.
  if (int32_t x = 0, y = 0; arguments && arguments->FindInteger("x", &x) && arguments->FindInteger("y", &y)) {
    decoded = {.x = x, .y = y};
    valid = true;
  }

  // The mouse is known by the event's name, a key by a reflected member.
  if (const UserInput input = InputNamed(*event.NameString()); !IsKey(input)) decoded.input = input;
  if (String name; ReflectFindProperty(&event, "EventName").GetValue(&name) && IsKey(InputNamed(name))) {
    decoded.input = InputNamed(name);
    // Replaces the earlier verdict, so a key event with good coordinates but no readable key code
    // is refused.
    valid = event.ReadProperty("char"_cc, decoded.x) && event.ReadProperty("key_"_cc, decoded.y);
  }

  const UserInput stated = InputNamed(arguments ? arguments->FindText("MouseEvent") : nullptr);
  if (stated == UserInput::kMove || stated == UserInput::kPress || stated == UserInput::kRelease) {
    decoded.input = stated;
  }
  return valid ? std::optional(decoded) : std::nullopt;
}

}  // namespace

Result ReelpaneView::HandleEvent(ScriptObjectInterface* arguments, SceneServiceInterface* scene) {
  ElementInterface* element = scene ? scene->CurrentEvent() : nullptr;
  const std::optional<DecodedEvent> event = element ? Decode(*element, arguments) : std::nullopt;
  if (!event) return kErrBadArgument;

  reserve_->Refill();
  const HostCall call(*this);
  const auto [input, x, y] = *event;
  // The player gets a click as a press and a release at the same point, while the shapes get it
  // whole.
  if (input == UserInput::kClick) {
    SendPlayerInput(UserInput::kPress, x, y);
    SendPlayerInput(UserInput::kRelease, x, y);
  } else if (input != UserInput::kNone) {
    SendPlayerInput(input, x, y);
  }
  if (content_ && !IsKey(input)) SendSvgInput(input, x, y);
  return kOk;
}

Result ReelpaneView::RegisterEventTarget(EventTargetContainerInterface* container) {
  if (!container) return kErrBadArgument;
  const String& name = *NameString();
  if (name.IsEmpty()) return kOk;
  const int32_t index = container->FindTarget(name.Text());
  if (index < 0) return container->AddTarget(name.Text(), this);
  // Registering the same element twice is fine, but a name held by another element is refused.
  return container->TargetAt(index) == this ? kOk : kErrBadArgument;
}

bool ReelpaneView::SendPlayerInput(UserInput input, int32_t x, int32_t y) {
  const CountedPtr<Content> content = content_;
  // The driver was given a bare pointer to the device, so both are held until HandleInput returns,
  // even if the members are released meanwhile.
  const RefPtr<RenderDevice> device = device_;
  const CountedPtr<RenderDriver> driver = driver_;
  return content && driver &&
         content->player->HandleInput(driver.Get(), static_cast<InputCode>(input), x, y) != InputResult::kNo;
}

void ReelpaneView::SendSvgInput(UserInput input, int32_t x, int32_t y) {
  const CountedPtr<Content> content = content_;
  const CountedPtr<SvgShape> shape = FindSvgHandlerShape(input);
  // Updated before a handler runs, so that an event raised from within it is compared with the new
  // shape.
  const CountedPtr<SvgShape> previous = std::exchange(hovered_, shape);
  if (input == UserInput::kMove && shape != previous) {
    // Going from shape A to shape B sends leave to A and enter to B, but not the move itself. The
    // next move over B arrives as kMove.
    RunSvgHandler(previous.Get(), UserInput::kLeave, x, y);
    // The leave handler may have replaced the content, and `shape` would then belong to the old
    // drawing.
    if (content_ == content) RunSvgHandler(shape.Get(), UserInput::kEnter, x, y);
  } else {
    RunSvgHandler(shape.Get(), input, x, y);
  }
}

Result ReelpaneView::Command(Doc* timeline, std::string_view text) {
  if (!timeline || text.empty() || text.front() == '\0') return kErrBadArgument;
  const RefPtr<CommandTargetInterface> target = scene_ ? scene_->CommandTarget() : nullptr;
  if (!target) return kErrNoInterface;
  const std::optional<CommandLine> line = CommandLine::Parse(text);
  if (!line) return kErrOutOfMemory;
  const std::optional<ScriptLanguage> language = line->Language();
  return language ? RunScriptCommand(*target, *line, *language) : SendMessageCommand(*target, *line);
}

Result ReelpaneView::RunScriptCommand(CommandTargetInterface& target, const CommandLine& line,
                                      ScriptLanguage language) {
  const char* script = line.Script();
  if (!script) return kErrBadArgument;
  // The engine is made for the first script and kept for later ones. After a failure the pointer
  // is emptied, so the next command tries again.
  if (!scriptEngine_ && host_->Create(scriptEngine_) != kOk) scriptEngine_.Release();
  if (!scriptEngine_ || scriptEngine_->SetScript(script, language) != kOk) return kErrOutOfMemory;
  const RefPtr<EventTargetInterface> runner = QueryEventTarget(scriptEngine_.Get());
  return runner ? runner->HandleEvent(target.Receiver(), scene_.Get()) : kErrNoInterface;
}

Result ReelpaneView::SendMessageCommand(CommandTargetInterface& target, const CommandLine& line) {
  const int32_t handle = target.FindCommand(line.name.Text());
  if (handle == CommandTargetInterface::kUnknownCommand) return kErrNotFound;
  RefPtr<MessageInterface> message;
  if (const Result result = host_->Create(message); result != kOk) return result;
  const RefPtr<ScriptObjectInterface> receiver = target.Receiver();
  if (!message || !receiver) return kErrOutOfMemory;
  FillMessage(line.arguments, *message);

  const RefPtr<IKvqCallbackInterface> callback = QueryKvqCallbackInterface(receiver.Get());
  const bool delivered = callback ? callback->CallCommand(message.Get(), scene_.Get(), GetVersion())
                                  : receiver->Invoke(message.Get(), scene_.Get());
  if (!delivered) return kErrOutOfMemory;
  // The invocation stays open until the command is released, and the outcome of that release is
  // what the caller gets.
  const Result result = target.ReleaseCommand(handle);
  receiver->EndInvoke();
  return result;
}

}  // namespace reelpane
