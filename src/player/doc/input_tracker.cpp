#include "player/doc/input_tracker.h"

#include "foundation/input.h"
#include "player/doc/doc.h"
#include "player/render/render_driver.h"
#include "player/script/script_context.h"

namespace reelpane {
namespace {

using enum InputCode;

constexpr int32_t kTabCharacter = '\t';
constexpr int32_t kEnterCharacter = '\r';

InputResult YesOrNo(bool yes) { return yes ? InputResult::kYes : InputResult::kNo; }

std::string ClipPath(ButtonInstance& button) { return button.GetEnclosingClip()->GetTargetPath(true); }

}  // namespace

InputResult InputTracker::Handle(RenderDriver* driver, InputCode code, int32_t x, int32_t y) {
  if (code == kHasNextTabStop) return YesOrNo(TabOrder(doc_).NextTabStop(focusButton_.Get(), x == -1));
  if (code == kHasAnyTabStop) return YesOrNo(TabOrder(doc_).NextTabStop(nullptr, false));
  if (!doc_.GetRoot()->HasActions()) return InputResult::kNo;
  switch (code) {
    case kKeyDown:
    case kKeyUp:
      return OnKey(driver, code == kKeyDown, x, y);
    case kTabToFirst:
    case kTabAway:
    case kTabToIndex:
    case kDropFocus:
      return OnTabCommand(driver, code, x, code == kTabToIndex ? x : y);
    default:
      return OnPointer(driver, code, x, y);
  }
}

// The pointer.

InputResult InputTracker::OnPointer(RenderDriver* driver, InputCode code, int32_t x, int32_t y) {
  const CountedPtr<ScriptContext> context = doc_.GetScriptContext();
  if (context) {
    if (pointerOutside_ && code != kPointerEntered) return InputResult::kYes;
    pointerOutside_ = code == kPointerLeft;
    if (pointerOutside_) {
      context->MouseMoved(nullptr, 0, 0);
      return InputResult::kYes;
    }
    if (code != kPointerEntered) context->MouseMoved(driver, x, y);
  }

  const auto announce = [&](ClipEvent event) {
    doc_.DispatchEvent(event, true);
    return FindSubjectAt(driver, x, y);
  };
  switch (code) {
    case kPointerMoved:
      Move(announce(ClipEvent::kMouseMove));
      break;
    case kPointerPressed:
      Press(announce(ClipEvent::kMouseDown));
      break;
    case kPointerReleased:
      Release(announce(ClipEvent::kMouseUp));
      break;
    default:
      FindSubjectAt(driver, x, y);
      return InputResult::kHandled;
  }
  if (context) context->DragUpdate();
  doc_.ProcessJumps();
  return InputResult::kHandled;
}

/// The topmost button at that point, even beneath other things; without one, the topmost instance.
InputTracker::Subject InputTracker::FindSubjectAt(RenderDriver* driver, int32_t x, int32_t y) {
  Subject subject;
  if (driver && doc_.HitTest(*driver, x, y)) {
    subject.instance = As<DisplayInstance>(driver->GetHitObject());
    for (const WeakPtr<DisplayInstance>& hit : driver->GetHitList()) {
      if (hit && hit->GetPlacedButton()) subject = {hit.Get(), hit->GetPlacedButton()};
    }
  }
  lastHitInstance_ = subject.instance.Get();
  return subject;
}

// The keyboard.

void InputTracker::SendKey(RenderDriver* driver, bool down, int32_t character, int32_t key) {
  if (key == 0 && character != kTabCharacter) key = Input::KeyCodeForChar(static_cast<char>(character));
  if (down && doc_.GetScriptContext()) doc_.GetScriptContext()->KeyEvent(driver, character, key);
  doc_.DispatchEvent(down ? ClipEvent::kKeyDown : ClipEvent::kKeyUp, true);
  doc_.ProcessJumps();
}

InputResult InputTracker::OnKey(RenderDriver* driver, bool down, int32_t character, int32_t key) {
  SendKey(driver, down, character, key);
  if (!doc_.GetScriptContext()) return InputResult::kYes;
  if (down && character == kTabCharacter) {
    const TabOrder order(doc_);
    const bool backward = Input::IsShiftDown();
    const bool moved = MoveFocus(order, order.NextTabStop(focusButton_.Get(), backward), backward);
    return moved ? InputResult::kHandled : InputResult::kNo;
  }
  if (character != kEnterCharacter) return InputResult::kYes;

  if (focusButton_) {
    const Subject subject = Subject::Of(hover_.button.Get());
    lastHitInstance_ = subject.instance.Get();
    down ? Press(subject) : Release(subject);
    doc_.ProcessJumps();
  }
  return InputResult::kHandled;
}

InputResult InputTracker::OnTabCommand(RenderDriver* driver, InputCode code, int32_t index, int32_t key) {
  SendKey(driver, true, kTabCharacter, key);
  if (!doc_.GetScriptContext()) return InputResult::kYes;
  const TabOrder order(doc_);
  const auto focus = [&](ButtonInstance* stop, bool backward, InputResult result) {
    return MoveFocus(order, stop, backward) ? result : InputResult::kNo;
  };
  if (code == kTabToFirst) return focus(order.At(0), false, InputResult::kTabbedToFirst);
  if (code == kTabToIndex) return focus(order.At(index), index == -1, InputResult::kTabbedToIndex);
  return focus(nullptr, false, InputResult::kFocusDropped);
}

bool InputTracker::MoveFocus(const TabOrder& order, ButtonInstance* candidate, bool backward) {
  const Subject subject = Subject::Of(candidate);
  if (candidate && !PageAllowsTab(order, *candidate, backward)) return false;
  focusButton_ = subject.button;
  lastHitInstance_ = subject.instance.Get();
  Move(subject);
  doc_.ProcessJumps();
  return true;
}

/// Asks the function that the movie names for the purpose, if there is one.
bool InputTracker::PageAllowsTab(const TabOrder& order, ButtonInstance& candidate, bool backward) {
  const CountedPtr<ScriptContext> context = doc_.GetScriptContext();
  const ScriptValue* const callback = context->FindVariable("_root.__TabEventCallBackName__");
  if (!callback) return true;

  ButtonInstance* const further = order.NextTabStop(&candidate, backward);
  std::string call(callback->ToString().Text());
  call += "('" + ClipPath(candidate) + (backward ? "',0" : "',1");
  call += further ? ",1," + ClipPath(*further) + ")" : ",0)";
  const ScriptValue* const answer = context->GetVariable(call);
  return !answer || std::isnan(answer->ToNumber()) || answer->ToInteger() != 0;
}

// The states of buttons.

void InputTracker::Press(const Subject& subject) {
  if (!subject.instance || subject == pressed_) return;
  const bool isOtherButton = std::exchange(pressed_, subject).button != subject.button;
  if (subject.instance->SetButtonState(ButtonState::kDown) || isOtherButton) {
    Run(subject, ButtonCondition::kOverUpToOverDown);
  }
}

void InputTracker::Move(Subject subject) {
  if (!pressed_.instance && subject != hover_) MoveHover(subject);

  if (subject.instance && subject.instance == pressed_.instance) {
    Transition(subject, ButtonState::kDown, ButtonCondition::kOutDownToOverDown);
  } else if (pressed_.instance && !(focusButton_ && focusButton_ == pressed_.button)) {
    if (!IsDraggingPressed()) Transition(pressed_, ButtonState::kOver, ButtonCondition::kOverDownToOutDown);
  } else {
    Transition(subject, ButtonState::kOver, ButtonCondition::kIdleToOverUp);
  }
}

/// When `subject` is no button, the one that has the focus takes its place as the hover. It shows as hovered
/// again, but runs no actions: the pointer did not roll over it.
void InputTracker::MoveHover(Subject& subject) {
  const bool focusStays = !subject.instance && focusButton_ == hover_.button;
  if (const Subject old = hover_; old.instance && !focusStays) {
    old.instance->SetButtonState(ButtonState::kUp);
    Run(old, ButtonCondition::kOverUpToIdle);
  }
  if (!subject.button && focusButton_) {
    hover_ = Subject::Of(focusButton_.Get());
    subject.instance = hover_.instance;
    return;
  }
  hover_ = subject;
}

void InputTracker::Release(const Subject& subject) {
  if (!pressed_.instance) return;
  const bool isOver = subject.instance == pressed_.instance;
  Transition(
      pressed_, isOver ? ButtonState::kOver : ButtonState::kUp,
      isOver || IsDraggingPressed() ? ButtonCondition::kOverDownToOverUp : ButtonCondition::kOutDownToIdle);
  pressed_ = {};
}

void InputTracker::Transition(Subject subject, ButtonState state, ButtonCondition condition) {
  if (subject.instance && subject.instance->SetButtonState(state)) Run(subject, condition);
}

/// A button that has been taken away runs no more actions, even while it is still held as pressed, hovered or
/// focused.
void InputTracker::Run(Subject subject, ButtonCondition condition) {
  if (!subject.IsButtonOnStage(StageTest::kPresent)) return;
  subject.button->RunButtonActions(condition);
  doc_.ForceUpdate();
}

bool InputTracker::IsDraggingPressed() const {
  const ScriptContext* const context = doc_.GetScriptContext();
  return context && pressed_.instance->IsWithin(context->GetDraggedClip());
}

}  // namespace reelpane
