#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "player/core/allowance.h"
#include "player/core/parse_context.h"
#include "player/doc/doc.h"
#include "player/script/values/property_hash_table.h"
#include "player/swf/swf_stream.h"

namespace reelpane {

class ButtonInstance;
class DeferredDoc;
class FontChar;
class JpegDecoder;
class ScriptContext;
struct DefinitionSource;
struct TextRecord;
enum class Tag : uint32_t;

/// What is added to the depths that scripts give, so that their clips lie above those of the timeline.
inline constexpr int32_t kScriptDepthOffset = 16384;

enum class LoadStatus : int32_t { kComplete, kBadFile, kNeedsMoreData };

/// Builds a document from the bytes of a movie while they arrive.
///
/// Each placement of a sprite, a button or a text field gets its own copy of the definition, for which the
/// loader reads the tag again. Its owner therefore keeps it for as long as the movie is shown; when it
/// goes, it empties the document.
class MovieLoader final : public RefCounted {
 public:
  static constexpr FourCC kKind = "cfpl"_cc;

  /// Attached to a new document, named "_root".
  MovieLoader();
  ~MovieLoader() override;

  /// The loader that made `clip`. Null when there is none, it has gone, or a script has overwritten the
  /// clip's member "~GlintPlayer~".
  static MovieLoader* Of(DisplayInstance& clip);

  /// Takes the next piece of the file. False when it does not fit or cannot be inflated, and from then on
  /// for every later piece, so that the file ends where the first lost piece began.
  bool AppendData(std::span<const uint8_t> bytes);
  /// Handles every tag whose bytes are all here, so the first frames play while the rest is on its way.
  LoadStatus Parse();
  bool IsComplete() const { return stage_ == Stage::kComplete; }
  /// Whether anything was appended since the last Parse.
  bool HasNewData() const { return hasNewData_; }
  /// Whether some of the file has arrived, but fewer bytes than its header gives, or not all of the header.
  /// Once the file has ended, it was cut short. Bytes beyond the limit on a movie's size count as arrived.
  bool LacksBytes() const;

  /// Loads into `doc` from now on, giving it a script context if it has none. With null, nothing is loaded.
  void Attach(TimelineControl* doc);
  TimelineControl* GetTimelineControl() const { return rootDoc_.Get(); }
  ScriptContext* GetScriptContext() const { return scriptContext_.Get(); }
  /// Gives the movie's clips their "_url".
  void SetUrl(std::string_view url);
  /// Whether the copy of a sprite that holds nothing of its own is made only once something needs it, which
  /// nothing can tell from making it at once. Set before the first Parse.
  void SetDefersCopies(bool defers) { defersCopies_ = defers; }
  bool DefersCopies() const { return defersCopies_; }
  /// Which placements that the first frame of a timeline places anew keep their tracks in place while they
  /// have one key each (see DisplayInstance::KeepTracksInPlace), which nothing can tell from keeping them.
  /// Set before the first Parse.
  enum class TracksInPlace : uint8_t {
    kNever,
    /// In timelines whose header says one frame. In others, later frames mostly change what the first
    /// placed, whose tracks would then be made again at once.
    kInTimelinesOfOneFrame,
    kAlways,
  };
  void SetTracksInPlace(TracksInPlace which) { tracksInPlace_ = which; }

  /// Makes a copy of the sprite, button or field `id` for `target`, a clip inside `parent`, to show from
  /// `time` on. Either may be null. Answers the id to show: the copy's, `id` for any other character, or
  /// kNoCharacter when a limit forbids the copy.
  int32_t InstantiateCharacter(DisplayInstance* parent, DisplayInstance* target, int32_t id, double time);
  /// Repeats the placement that made `source`, under a new name and at a depth as scripts count it.
  void DuplicateClip(DisplayInstance& source, int32_t scriptDepth, std::string_view name);

 private:
  enum class Stage { kFileHeader, kFrameHeader, kTags, kComplete, kRefused };

  using DefinitionKind = ParseContext::Kind;
  /// The id of a copy; none while a definition is first met.
  using GeneratedId = std::optional<int32_t>;

  /// What a duplicate has in place of its source's depth and name.
  struct Duplicate {
    int32_t depth = 0;
    std::string_view name;
    const SavedParseContext* sourceContext = nullptr;  ///< Shared when it is the duplicate's too.
  };

  /// Puts the loader back where it was, after a detour to another tag.
  class Detour {
   public:
    explicit Detour(MovieLoader& loader);
    Detour(const Detour&) = delete;
    ~Detour();

    /// False when the context's document has gone.
    bool GoTo(const ParseContext& context);

   private:
    MovieLoader& loader_;
    CountedPtr<Doc> doc_;
    ParseContext origin_;
  };

  // movie_loader.cpp: the headers and the loop over the tags.
  void ReadFileHeader();
  void ReadFrameHeader();
  void ReadTags();
  bool ParseTag();
  void HandleTag(Tag tag);
  bool SpendWork(int64_t units);
  void NameTopClip();
  void PublishUrl(DisplayInstance& clip);
  double FrameTime() const { return frameNumber_ * secondsPerFrame_; }
  /// The frame that a key at `time` belongs to.
  int32_t FrameOf(double time) const { return FloorToInt(time / secondsPerFrame_ + 0.5); }
  CharacterDictionary& Dictionary() const { return rootDoc_->GetCharacters(); }

  // timeline_tags.cpp
  void ShowFrame();
  void DoAction();
  void DoInitAction();
  void FrameLabel();
  void SetBackgroundColor();
  void NameCharacter();
  void ExportAssets();
  void ReadActionRecord(DisplayInstance& holder, ActionList& list, uint32_t key, ActionKind kind);
  void MarkActions(DisplayInstance& holder);

  // placement_tags.cpp
  void PlaceObject();
  void PlaceObject2(const Duplicate* duplicate);
  int32_t PlaceClip(DisplayInstance& instance, int32_t id, const ParseContext& placement);
  void RemoveObject();
  void RemoveObject2();
  DisplayInstance* FindPlacement(std::optional<int32_t> id, int32_t depth) const;
  CountedPtr<DisplayInstance> NewPlacement(int32_t depth);
  void KeyPresence(InstanceTracks& tracks);
  /// Whether the instance stood on the stage in a frame before the one being read.
  bool WasPlacedBefore(const InstanceTracks& tracks) const;
  void KeyDefaults(DisplayInstance& instance);
  void KeyCharacter(DisplayInstance& instance, int32_t id, double time);
  void KeyMatrix(DisplayInstance& instance, const Matrix34& matrix);
  void KeyColorTransform(DisplayInstance& instance, const ColorTransform& transform);
  void KeyRatio(DisplayInstance& instance, float ratio);
  void KeyClipDepth(DisplayInstance& instance, int32_t clipDepth);
  void KeyName(DisplayInstance& instance, std::string_view name);
  void ReadClipActions(DisplayInstance& instance);

  // instantiation.cpp: sprites, and the copies of definitions.
  class DeferredSprite;
  /// `replacing` stands for the copy until now, which was paid for when it was placed.
  void DefineSprite(GeneratedId generatedId, DeferredDoc* replacing = nullptr);
  bool HoldsOneEmptyFrame();
  /// Whether the copy of `sprite`, a definition, may wait until something needs it.
  bool CanDeferCopy(const Doc& sprite) const;
  /// Takes what DefineSprite would take for a copy of a sprite that holds one empty frame.
  void DeferSprite(int32_t id, int32_t copyId);
  Doc* MakeDeferredSprite(DeferredDoc& deferred, DisplayInstance& placement, int32_t id);
  ParseContext CaptureContext(DefinitionKind kind) { return CaptureContext(kind, stream_.Position()); }
  /// Of the tag being read, from `position` in it.
  ParseContext CaptureContext(DefinitionKind kind, uint32_t position);
  /// `shared` when it holds the same as `context`, else a new record of it.
  SavedParseContextRef Keep(const SavedParseContext* shared, const ParseContext& context);
  /// Makes lastOrigin_ name the loader and timeline of `context`, as previousOrigin_ or `shared` may already.
  [[gnu::noinline]] void NewOrigin(const SavedParseContext* shared, const ParseContext& context);
  static bool IsSame(const SavedParseContext* shared, const ParseContext& context);
  /// Whether `context` names the same loader and timeline as `origin`.
  static bool IsSame(const ParseOrigin& origin, const ParseContext& context);
  /// Shares `shared` when it holds the same context.
  void SaveParseContext(DisplayInstance& instance, const ParseContext& context,
                        const SavedParseContext* shared = nullptr);
  /// `kept`, made from `text` unless it already holds it. It is made again while script memory refuses it.
  static const ScriptString& MemberName(ScriptString& kept, std::string_view text);
  /// Sets a member that many of the loader's clips are given alike, an integer or a string. A clip that has
  /// no members but such ones shares them with the clips that were given the same.
  void GiveCommonMember(DisplayInstance& clip, const ScriptString& name, const ScriptValue& value);
  /// Shares the member into `members`, or else into `unmade`, a value yet to be made that has none but
  /// such members. False when it cannot.
  bool ShareMember(ScriptObjectWord* unmade, ScriptObject* members, const ScriptString& name,
                   const ScriptValue& value);
  /// The members of `clip`, or those that it is to have once its value is made; null for none.
  static const PropertyHashTable* MembersOf(DisplayInstance& clip);
  /// `character`, when given, gets what the dictionary holds under `id`.
  std::optional<ParseContext> FindDefinition(int32_t id, CharObject** character = nullptr) const;
  /// The same, as it is saved.
  const SavedParseContext* DefinitionContext(int32_t id, CharObject** character = nullptr) const;
  /// The loader of the context that `instance` saved; null for none.
  static MovieLoader* LoaderOf(const DisplayInstance& instance);
  DefinitionKind ClassifyCharacter(int32_t id) const;
  int32_t ReparseDefinition(DisplayInstance* target, int32_t id, double time);
  int32_t CopyDefinition(int32_t id);
  std::string GetClipChainPath() const;

  // button_tags.cpp
  void DefineButton();
  void DefineButton2(GeneratedId generatedId);
  CountedPtr<ButtonInstance> NewButton(int32_t id);
  void ReadButtonRecords(ButtonInstance& button, bool withColorTransform);
  std::optional<PlacementRecord> ReadButtonRecord(bool withColorTransform);

  // drawing_tags.cpp: shapes and bitmaps.
  template <typename Character>
  Character* AddDefinition(int32_t id);
  DefinitionSource Source();
  void DefineShape(int version);
  void DefineMorphShape();
  void JPEGTables();
  void DefineBits();
  void DefineBitsJPEG2(bool withAlpha);
  void DefineBitsLossless(bool withAlpha);
  JpegDecoder& JpegTables();

  // text_tags.cpp
  void DefineFont();
  void DefineFont2();
  void DefineFontInfo(bool withLanguage);
  void DefineText(bool withAlpha);
  void DefineEditText(GeneratedId generatedId);
  void ReadGlyphs(FontChar& font, int32_t count, bool wideOffsets);
  std::optional<TextRecord> ReadTextRecord(int glyphBits, int advanceBits, bool withAlpha);
  ScriptString DefineFieldVariable(std::string_view name, std::string_view text);
  ScriptValue* FindFieldVariableHolder(std::string_view path, std::string_view& last);

  /// Shared with the scripts, whose functions may outlive the loader.
  const std::shared_ptr<InflateStream> sharedStream_ = std::make_shared<InflateStream>();
  InflateStream& stream_ = *sharedStream_;
  Stage stage_ = Stage::kFileHeader;
  bool compressed_ = false;
  bool hasNewData_ = false;
  bool droppedBytes_ = false;
  bool cutOff_ = false;  ///< A piece could not be kept, and the file ends before it.
  uint8_t version_ = 0;
  uint32_t fileLength_ = 0;
  double secondsPerFrame_ = 0;
  ScriptString url_;

  CountedPtr<Doc> rootDoc_;
  CountedPtr<ScriptContext> scriptContext_;
  /// The tables that images without their own share, and where in the stream they lie.
  struct SharedJpegTables {
    std::unique_ptr<JpegDecoder> decoder;
    std::pair<uint32_t, uint32_t> bytes;  ///< Start and length; none until tables have loaded.
  };
  SharedJpegTables jpegTables_;
  /// What "~GlintPlayer~" holds in this loader's clips.
  const int32_t handle_;
  /// The names of the members that the loader gives its clips, which all the clips share.
  ScriptString loaderMember_;
  ScriptString bytesLoadedMember_;
  ScriptString urlMember_;
  /// The members that the loader's clips share: by what a set extends and the member that it adds.
  struct CommonStep {
    PropertyHashTable::Shared* base;
    ScriptString::Key name;
    ValueKind kind;
    uintptr_t word;  ///< The integer, or where the characters of a string are.
    size_t length;
    bool operator==(const CommonStep&) const = default;
  };
  struct CommonStepHash {
    size_t operator()(const CommonStep& step) const;
  };
  struct CommonMembers {
    CountedPtr<PropertyHashTable::Shared> base;  ///< So that no other set takes its address.
    ScriptValue value;                           ///< So that no other string takes its characters.
    CountedPtr<PropertyHashTable::Shared> members;
    /// What clips whose values are yet to be made hold in their place, once one needs it.
    ScriptValue inAdvance;
    bool grows = false;  ///< Whether a table that takes the step is charged for room.
  };
  std::unordered_map<CommonStep, CommonMembers, CommonStepHash> commonMembers_;

  /// The timeline that the tags go to, and its frame: the movie's own, or a sprite's.
  CountedPtr<Doc> doc_;
  int32_t frameNumber_ = 0;
  /// What the header of the timeline being read says of its frames.
  uint16_t declaredFrameCount_ = 0;
  /// A clip around the timeline being read. The chain outlives the clips that it names, so it names them
  /// weakly; but a clip that is added only while the loader holds it is borrowed, as naming it weakly would
  /// give it a record that it keeps for life.
  class ChainedClip {
   public:
    ChainedClip(DisplayInstance* clip) : weak_(clip) {}
    static ChainedClip Borrowed(DisplayInstance& clip) {
      ChainedClip chained(nullptr);
      chained.borrowed_ = &clip;
      return chained;
    }
    DisplayInstance* Get() const { return borrowed_ ? borrowed_ : weak_.Get(); }

   private:
    DisplayInstance* borrowed_ = nullptr;
    WeakPtr<DisplayInstance> weak_;
  };
  /// The clips around that timeline, outermost first, where its fields' variables live.
  std::vector<ChainedClip> clipChain_;
  /// The file's ids of the sprites and buttons that are being read, outermost first.
  std::vector<int32_t> definitionsInProgress_;
  int32_t nextGeneratedId_ = kFirstGeneratedId;
  uint32_t instanceCounter_ = 0;

  Allowance allowance_;
  bool inParse_ = false;
  bool defersCopies_ = true;
  TracksInPlace tracksInPlace_ = TracksInPlace::kInTimelinesOfOneFrame;
  /// The placement that the next copy is for, and the context of its tag.
  struct Placing {
    DisplayInstance* instance;
    const ParseContext* context;
  };
  std::optional<Placing> placing_;
  /// The loader and timeline of the context saved last, which the next one most likely shares, and of the
  /// one that differed before it.
  RefPtr<const ParseOrigin> lastOrigin_;
  RefPtr<const ParseOrigin> previousOrigin_;
};

/// The loader as the view and scripts make it.
using CountedMovieLoader = MovieLoader;

/// A new character in the dictionary, or null when the allowance has no room for it.
template <typename Character>
Character* MovieLoader::AddDefinition(int32_t id) {
  if (!allowance_.Take(sizeof(Character) + kBytesPerDefinition)) return nullptr;
  const auto character = MakeCounted<Character>();
  character->SetId(id);
  character->SetOwningDoc(doc_.Get());
  Dictionary().AddCharacter(character.Get());
  return character.Get();
}

}  // namespace reelpane
