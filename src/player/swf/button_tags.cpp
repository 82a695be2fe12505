/*
 * Turns button tags into ButtonInstance characters in the dictionary. DefineButton reads its
 * button at once, while DefineButton2 at first saves only where the tag lies, and reads the
 * records and actions when CopyDefinition calls it again with a generated id. Both read placement
 * records first, then actions.
 */
#include "player/display/button_instance.h"
#include "player/swf/movie_loader.h"
#include "player/swf/records.h"

namespace reelpane {

/// Null when the limits forbid another instance.
CountedPtr<ButtonInstance> MovieLoader::NewButton(int32_t id) {
  if (!DisplayInstance::CanCreate()) return nullptr;
  auto button = MakeCounted<ButtonInstance>();
  button->SetId(id);
  button->SetFrameDuration(secondsPerFrame_);
  button->SetOwningDoc(doc_.Get());
  Dictionary().AddCharacter(button.Get());
  return button;
}

/// This button is one object, which all its placements share.
void MovieLoader::DefineButton() {
  const CountedPtr<ButtonInstance> button = NewButton(stream_.ReadU16());
  if (!button) return;
  // The button is in the dictionary by now. While its id is listed here, CopyDefinition answers
  // kNoCharacter for a record that names it, so a button cannot hold itself.
  definitionsInProgress_.push_back(button->GetId());
  ReadButtonRecords(*button, false);
  definitionsInProgress_.pop_back();
  ReadActionRecord(*button, button->FrameActions(), static_cast<uint32_t>(ButtonCondition::kOverDownToOverUp),
                   ActionKind::kButtonCondition);
  button->SetState(ButtonState::kUp);
}

void MovieLoader::DefineButton2(GeneratedId generatedId) {
  const ParseContext context = CaptureContext(DefinitionKind::kButton);
  const int32_t fileId = stream_.ReadU16();
  const CountedPtr<ButtonInstance> button = NewButton(generatedId.value_or(fileId));
  if (!button) return;
  button->SetName("~Button" + std::to_string(button->GetId()));
  if (!generatedId) return SaveParseContext(*button, context);

  stream_.ReadU8();  // Whether it tracks as a menu item.
  bool hasMoreActions = stream_.ReadU16() != 0;
  ReadButtonRecords(*button, true);
  // The offsets serve only as flags for whether another record follows: with 12 above, then 40 and
  // 0 here, two records are read.
  while (hasMoreActions) {
    hasMoreActions = stream_.ReadU16() != 0;
    const uint32_t conditions = stream_.ReadU16();
    ReadActionRecord(*button, button->FrameActions(), conditions, ActionKind::kButtonCondition);
  }
  button->SetState(ButtonState::kUp);
}

void MovieLoader::ReadButtonRecords(ButtonInstance& button, bool withColorTransform) {
  while (const std::optional<PlacementRecord> record = ReadButtonRecord(withColorTransform)) {
    MarkActions(button);
    // A record that the budget refuses has still been read, which keeps the stream in step for
    // what follows.
    if (SpendWork(kWorkPerTag)) button.AddRecordInstance(*record);
  }
}

/// Empty at the end of the list.
std::optional<PlacementRecord> MovieLoader::ReadButtonRecord(bool withColorTransform) {
  PlacementRecord record;
  record.stateMask = Flags<ButtonState>::FromBits(stream_.ReadU8());
  if (record.stateMask.IsEmpty()) return std::nullopt;
  record.SetDictionary(&Dictionary());
  // CopyDefinition may read a copy from elsewhere in the stream; its Detour seeks back, so the
  // depth comes next.
  record.SetCharacterId(CopyDefinition(stream_.ReadU16()));
  record.depth = stream_.ReadU16();
  record.matrix = ReadMatrix(stream_);
  const ColorTransform transform = withColorTransform ? ReadColorTransform(stream_, true) : ColorTransform();
  if (!transform.IsIdentity()) record.colorTransform = transform;
  return record;
}

}  // namespace reelpane
