#include <algorithm>

#include "foundation/text.h"
#include "player/characters/edit_text_instance.h"
#include "player/characters/static_text.h"
#include "player/script/script_context.h"
#include "player/swf/movie_loader.h"
#include "player/swf/records.h"
#include "player/swf/shape_decoder.h"

namespace reelpane {
namespace {

enum class FontFlag : uint16_t {
  kBold = 0x01,
  kItalic = 0x02,
  kWideCodes = 0x04,
  kWideOffsets = 0x08,
  kLayout = 0x80
};

enum class RecordFlag : uint8_t { kX = 0x01, kY = 0x02, kColor = 0x04, kFont = 0x08, kStyle = 0x80 };

enum class FieldFlag : uint32_t {
  kUseOutlines = 0x0001,
  kHtml = 0x0002,
  kBorder = 0x0008,
  kHasLayout = 0x0020,
  kHasFont = 0x0100,
  kHasMaxLength = 0x0200,
  kHasColor = 0x0400,
  kPassword = 0x1000,
  kWordWrap = 0x4000,
  kHasText = 0x8000,
};

/// What a glyph of a text is charged to the allowance. It is more than its size, for its bounds take time.
constexpr size_t kTextGlyphBytes = 32;

/// A byte for the length, then the name, which may include a NUL at its end.
std::string_view ReadFontName(SwfStream& stream) {
  const std::span<const uint8_t> bytes = stream.ReadBytes(stream.ReadU8());
  const std::string_view name(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return name.substr(0, name.find('\0'));
}

void ReadCodes(SwfStream& stream, FontChar& font, bool wide) {
  for (int32_t i = 0; i < font.GetGlyphCount() && stream.Available() > 0; ++i) {
    font.SetCode(i, wide ? stream.ReadU16() : stream.ReadU8());
  }
}

/// Leaves out what only editing would need, and the margins, which drawing ignores.
FieldFormat ReadFieldFormat(SwfStream& stream, const CharacterDictionary& dictionary, Flags<FieldFlag> flags,
                            int movieVersion) {
  constexpr int kFirstUtf8Version = 6;
  FieldFormat format{.wordWrap = flags.Has(FieldFlag::kWordWrap),
                     .border = flags.Has(FieldFlag::kBorder),
                     .html = flags.Has(FieldFlag::kHtml),
                     .password = flags.Has(FieldFlag::kPassword),
                     .useOutlines = flags.Has(FieldFlag::kUseOutlines)};
  if (movieVersion >= kFirstUtf8Version) format.encoding = TextEncoding::kUtf8;
  if (flags.Has(FieldFlag::kHasFont)) {
    format.font = FontChar::From(dictionary.Find(stream.ReadU16()));
    format.fontHeight = stream.ReadS16();
  }
  if (flags.Has(FieldFlag::kHasColor)) format.color = ReadColor(stream, true);
  if (flags.Has(FieldFlag::kHasMaxLength)) stream.ReadU16();
  if (flags.Has(FieldFlag::kHasLayout)) {
    // The file counts from kLeft, having no number for kNone.
    format.align = static_cast<TextAlign>(static_cast<uint8_t>(stream.ReadU8() + 1));
    stream.ReadBytes(4 * sizeof(uint16_t));  // Two margins, the indent and the leading.
  }
  return format;
}

}  // namespace

/// Reads a table of offsets and the outlines that they lead to, and stops just after the table.
void MovieLoader::ReadGlyphs(FontChar& font, int32_t count, bool wideOffsets) {
  if (!allowance_.Take(count * (sizeof(Shape) + kStyleBytes)) || !font.SetGlyphCount(count)) return;
  const uint32_t table = stream_.Position();
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t offset = wideOffsets ? stream_.ReadU32() : stream_.ReadU16();
    const uint32_t nextEntry = stream_.Position();
    const auto glyph = MakeCounted<Shape>();
    glyph->SetOwningDoc(doc_.Get());
    stream_.SeekFrom(table, offset);
    DecodeGlyph(Source(), *glyph);
    font.SetGlyph(i, glyph.Get());
    stream_.Seek(nextEntry);
  }
}

void MovieLoader::DefineFont() {
  FontChar* font = AddDefinition<FontChar>(stream_.ReadU16());
  if (!font) return;
  // The first outline follows the table, so its offset tells how long that is.
  const uint32_t table = stream_.Position();
  const int32_t count = stream_.ReadU16() / sizeof(uint16_t);
  stream_.Seek(table);
  ReadGlyphs(*font, count, false);
}

void MovieLoader::DefineFont2() {
  FontChar* font = AddDefinition<FontChar>(stream_.ReadU16());
  if (!font) return;
  const auto flags = Flags<FontFlag>::FromBits(stream_.ReadU16());
  font->SetName(ReadFontName(stream_));
  font->bold = flags.Has(FontFlag::kBold);
  font->italic = flags.Has(FontFlag::kItalic);

  if (const int32_t count = stream_.ReadU16()) {
    const uint32_t table = stream_.Position();
    const bool wideOffsets = flags.Has(FontFlag::kWideOffsets);
    ReadGlyphs(*font, count, wideOffsets);
    if (font->GetGlyphCount() == 0) return;
    stream_.SeekFrom(table, wideOffsets ? stream_.ReadU32() : stream_.ReadU16());
    ReadCodes(stream_, *font, flags.Has(FontFlag::kWideCodes));
  }
  if (!flags.Has(FontFlag::kLayout)) return;
  font->ascent = stream_.ReadU16();
  font->descent = stream_.ReadU16();
  font->leading = stream_.ReadU16();
  for (int32_t i = 0; i < font->GetGlyphCount(); ++i) font->SetAdvance(i, stream_.ReadU16());
}

void MovieLoader::DefineFontInfo(bool withLanguage) {
  constexpr uint8_t kWideCodes = 0x01;
  FontChar* font = FontChar::From(Dictionary().Find(stream_.ReadU16()));
  if (!font) return;
  font->SetName(ReadFontName(stream_));
  const bool wideCodes = stream_.ReadU8() & kWideCodes;
  if (withLanguage) stream_.ReadU8();
  ReadCodes(stream_, *font, wideCodes);
}

void MovieLoader::DefineText(bool withAlpha) {
  StaticText* text = AddDefinition<StaticText>(stream_.ReadU16());
  if (!text) return;
  stream_.ReadRect();  // The bounds, which are computed from the glyphs instead.
  text->SetMatrix(ReadMatrix(stream_));
  const int glyphBits = stream_.ReadU8();
  const int advanceBits = stream_.ReadU8();
  if (std::max(glyphBits, advanceBits) > SwfStream::kMaxFieldBits) return;
  while (std::optional<TextRecord> record = ReadTextRecord(glyphBits, advanceBits, withAlpha)) {
    if (!text->AddRecord(std::move(*record))) break;
  }
  text->Compact();
}

/// Empty at the end of the list, and when there is no room for the record.
std::optional<TextRecord> MovieLoader::ReadTextRecord(int glyphBits, int advanceBits, bool withAlpha) {
  const auto flags = Flags<RecordFlag>::FromBits(stream_.ReadU8());
  if (flags.IsEmpty()) return std::nullopt;

  TextRecord record;
  uint32_t count = flags.Bits();  // A record without a style is only its count.
  if (flags.Has(RecordFlag::kStyle)) {
    if (flags.Has(RecordFlag::kFont)) record.font = FontChar::From(Dictionary().Find(stream_.ReadU16()));
    if (flags.Has(RecordFlag::kColor)) record.color = ReadColor(stream_, withAlpha);
    if (flags.Has(RecordFlag::kX)) record.x = stream_.ReadS16();
    if (flags.Has(RecordFlag::kY)) record.y = stream_.ReadS16();
    if (flags.Has(RecordFlag::kFont)) record.heightFactor = stream_.ReadU16() * FontChar::kOutlineScale;
    count = stream_.ReadU8();
  }
  if (!allowance_.Take(2 * sizeof record + count * kTextGlyphBytes) || !record.glyphs.SetSize(count)) {
    return std::nullopt;
  }
  for (TextRecord::Glyph& glyph : record.glyphs) {
    glyph.index = stream_.ReadUBits(glyphBits);
    glyph.advance = stream_.ReadSBits(advanceBits);
  }
  return record;
}

/// The first pass leaves an inactive field that stands for the definition. Only a copy is bound.
void MovieLoader::DefineEditText(GeneratedId generatedId) {
  if (!DisplayInstance::CanCreate()) return;
  const ParseContext context = CaptureContext(DefinitionKind::kEditText);
  const int32_t fileId = stream_.ReadU16();
  const IntRect bounds = stream_.ReadRect();
  stream_.Align();
  const auto flags = Flags<FieldFlag>::FromBits(stream_.ReadUBits(16));
  const auto field =
      MakeCounted<EditTextInstance>(bounds, ReadFieldFormat(stream_, Dictionary(), flags, version_));
  const std::string_view variable = stream_.ReadString();
  const std::string_view text = flags.Has(FieldFlag::kHasText) ? stream_.ReadString() : "";

  field->SetId(generatedId.value_or(fileId));
  field->SetName("~EditText" + std::to_string(field->GetId()));
  field->SetActive(generatedId.has_value());
  field->SetFrameDuration(secondsPerFrame_);
  field->SetOwningDoc(doc_.Get());
  field->SetText(text);
  Dictionary().AddCharacter(field.Get());
  if (!generatedId) return SaveParseContext(*field, context);
  if (!variable.empty()) field->Bind(scriptContext_.Get(), DefineFieldVariable(variable, text));
}

/// Gives a field's variable its first value, and answers its full path.
ScriptString MovieLoader::DefineFieldVariable(std::string_view name, std::string_view text) {
  const std::string clipPath = GetClipChainPath();
  const ScriptString path = (clipPath.empty() ? "" : clipPath + ".").append(name);
  if (!SpendWork(clipPath.size() + name.size())) return path;
  if (name.find_first_of("./:") != std::string_view::npos) {
    std::string_view last;
    ScriptValue* holder = FindFieldVariableHolder(name, last);
    if (!holder || !holder->SetOwnMember(ScriptValue::String(text), last)) {
      scriptContext_->StoreVariable(ScriptValue::String(text), path);
    }
  } else if (!name.starts_with('_') && clipChain_.back().Get()) {
    clipChain_.back().Get()->GetSelfValue().SetOwnMember(ScriptValue::String(text), name);
  }
  return path;
}

/// The value that holds the variable that `path` names from the innermost clip of the chain, and in `last`
/// the variable's own name; null when the path leads nowhere. The clips of the chain are still being read,
/// so that they answer to no name and have no "_root" or "_parent" yet: the chain stands in for them.
ScriptValue* MovieLoader::FindFieldVariableHolder(std::string_view path, std::string_view& last) {
  auto linkOf = [&](const DisplayInstance* clip) {
    const auto found = std::ranges::find(clipChain_, clip, &ChainedClip::Get);
    return clip && found != clipChain_.end() ? std::optional(found - clipChain_.begin()) : std::nullopt;
  };
  if (clipChain_.empty()) return nullptr;
  std::optional<ptrdiff_t> link = std::ssize(clipChain_) - 1;
  ScriptValue* holder = nullptr;  // Once a step has left the chain.
  for (PathStep step = ScriptValue::SplitPath(path);; step = ScriptValue::SplitPath(*step.rest)) {
    DisplayInstance* const clip = link ? clipChain_[*link].Get() : nullptr;
    if (link && !clip) return nullptr;
    if (clip) holder = &clip->GetSelfValue();
    if (!holder || step.first.empty()) return nullptr;
    if (!step.rest) {
      last = step.first;
      return holder;
    }
    const bool toParent = EqualsNoCase(step.first, "_parent");
    if (clip && toParent && *link > 0) {
      --*link;
      continue;
    }
    DisplayInstance* const next =
        clip && *link + 1 < std::ssize(clipChain_) ? clipChain_[*link + 1].Get() : nullptr;
    if (next && EqualsNoCase(step.first, next->GetName())) {
      ++*link;
      continue;
    }
    // Such names as "_root" and "_level0" mean the same from every clip of a movie.
    if (clip && step.first.starts_with('_') && !toParent && clipChain_.front().Get()) {
      holder = &clipChain_.front().Get()->GetSelfValue();
    }
    holder = holder->GetOwnMember(step.first);
    link = holder ? linkOf(holder->GetInstance()) : std::nullopt;
  }
}

}  // namespace reelpane
