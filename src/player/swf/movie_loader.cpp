/*
 * Parses a movie step by step while its bytes arrive. AppendData adds bytes to the stream, and
 * Parse moves stage_ through the file header, the frame header and the tags until the declared
 * length is reached or the file is refused. A step that finds too little data leaves the stream
 * position where the step began, so that a later Parse can repeat it. Parsing needs an attached
 * document, and the constructor attaches one of its own.
 */
#include "player/swf/movie_loader.h"

#include <algorithm>

#include "player/core/work_budget.h"
#include "player/script/script_context.h"
#include "player/swf/jpeg_decoder.h"
#include "player/swf/tag.h"

namespace reelpane {
namespace {

constexpr uint32_t kFileHeaderSize = 8;

int32_t NewLoaderHandle() {
  static int32_t lastHandle = 0;
  return lastHandle = WrapAdd(lastHandle, 1);
}

/// Whether a file that begins with `bytes` can still turn out to be a movie.
bool MayBeSignature(std::span<const uint8_t> bytes) {
  // Fewer than three bytes are compared as a prefix: nothing at all, "F" or "CW" may still become
  // a movie, while "GI" may not.
  bytes = bytes.first(std::min<size_t>(bytes.size(), 3));
  return std::equal(bytes.begin(), bytes.end(), "FWS") || std::equal(bytes.begin(), bytes.end(), "CWS");
}

}  // namespace

MovieLoader::MovieLoader() : handle_(NewLoaderHandle()) {
  const auto doc = MakeCounted<SpriteDoc>();
  doc->SetName("_root");
  doc->GetRoot()->SetName("_root");
  Attach(doc.Get());
}

MovieLoader::~MovieLoader() {
  if (rootDoc_) rootDoc_->Clear();
}

// A null document detaches the loader, and Parse then makes no progress. A document that already
// has a script context keeps it; any other gets a new one.
void MovieLoader::Attach(TimelineControl* doc) {
  rootDoc_ = doc_ = doc;
  if (!doc) return;
  if (!doc->GetScriptContext()) {
    const auto context = MakeCounted<ScriptContext>();
    context->Attach(nullptr, doc);
    doc->SetScriptContext(context.Get());
  }
  scriptContext_ = doc->GetScriptContext();
  scriptContext_->SetMovie(doc);
  NameTopClip();
  SaveParseContext(*doc->GetRoot(), CaptureContext(DefinitionKind::kNone));
}

/// A movie that is loaded into a clip shares the "_root" of the movie around it.
void MovieLoader::NameTopClip() {
  // A root without a parent clip is renamed only if its name is empty or begins with '~'. The
  // names defined below all lead to the value of the one top clip.
  DisplayInstance* top = rootDoc_->GetRoot();
  if (top->GetParentClip()) {
    top = top->GetTopOwner();
  } else if (top->GetName().empty() || top->GetName().front() == '~') {
    top->SetName("_root");
  }
  for (const char* name : {top->GetNameCStr(), "_root", "root", "_level0"}) {
    scriptContext_->DefineNamedValue(name, top->GetSelfValue());
  }
}

void MovieLoader::SetUrl(std::string_view url) {
  url_ = url;
  if (rootDoc_) PublishUrl(*rootDoc_->GetRoot());
}

void MovieLoader::PublishUrl(DisplayInstance& clip) {
  if (url_.IsEmpty()) return;
  const PropertyHashTable* members = MembersOf(clip);
  const ScriptString& name = MemberName(urlMember_, "_url");
  // Only a missing or empty URL is filled in; one that the clip already has stays.
  const ScriptValue* url = members ? members->Peek(name.GetKey()) : nullptr;
  if (!url || url->ToString().IsEmpty()) GiveCommonMember(clip, name, ScriptValue::String(url_));
}

bool MovieLoader::AppendData(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return true;
  if (cutOff_) return false;
  // Set before the outcome is known, so that the next Parse still handles whatever did arrive.
  hasNewData_ = true;
  const bool appended = stream_.AppendData(bytes);
  droppedBytes_ = droppedBytes_ || !appended;
  // The bytes after a piece that was lost would not fit on to those before it.
  cutOff_ = !appended || (compressed_ && !stream_.InflateAvailable());
  return !cutOff_;
}

bool MovieLoader::LacksBytes() const {
  // In the file header stage the length is not yet known, so a single byte that has arrived is
  // enough for true.
  if (stage_ == Stage::kComplete || stage_ == Stage::kRefused || droppedBytes_ || stream_.Bytes().empty())
    return false;
  return stage_ == Stage::kFileHeader || stream_.Bytes().size() < fileLength_;
}

LoadStatus MovieLoader::Parse() {
  if (IsComplete()) return LoadStatus::kComplete;
  // The flag is cleared only while a document is attached, so bytes that came without one are
  // parsed later. Without new bytes a call just reports the status.
  if (rootDoc_ && std::exchange(hasNewData_, false)) {
    const WorkBudget::Scope budget;
    // These are separate tests, so one call can pass through all the stages when the data
    // suffices.
    if (stage_ == Stage::kFileHeader) ReadFileHeader();
    if (stage_ == Stage::kFrameHeader) ReadFrameHeader();
    if (stage_ == Stage::kTags) ReadTags();
    rootDoc_->GetRoot()->GetSelfValue().SetOwnMember(ScriptValue::Integer(stream_.Bytes().size()),
                                                     MemberName(bytesLoadedMember_, "getBytesLoaded"));
  }
  if (stage_ == Stage::kRefused) return LoadStatus::kBadFile;
  return IsComplete() ? LoadStatus::kComplete : LoadStatus::kNeedsMoreData;
}

void MovieLoader::ReadFileHeader() {
  if (!MayBeSignature(stream_.Bytes())) {
    stage_ = Stage::kRefused;
  } else if (stream_.Available() >= kFileHeaderSize) {
    compressed_ = stream_.ReadBytes(3).front() == 'C';
    version_ = stream_.ReadU8();
    fileLength_ = stream_.ReadU32();
    stage_ = Stage::kFrameHeader;
  }
}

void MovieLoader::ReadFrameHeader() {
  // Bytes that came before ReadFileHeader set compressed_ were not inflated by AppendData, so that
  // happens here.
  if (compressed_ && !stream_.InflateAvailable()) {
    stage_ = Stage::kRefused;
    return;
  }
  // The header is as long as its rectangle makes it: a field width, then four fields.
  constexpr int kWidthBits = 5;
  // A field width of 15 gives 5 + 4 * 15 = 65 bits, rounded up to 9 bytes; with the frame rate and
  // the frame count, 13 bytes must be there. The seek comes before the check, so both the real
  // read and a later retry begin at the rectangle.
  const uint32_t rectBits = kWidthBits + 4 * stream_.ReadUBits(kWidthBits);
  stream_.Seek(kFileHeaderSize);
  if (stream_.Available() < (rectBits + 7) / 8 + 2 * sizeof(uint16_t)) return;

  const IntRect frame = stream_.ReadRect();
  // The rate is fixed point with 8 fractional bits: 0x1800 gives 24 frames per second.
  rootDoc_->SetFrameRate(stream_.ReadU16() / 256.0);
  // The document counts the frames that have arrived; this count only says where tracks may be kept in place.
  declaredFrameCount_ = stream_.ReadU16();
  secondsPerFrame_ = rootDoc_->GetFrameDuration();
  if (rootDoc_->GetDocBounds().IsEmpty()) rootDoc_->SetDocBounds(frame);

  DisplayInstance& root = *rootDoc_->GetRoot();
  root.SetFrameDuration(secondsPerFrame_);
  // A header may claim more bytes than an integer holds.
  const ScriptValue total = fileLength_ <= INT32_MAX ? ScriptValue::Integer(static_cast<int32_t>(fileLength_))
                                                     : ScriptValue::Number(fileLength_);
  root.GetSelfValue().SetOwnMember(total, "getBytesTotal");
  scriptContext_->Reset(sharedStream_);
  PublishUrl(root);
  stage_ = Stage::kTags;
}

void MovieLoader::ReadTags() {
  clipChain_ = {rootDoc_->GetRoot()->GetEnclosingClip()};
  // While this is set, SpendWork charges the loading budget alone.
  inParse_ = true;
  while (stream_.Position() < fileLength_ && ParseTag()) continue;
  inParse_ = false;
  // If the loop stopped short of the declared length, the stage stays at kTags for a later call.
  // The children are sorted in either case.
  if (stream_.Position() >= fileLength_) stage_ = Stage::kComplete;
  rootDoc_->GetRoot()->SortChildrenByDepth();
}

/// False, without having moved, when the tag is not all there or the limit on work is reached.
bool MovieLoader::ParseTag() {
  constexpr int kLengthBits = 6;
  constexpr uint32_t kLongLength = (1 << kLengthBits) - 1;
  const uint32_t start = stream_.Position();
  // The low 6 bits hold the length and the others the tag number: 0x0243 is tag 9 with a body of 3
  // bytes. A low part of 63 means that a 32-bit length follows, so the body starts 6 bytes after
  // the tag's start instead of 2.
  const uint32_t header = stream_.ReadU16();
  const bool isLong = (header & kLongLength) == kLongLength;
  const uint32_t length = isLong ? stream_.ReadU32() : header & kLongLength;
  const uint32_t body = start + sizeof(uint16_t) + (isLong ? sizeof(uint32_t) : 0);
  // A header that is cut short leaves the position somewhere other than at the body. SpendWork
  // comes last, so a tag that is still incomplete costs nothing.
  if (stream_.Position() != body || stream_.Available() < length || !SpendWork(kWorkPerTag + length)) {
    stream_.Seek(start);
    return false;
  }

  // The limit keeps the handler's reads within this tag, and the outer one is put back afterwards.
  // The final seek goes to the end of the body wherever the handler stopped, so a handler may
  // return early.
  const uint32_t outerLimit = stream_.Limit();
  stream_.SetLimit(body + length);
  HandleTag(static_cast<Tag>(header >> kLengthBits));
  stream_.SetLimit(outerLimit);
  stream_.Seek(body + length);
  return true;
}

// A tag without a case does nothing here, and ParseTag then steps over its body.
void MovieLoader::HandleTag(Tag tag) {
  // clang-format off
  switch (tag) {
    case Tag::kShowFrame:           return ShowFrame();
    case Tag::kDefineShape:         return DefineShape(1);
    case Tag::kPlaceObject:         return PlaceObject();
    case Tag::kRemoveObject:        return RemoveObject();
    case Tag::kDefineBits:          return DefineBits();
    case Tag::kDefineButton:        return DefineButton();
    case Tag::kJpegTables:          return JPEGTables();
    case Tag::kSetBackgroundColor:  return SetBackgroundColor();
    case Tag::kDefineFont:          return DefineFont();
    case Tag::kDefineText:          return DefineText(/*withAlpha=*/false);
    case Tag::kDoAction:            return DoAction();
    case Tag::kDefineFontInfo:      return DefineFontInfo(/*withLanguage=*/false);
    case Tag::kDefineBitsLossless:  return DefineBitsLossless(/*withAlpha=*/false);
    case Tag::kDefineBitsJpeg2:     return DefineBitsJPEG2(/*withAlpha=*/false);
    case Tag::kDefineShape2:        return DefineShape(2);
    case Tag::kPlaceObject2:        return PlaceObject2(nullptr);
    case Tag::kRemoveObject2:       return RemoveObject2();
    case Tag::kDefineShape3:        return DefineShape(3);
    case Tag::kDefineText2:         return DefineText(/*withAlpha=*/true);
    case Tag::kDefineButton2:       return DefineButton2(std::nullopt);
    case Tag::kDefineBitsJpeg3:     return DefineBitsJPEG2(/*withAlpha=*/true);
    case Tag::kDefineBitsLossless2: return DefineBitsLossless(/*withAlpha=*/true);
    case Tag::kDefineEditText:      return DefineEditText(std::nullopt);
    case Tag::kDefineSprite:        return DefineSprite(std::nullopt);
    case Tag::kNameCharacter:       return NameCharacter();
    case Tag::kFrameLabel:          return FrameLabel();
    case Tag::kDefineMorphShape:    return DefineMorphShape();
    case Tag::kDefineFont2:         return DefineFont2();
    case Tag::kExportAssets:        return ExportAssets();
    case Tag::kDoInitAction:        return DoInitAction();
    case Tag::kDefineFontInfo2:     return DefineFontInfo(/*withLanguage=*/true);
  }
  // clang-format on
}

// Outside the tag loop of ReadTags the units are also charged to the script budget, but only once
// the loading budget has accepted them. The first budget to refuse is the one reported.
bool MovieLoader::SpendWork(int64_t units) {
  const char* const exceeded = !WorkBudget::SpendLoading(units)         ? "loading work"
                               : !inParse_ && !WorkBudget::Spend(units) ? "script budget"
                                                                        : nullptr;
  if (exceeded) ReportLimit(exceeded);
  return !exceeded;
}

}  // namespace reelpane
