#include <algorithm>

#include "player/display/button_instance.h"
#include "player/doc/deferred_doc.h"
#include "player/script/script_context.h"
#include "player/swf/movie_loader.h"
#include "player/swf/tag.h"

namespace reelpane {
namespace {

constexpr std::string_view kLoaderMember = "~GlintPlayer~";
/// What a copy that waits must leave of the loading work, so that nothing which the copy spends could be
/// refused.
constexpr int64_t kLoadingKeptForDeferredCopy = 1 << 16;

/// What keeps the tag that placed the clip that `instance` shows now, or else the first that placed anything
/// there.
const DisplayInstance& PlacementHolderOf(DisplayInstance& instance) {
  const Doc* const clip = As<Doc>(instance.GetCharacter());
  const SavedParseContext* const saved = clip ? clip->GetRoot()->GetSavedParseContext() : nullptr;
  const bool remembers = saved && saved->Kind() == ParseContext::Kind::kPlacement;
  return remembers ? *clip->GetRoot() : instance;
}

}  // namespace

MovieLoader::Detour::Detour(MovieLoader& loader)
    : loader_(loader), doc_(loader.doc_), origin_(loader.CaptureContext(DefinitionKind::kNone)) {}

MovieLoader::Detour::~Detour() { GoTo(origin_); }

bool MovieLoader::Detour::GoTo(const ParseContext& context) {
  if (!context.doc) return false;
  loader_.doc_ = context.doc.Get();
  loader_.frameNumber_ = context.frameNumber;
  loader_.stream_.SetLimit(context.tagEnd);
  loader_.stream_.Seek(context.position);
  return true;
}

ParseContext MovieLoader::CaptureContext(DefinitionKind kind, uint32_t position) {
  return {this, doc_.Get(), position, stream_.Limit(), frameNumber_, kind};
}

const ScriptString& MovieLoader::MemberName(ScriptString& kept, std::string_view text) {
  if (kept.IsEmpty()) kept = text;
  return kept;
}

size_t MovieLoader::CommonStepHash::operator()(const CommonStep& step) const {
  uint64_t hash = reinterpret_cast<uintptr_t>(step.base);
  for (const uint64_t part : {uint64_t{reinterpret_cast<uintptr_t>(step.name)}, uint64_t{step.word},
                              uint64_t{step.length} << 8 | static_cast<uint8_t>(step.kind)}) {
    hash = (hash ^ part) * kHashMultiplier;
    hash ^= hash >> 32;
  }
  return hash;
}

const PropertyHashTable* MovieLoader::MembersOf(DisplayInstance& clip) {
  ScriptObjectWord* const unmade = clip.GetUnmadeSelfValue();
  ScriptObject* const members = unmade ? unmade->GetObject() : clip.GetSelfValue().GetObject();
  return members ? &members->Properties() : nullptr;
}

// A clip whose value is yet to be made is given members in advance: an object that many clips hold in
// place of their values, whose members the value shares once it is made. It is charged as its own object
// would have been, step by step.
void MovieLoader::GiveCommonMember(DisplayInstance& clip, const ScriptString& name,
                                   const ScriptValue& value) {
  // The movie's own root is one of a kind, and soon has members of its own.
  const bool isRoot = rootDoc_ && &clip == rootDoc_->GetRoot();
  const bool common = !isRoot && !name.IsEmpty() && (value.IsInteger() || value.IsString());
  ScriptObjectWord* const unmade = common ? clip.GetUnmadeSelfValue() : nullptr;
  ScriptObject* const members = unmade ? unmade->GetObject() : clip.GetSelfValue().GetObject();
  if (common && ShareMember(unmade, members, name, value)) return;
  if (ScriptObject* const own = clip.GetSelfValue().GetObject()) own->SetProperty(value, name);
}

bool MovieLoader::ShareMember(ScriptObjectWord* unmade, ScriptObject* members, const ScriptString& name,
                              const ScriptValue& value) {
  PropertyHashTable* const table = members ? &members->Properties() : nullptr;
  PropertyHashTable::Shared* const base = table ? table->GetShared() : nullptr;
  // Only a table without members of its own shares: one that shares already, a fresh one, or one to come.
  if (!(base || (table ? table->IsFresh() : unmade != nullptr))) return false;

  const ScriptString text = value.IsString() ? value.ToString() : ScriptString();
  const auto word = value.IsInteger() ? static_cast<uint32_t>(value.ToInteger())
                                      : reinterpret_cast<uintptr_t>(text.Text().data());
  const CommonStep step{base, name.GetKey(), value.Kind(), word, text.Length()};
  auto found = commonMembers_.find(step);
  if (found == commonMembers_.end()) {
    CountedPtr<PropertyHashTable::Shared> extended = PropertyHashTable::Shared::Extend(base, name, value);
    if (!extended) return false;
    found = commonMembers_
                .emplace(step, CommonMembers{CountedPtr<PropertyHashTable::Shared>(base), value,
                                             std::move(extended)})
                .first;
  }
  CommonMembers& given = found->second;
  if (!unmade) {
    table->Share(given.members);
    return true;
  }
  if (given.inAdvance.IsUndefined()) {
    ScriptValue inAdvance = ScriptValue::NewUnchargedObject();
    PropertyHashTable& shared = inAdvance.GetObject()->Properties();
    if (base) shared.ShareAsIn(*table);
    given.grows = shared.ShareUncharged(given.members);
    given.inAdvance = std::move(inAdvance);
  }
  if (given.grows) ScriptMemory::ChargeAllocation();
  unmade->Set(given.inAdvance);
  return true;
}

// Two contexts that read the same now always will: what a context names stays alive or reads null for good.
bool MovieLoader::IsSame(const SavedParseContext* shared, const ParseContext& context) {
  return shared && IsSame(shared->Origin(), context) && shared->HoldsTagOf(context);
}

bool MovieLoader::IsSame(const ParseOrigin& origin, const ParseContext& context) {
  return origin.loader.Get() == context.loader.Get() && origin.doc.Get() == context.doc.Get();
}

SavedParseContextRef MovieLoader::Keep(const SavedParseContext* shared, const ParseContext& context) {
  if (IsSame(shared, context)) return SavedParseContextRef(shared);
  if (!lastOrigin_ || !IsSame(*lastOrigin_, context)) NewOrigin(shared, context);
  return SavedParseContextRef(new SavedParseContext(context, lastOrigin_));
}

// A copy's timeline is read in the middle of the one that places it, which then goes on: the origin before
// the last is most often the next.
void MovieLoader::NewOrigin(const SavedParseContext* shared, const ParseContext& context) {
  std::swap(lastOrigin_, previousOrigin_);
  if (lastOrigin_ && IsSame(*lastOrigin_, context)) return;
  if (shared && IsSame(shared->Origin(), context)) {
    lastOrigin_ = &shared->Origin();
  } else {
    lastOrigin_ = new ParseOrigin(context);
  }
}

void MovieLoader::SaveParseContext(DisplayInstance& instance, const ParseContext& context,
                                   const SavedParseContext* shared) {
  instance.SetParseContext(Keep(shared, context));
  GiveCommonMember(instance, MemberName(loaderMember_, kLoaderMember), ScriptValue::Integer(handle_));
}

MovieLoader* MovieLoader::Of(DisplayInstance& clip) {
  MovieLoader* loader = LoaderOf(clip);
  const PropertyHashTable* members = loader ? MembersOf(clip) : nullptr;
  const ScriptValue* handle =
      members ? members->Peek(MemberName(loader->loaderMember_, kLoaderMember).GetKey()) : nullptr;
  return handle && handle->IsInteger() && handle->ToInteger() == loader->handle_ ? loader : nullptr;
}

/// The first pass leaves an empty document that stands for the definition. Only a copy reads the tags.
void MovieLoader::DefineSprite(GeneratedId generatedId, DeferredDoc* replacing) {
  if (!replacing && !DisplayInstance::CanCreate()) return;
  const ParseContext context = CaptureContext(DefinitionKind::kSprite);
  const int32_t fileId = stream_.ReadU16();
  const uint16_t frameCount = stream_.ReadU16();

  const auto sprite = MakeCounted<SpriteDoc>();
  if (!generatedId) sprite->SetHoldsOneEmptyFrame(HoldsOneEmptyFrame());
  DisplayInstance& root = *sprite->GetRoot();
  sprite->SetId(generatedId.value_or(fileId));
  sprite->SetName("~Sprite" + std::to_string(sprite->GetId()));
  sprite->SetScriptContext(scriptContext_.Get());
  sprite->SetFrameRate(rootDoc_->FrameRate());
  sprite->SetHidden(!generatedId);
  root.SetName(sprite->GetName());
  root.SetFrameDuration(secondsPerFrame_);
  GiveCommonMember(root, MemberName(bytesLoadedMember_, "getBytesLoaded"),
                   ScriptValue::Integer(stream_.Available()));
  // A copy is read from where the definition was, and so shares its context.
  const Doc* const definition = generatedId ? As<Doc>(Dictionary().Find(fileId)) : nullptr;
  SaveParseContext(root, context, definition ? definition->GetRoot()->GetSavedParseContext() : nullptr);
  Dictionary().AddCharacter(sprite.Get());

  if (generatedId) {
    const Detour detour(*this);
    doc_ = sprite;
    frameNumber_ = 0;
    const uint16_t outerFrameCount = std::exchange(declaredFrameCount_, frameCount);
    while (ParseTag()) continue;
    declaredFrameCount_ = outerFrameCount;
    root.SortChildrenByDepth();
  }
  if (!replacing) {
    doc_->AddChildDoc(sprite.Get());
  } else if (replacing->GetParentDoc()) {
    replacing->GetParentDoc()->ReplaceChildDoc(*replacing, *sprite);
  }
}

bool MovieLoader::HoldsOneEmptyFrame() {
  constexpr uint16_t kShowFrameHeader = static_cast<uint16_t>(Tag::kShowFrame) << 6;
  constexpr uint16_t kEndHeader = 0;
  if (stream_.Available() != 2 * sizeof(uint16_t)) return false;
  const uint32_t start = stream_.Position();
  const bool empty = stream_.ReadU16() == kShowFrameHeader && stream_.ReadU16() == kEndHeader;
  stream_.Seek(start);
  return empty;
}

/// Stands for the copy of a sprite that holds one empty frame until something needs the copy itself.
class MovieLoader::DeferredSprite final : public DeferredDoc {
 public:
  static void* operator new(size_t size) { return Pool().Allocate(size); }
  static void operator delete(void* sprite, size_t size) { Pool().Free(sprite, size); }

  using DeferredDoc::DeferredDoc;

 private:
  /// A stand-in takes one cache line. Its clip is never idle, so the walks read it every frame; large pages
  /// made them no faster, and its blocks keep small pages, where a part-full last block counts only the
  /// pages that it uses.
  static ObjectPool& Pool() {
    static_assert(sizeof(DeferredSprite) <= 64, "one cache line");
    static constinit ObjectPool pool(sizeof(DeferredSprite), alignof(DeferredSprite),
                                     ObjectPool::BlockPages::kSmall);
    return pool;
  }
  /// The loader is the placement's: only a placement whose saved context is its tag's, which it keeps,
  /// is given a stand-in.
  Doc* MakeDoc(DisplayInstance& placement) override {
    MovieLoader* const loader = LoaderOf(placement);
    return loader ? loader->MakeDeferredSprite(*this, placement, GetDefinitionId()) : nullptr;
  }
};

bool MovieLoader::CanDeferCopy(const Doc& sprite) const {
  return defersCopies_ && inParse_ && sprite.HoldsOneEmptyFrame() &&
         WorkBudget::LoadingLeft() > kLoadingKeptForDeferredCopy;
}

// Each step as DefineSprite takes it, with the same effect on every count, limit and budget.
void MovieLoader::DeferSprite(int32_t id, int32_t copyId) {
  if (!DisplayInstance::CanCreate()) return;
  stream_.ReadU16();  // The sprite's id.
  stream_.ReadU16();  // The frame count.
  const auto deferred = MakeCounted<DeferredSprite>(static_cast<uint16_t>(id));
  deferred->SetId(copyId);
  deferred->CountInstance();
  using enum DeferredDoc::Booking;
  deferred->Book(kRootItem);   // The root item,
  deferred->Book(kDoc);        // the document,
  ScriptObjectWord rootValue;  // the root item's members,
  ShareMember(&rootValue, nullptr, MemberName(bytesLoadedMember_, "getBytesLoaded"),
              ScriptValue::Integer(stream_.Available()));
  deferred->Book(kSavedContext);  // its saved context,
  ShareMember(&rootValue, rootValue.GetObject(), MemberName(loaderMember_, kLoaderMember),
              ScriptValue::Integer(handle_));
  Dictionary().AddCharacter(deferred.Get());
  for (int tag = 0; tag < 2; ++tag) SpendWork(kWorkPerTag);  // and the frame's two tags.
  deferred->JoinParentDoc(*doc_);
}

Doc* MovieLoader::MakeDeferredSprite(DeferredDoc& deferred, DisplayInstance& placement, int32_t id) {
  const std::optional<ParseContext> definition = FindDefinition(id);
  if (!definition || definition->kind != DefinitionKind::kSprite) return nullptr;
  Detour detour(*this);
  if (!detour.GoTo(*definition)) return nullptr;
  deferred.GiveBack();
  const bool wasInParse = std::exchange(inParse_, true);
  definitionsInProgress_.push_back(id);
  DefineSprite(deferred.GetId(), &deferred);
  definitionsInProgress_.pop_back();
  inParse_ = wasInParse;
  Doc* const copy = As<Doc>(Dictionary().Find(deferred.GetId()));
  // As PlaceClip gives it, which is the placement's own.
  if (copy) copy->GetRoot()->SetParseContext(SavedParseContextRef(placement.GetSavedParseContext()));
  return copy;
}

/// Where the character `id` can be read again; null for one that is the same in every placement.
const SavedParseContext* MovieLoader::DefinitionContext(int32_t id, CharObject** found) const {
  CharObject* character = Dictionary().Find(id);
  if (found) *found = character;
  const Doc* doc = As<Doc>(character);
  const DisplayInstance* instance = doc ? doc->GetRoot() : As<DisplayInstance>(character);
  const SavedParseContext* const saved = instance ? instance->GetSavedParseContext() : nullptr;
  return saved && saved->Origin().loader.Get() == this && saved->Kind() != DefinitionKind::kNone ? saved
                                                                                                 : nullptr;
}

std::optional<ParseContext> MovieLoader::FindDefinition(int32_t id, CharObject** found) const {
  const SavedParseContext* const saved = DefinitionContext(id, found);
  return saved ? std::optional(saved->Get()) : std::nullopt;
}

MovieLoader* MovieLoader::LoaderOf(const DisplayInstance& instance) {
  const SavedParseContext* const saved = instance.GetSavedParseContext();
  return saved ? saved->Origin().loader.Get() : nullptr;
}

MovieLoader::DefinitionKind MovieLoader::ClassifyCharacter(int32_t id) const {
  if (id == kNoCharacter) return DefinitionKind::kNone;  // No character has it: a move is classified quickly.
  if (const SavedParseContext* definition = DefinitionContext(id)) return definition->Kind();
  return As<ButtonInstance>(Dictionary().Find(id)) ? DefinitionKind::kButton : DefinitionKind::kNone;
}

int32_t MovieLoader::ReparseDefinition(DisplayInstance* target, int32_t id, double time) {
  id = CopyDefinition(id);
  if (target) KeyCharacter(*target, id, time);
  return id;
}

/// Answers as InstantiateCharacter does.
int32_t MovieLoader::CopyDefinition(int32_t id) {
  auto& inProgress = definitionsInProgress_;
  if (std::find(inProgress.begin(), inProgress.end(), id) != inProgress.end()) {
    // Inside itself, a sprite is its empty definition and a button is nothing.
    return ClassifyCharacter(id) == DefinitionKind::kButton ? kNoCharacter : id;
  }
  const std::optional<Placing> placing = std::exchange(placing_, std::nullopt);
  CharObject* character = nullptr;
  const std::optional<ParseContext> definition = FindDefinition(id, &character);
  if (!definition) return id;
  if (inProgress.size() >= kMaxDefinitionNesting) {
    ReportLimit("definition nesting");
    return kNoCharacter;
  }
  const DefinitionKind kind = definition->kind;
  // A copy may wait for a placement whose context its root item would share. What the dictionary holds
  // under a sprite's id is the document of its first pass. The stand-in keeps the id in 16 bits, as files
  // give it.
  const bool defer = placing && kind == DefinitionKind::kSprite && static_cast<uint32_t>(id) <= UINT16_MAX &&
                     CanDeferCopy(*static_cast<Doc*>(character)) &&
                     IsSame(placing->instance->GetSavedParseContext(), *placing->context);
  const uint32_t bytes = kind == DefinitionKind::kSprite ? 0 : definition->tagEnd - definition->position;
  if (!DisplayInstance::CanCreate() || !SpendWork(kWorkPerCopy + bytes)) return kNoCharacter;

  Detour detour(*this);
  if (!detour.GoTo(*definition)) return id;
  const int32_t copyId = nextGeneratedId_;
  if (++nextGeneratedId_ == kFirstLabelId) nextGeneratedId_ = kFirstGeneratedId;
  inProgress.push_back(id);
  if (kind == DefinitionKind::kSprite && defer) DeferSprite(id, copyId);
  if (kind == DefinitionKind::kSprite && !defer) DefineSprite(copyId);
  if (kind == DefinitionKind::kButton) DefineButton2(copyId);
  if (kind == DefinitionKind::kEditText) DefineEditText(copyId);
  inProgress.pop_back();
  return copyId;
}

int32_t MovieLoader::InstantiateCharacter(DisplayInstance* parent, DisplayInstance* target, int32_t id,
                                          double time) {
  if (!rootDoc_) return id;
  clipChain_ = {parent ? parent : rootDoc_->GetRoot()};
  if (!target) return CopyDefinition(id);

  if (!target->GetName().starts_with('~')) clipChain_.push_back(target);
  SaveParseContext(*target, CaptureContext(DefinitionKind::kNone));
  return ReparseDefinition(target, id, time);
}

void MovieLoader::DuplicateClip(DisplayInstance& source, int32_t scriptDepth, std::string_view name) {
  const DisplayInstance& holder = PlacementHolderOf(source);
  const ParseContext placement = holder.GetParseContext();
  if (!rootDoc_ || placement.kind != DefinitionKind::kPlacement || Of(source) != this) return;
  // Which the duplicate saves again, as it reads the same tag.
  const SavedParseContextRef saved(holder.GetSavedParseContext());
  Detour detour(*this);
  if (!SpendWork(placement.tagEnd - placement.position) || !detour.GoTo(placement)) return;

  clipChain_ = {source.GetParentClip()};
  const Duplicate duplicate{WrapAdd(scriptDepth, kScriptDepthOffset), name, saved.Get()};
  PlaceObject2(&duplicate);
  doc_->GetRoot()->SortChildrenByDepth();
}

std::string MovieLoader::GetClipChainPath() const {
  std::string path;
  for (const ChainedClip& chained : clipChain_) {
    DisplayInstance* const clip = chained.Get();
    if (clip) path += path.empty() ? clip->GetTargetPath(true) : "." + std::string(clip->GetName());
  }
  return path;
}

}  // namespace reelpane
