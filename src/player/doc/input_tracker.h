#pragma once

#include "player/display/button_instance.h"
#include "player/doc/input_code.h"
#include "player/doc/tab_order.h"

namespace reelpane {

/// Turns the input of a top-level document into clip events, button states, button actions and focus.
class InputTracker {
 public:
  explicit InputTracker(Doc& doc) : doc_(doc) {}

  InputResult Handle(RenderDriver* driver, InputCode code, int32_t x, int32_t y);

  DisplayInstance* GetLastHitInstance() const { return lastHitInstance_.Get(); }
  ButtonInstance* GetFocusButton() const { return focusButton_.Get(); }
  /// The pointer is heeded again from here on, even if it has left.
  void OnClipRemoved() { pointerOutside_ = false; }

 private:
  /// What an input is aimed at: a placement and, when that shows one, its button.
  struct Subject {
    static Subject Of(ButtonInstance* button) { return {button ? button->GetOwner() : nullptr, button}; }
    friend bool operator==(const Subject&, const Subject&) = default;
    bool IsButtonOnStage(StageTest test) const { return button && button->IsOnStage(instance.Get(), test); }

    CountedPtr<DisplayInstance> instance;
    CountedPtr<ButtonInstance> button;
  };

  InputResult OnPointer(RenderDriver* driver, InputCode code, int32_t x, int32_t y);
  InputResult OnKey(RenderDriver* driver, bool down, int32_t character, int32_t key);
  InputResult OnTabCommand(RenderDriver* driver, InputCode code, int32_t index, int32_t key);
  void SendKey(RenderDriver* driver, bool down, int32_t character, int32_t key);
  Subject FindSubjectAt(RenderDriver* driver, int32_t x, int32_t y);

  bool MoveFocus(const TabOrder& order, ButtonInstance* candidate, bool backward);
  bool PageAllowsTab(const TabOrder& order, ButtonInstance& candidate, bool backward);

  void Press(const Subject& subject);
  void Move(Subject subject);
  void MoveHover(Subject& subject);
  void Release(const Subject& subject);
  void Transition(Subject subject, ButtonState state, ButtonCondition condition);
  void Run(Subject subject, ButtonCondition condition);
  bool IsDraggingPressed() const;

  Doc& doc_;
  Subject pressed_;
  Subject hover_;  ///< Under the pointer, or else the button that has the focus.
  CountedPtr<ButtonInstance> focusButton_;
  WeakPtr<DisplayInstance> lastHitInstance_;
  bool pointerOutside_ = false;
};

}  // namespace reelpane
