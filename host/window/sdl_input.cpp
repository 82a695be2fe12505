/*
 * Turns SDL events into the named input events of the movie. TranslateInput chooses by event type
 * and passes keys, buttons and window crossings to a helper each, which returns nothing for what
 * it does not handle. Mouse events carry the pointer's position in their two numbers; key events
 * carry the typed character and a key code.
 */
#include "host/window/sdl_input.h"

#include <cctype>
#include <string_view>

#include "platform/input_state.h"

namespace reelpane::host {
namespace {

struct KeyRow {
  SDL_Keycode symbol;
  uint8_t key;
};

// Searched before the character path. Delete has to be here, since TranslateKey's range check ends
// just below it.
constexpr KeyRow kKeysWithoutCharacter[] = {
    {SDLK_LSHIFT, virtual_key::kShift},
    {SDLK_RSHIFT, virtual_key::kShift},
    {SDLK_LCTRL, virtual_key::kControl},
    {SDLK_RCTRL, virtual_key::kControl},
    {SDLK_LALT, virtual_key::kAlt},
    {SDLK_RALT, virtual_key::kAlt},
    {SDLK_PAGEUP, virtual_key::kPageUp},
    {SDLK_PAGEDOWN, virtual_key::kPageDown},
    {SDLK_HOME, virtual_key::kHome},
    {SDLK_END, virtual_key::kEnd},
    {SDLK_LEFT, virtual_key::kLeft},
    {SDLK_RIGHT, virtual_key::kRight},
    {SDLK_UP, virtual_key::kUp},
    {SDLK_DOWN, virtual_key::kDown},
    {SDLK_INSERT, virtual_key::kInsert},
    {SDLK_DELETE, virtual_key::kDelete},
    {SDLK_CAPSLOCK, virtual_key::kCapsLock},
};

/// What the key types on a US keyboard.
int32_t TypedCharacter(char plain, uint16_t modifiers) {
  // The two strings pair up by position: '1' and '!' both stand at index 1.
  constexpr std::string_view kPlain = "`1234567890-=[]\\;',./";
  constexpr std::string_view kShifted = "~!@#$%^&*()_+{}|:\"<>?";
  const bool shift = modifiers & KMOD_SHIFT;
  // Shift and Caps Lock cancel each other for letters, and Caps Lock leaves digits and signs
  // alone.
  if (std::isalpha(plain))
    return shift != static_cast<bool>(modifiers & KMOD_CAPS) ? std::toupper(plain) : plain;
  const size_t index = kPlain.find(plain);
  return shift && index != kPlain.npos ? kShifted[index] : plain;
}

std::optional<InputEvent> TranslateKey(const char* name, const SDL_Keysym& key) {
  for (const KeyRow& row : kKeysWithoutCharacter) {
    if (row.symbol == key.sym) return InputEvent{name, 0, row.key};
  }
  // The keypad's Enter has a keycode far above the character range and would be dropped by the
  // next check.
  const SDL_Keycode symbol = key.sym == SDLK_KP_ENTER ? SDLK_RETURN : key.sym;
  // Keeps codes 1 to 126, which fit a char and are valid arguments for isalpha.
  if (symbol <= SDLK_UNKNOWN || symbol >= SDLK_DELETE) return std::nullopt;
  const auto plain = static_cast<char>(symbol);
  // The key code comes from the unshifted character, so a key's release matches its press even if
  // Shift was let go in between.
  return InputEvent{name, TypedCharacter(plain, key.mod), InputState::KeyForCharacter(plain)};
}

std::optional<InputEvent> TranslateButton(const char* action, const SDL_MouseButtonEvent& event) {
  if (event.button != SDL_BUTTON_LEFT && event.button != SDL_BUTTON_RIGHT) return std::nullopt;
  // Joined with the action, this gives names such as "MouseLeftDown".
  const std::string button = event.button == SDL_BUTTON_LEFT ? "MouseLeft" : "MouseRight";
  return InputEvent{button + action, event.x, event.y};
}

std::optional<InputEvent> TranslateCrossing(const SDL_WindowEvent& event) {
  if (event.event != SDL_WINDOWEVENT_ENTER && event.event != SDL_WINDOWEVENT_LEAVE) return std::nullopt;
  InputEvent crossing{event.event == SDL_WINDOWEVENT_ENTER ? "MouseSceneEnter" : "MouseSceneExit"};
  // A window event holds no pointer position, so SDL's last known one is used.
  SDL_GetMouseState(&crossing.a, &crossing.b);
  return crossing;
}

}  // namespace

std::optional<InputEvent> TranslateInput(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      // The state is a mask of the buttons held down, so a move with any of them held is a drag.
      return InputEvent{event.motion.state ? "MouseDrag" : "MouseMove", event.motion.x, event.motion.y};
    case SDL_MOUSEBUTTONDOWN:
      return TranslateButton("Down", event.button);
    case SDL_MOUSEBUTTONUP:
      return TranslateButton("Up", event.button);
    case SDL_KEYDOWN:
      return TranslateKey("KeyDown", event.key.keysym);
    case SDL_KEYUP:
      return TranslateKey("KeyUp", event.key.keysym);
    case SDL_WINDOWEVENT:
      return TranslateCrossing(event.window);
    default:
      return std::nullopt;
  }
}

}  // namespace reelpane::host
