#include "player/script/script_context.h"
#include "player/swf/movie_loader.h"

namespace reelpane {
namespace {

/// Moves past a list of actions and the zero that ends it.
void SkipActions(SwfStream& stream) {
  constexpr uint8_t kHasOperands = 0x80;
  while (const uint8_t code = stream.ReadU8()) {
    if (code & kHasOperands) stream.ReadBytes(stream.ReadU16());
  }
}

}  // namespace

void MovieLoader::ShowFrame() {
  ++frameNumber_;
  doc_->SetDuration(FrameTime());
  doc_->FrameLoaded(frameNumber_ - 1);
}

void MovieLoader::DoAction() {
  DisplayInstance& root = *doc_->GetRoot();
  ReadActionRecord(root, root.FrameActions(), frameNumber_, ActionKind::kFrame);
}

void MovieLoader::DoInitAction() {
  stream_.ReadU16();  // The sprite that it is meant to set up.
  DisplayInstance& root = *doc_->GetRoot();
  ReadActionRecord(root, root.FrameActions(), frameNumber_, ActionKind::kInit);
}

/// `key` is a frame or, for clip events and button conditions, a set of bits that each get the record.
void MovieLoader::ReadActionRecord(DisplayInstance& holder, ActionList& list, uint32_t key, ActionKind kind) {
  MarkActions(holder);
  const uint32_t start = stream_.Position();
  SkipActions(stream_);
  const ActionRecord record{kind, start, stream_.Position() - start};
  if (record.length == 0 || stream_.Bytes()[start] == 0) return;

  auto add = [&](uint32_t singleKey) {
    if (holder.GetAllowance().Take(kBytesPerTimelineEntry)) list.Insert(singleKey, record);
  };
  if (kind == ActionKind::kFrame || kind == ActionKind::kInit) return add(key);
  constexpr uint32_t kLastEventBit = 0x100;
  for (uint32_t bit = 1; bit <= kLastEventBit; bit <<= 1) {
    if (key & bit) add(bit);
  }
}

/// The movie's root is told too, because `holder` may not be on the stage yet.
void MovieLoader::MarkActions(DisplayInstance& holder) {
  holder.MarkChanged();
  rootDoc_->GetRoot()->MarkChanged();
}

void MovieLoader::FrameLabel() {
  const std::string_view name = stream_.ReadString();
  if (!doc_->GetRoot()->GetAllowance().Take(kBytesPerTimelineEntry + name.size())) return;
  doc_->AddLabel(name).frame = frameNumber_;
}

void MovieLoader::SetBackgroundColor() {
  constexpr float kChannelUnit = 0.003921569f;
  Point3 color;
  for (float* channel : {&color.x, &color.y, &color.z}) *channel = stream_.ReadU8() * kChannelUnit;
  // A colour that arrives while the movie plays shows everywhere, not only where something changes next.
  if (color != doc_->GetBackgroundColor()) doc_->InvalidateRect(kWholeArea);
  doc_->SetBackgroundColor(color);
}

void MovieLoader::NameCharacter() {
  CharObject* character = Dictionary().Find(stream_.ReadU16());
  if (character) character->SetName(stream_.ReadString());
}

void MovieLoader::ExportAssets() {
  const ScriptString tableName = "[LinkageFieldExport]";
  if (!scriptContext_->FindVariable(tableName))
    scriptContext_->DefineNamedValue(tableName, ScriptValue::NewObject());
  const ScriptValue* table = scriptContext_->FindVariable(tableName);
  if (!table) return;

  ScriptValue exports = *table;
  for (uint32_t count = stream_.ReadU16(); count > 0 && stream_.Available() > 0; --count) {
    if (!SpendWork(kWorkPerTag)) return;
    const int32_t id = stream_.ReadU16();
    exports.SetOwnMember(ScriptValue::Integer(id), stream_.ReadString());
  }
}

}  // namespace reelpane
