#include "player/doc/tab_order.h"

#include "foundation/text.h"
#include "player/core/tree_visit.h"
#include "player/doc/doc.h"
#include "player/script/script_context.h"

namespace reelpane {
namespace {

bool IsStop(ButtonInstance* button) {
  return button->IsOnStage() && button->GetEnclosingClip()->HasFocusRect();
}

template <typename Iterator>
ButtonInstance* FirstStopAfter(const ButtonInstance* from, Iterator begin, Iterator end) {
  if (from && (begin = std::find(begin, end, from)) != end) ++begin;
  const Iterator stop = std::find_if(begin, end, IsStop);
  return stop == end ? nullptr : *stop;
}

}  // namespace

TabOrder::TabOrder(Doc& doc) {
  ScriptContext* const context = doc.GetScriptContext();
  const ScriptValue* const enabled = context ? context->FindVariable("_root._focusrect") : nullptr;
  std::unordered_set<const ButtonInstance*> seen;
  if (enabled && enabled->ToInteger() != 0) FindTabStopsIn(*doc.GetRoot(), seen);
}

void TabOrder::FindTabStopsIn(DisplayInstance& item, std::unordered_set<const ButtonInstance*>& seen) {
  const TreeVisit visit;
  if (!visit) return;
  if (auto* button = As<ButtonInstance>(&item)) {
    if (!seen.insert(button).second) return;
    buttons_.push_back(button);
  }
  for (size_t i = 0; i < item.GetTimelineChildCount(); ++i) {
    FindTabStopsIn(*item.GetTimelineChild(i)->GetInstance(), seen);
  }
  if (item.ShowsDeferredDoc()) const TreeVisit rootItem;  // Which holds no buttons.
}

std::vector<ButtonInstance*> TabOrder::Stops() const {
  std::vector<ButtonInstance*> stops;
  std::copy_if(buttons_.begin(), buttons_.end(), std::back_inserter(stops), IsStop);
  return stops;
}

ButtonInstance* TabOrder::NextTabStop(const ButtonInstance* from, bool backward) const {
  return backward ? FirstStopAfter(from, buttons_.rbegin(), buttons_.rend())
                  : FirstStopAfter(from, buttons_.begin(), buttons_.end());
}

ButtonInstance* TabOrder::At(int32_t index) const {
  if (index == -1) return NextTabStop(nullptr, true);
  const std::vector<ButtonInstance*> stops = Stops();
  return index >= 0 && index < std::ssize(stops) ? stops[index] : nullptr;
}

std::optional<int32_t> TabOrder::IndexOfClip(std::string_view name) const {
  int32_t index = 0;
  for (ButtonInstance* stop : Stops()) {
    DisplayInstance* const clip = stop->GetEnclosingClip();
    if (EqualsNoCase(clip->GetName(), name) || clip->GetTargetPath(true) == name) return index;
    if (WorkBudget::IsExhausted()) break;
    ++index;
  }
  return std::nullopt;
}

}  // namespace reelpane
