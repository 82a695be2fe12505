#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/int_rect.h"
#include "foundation/transform_parts.h"
#include "player/core/allowance.h"
#include "player/core/char_object.h"
#include "player/core/object_pool.h"
#include "player/core/parse_context.h"
#include "player/display/action_list.h"
#include "player/display/child_list.h"
#include "player/display/clip_property.h"
#include "player/display/keyframe_track.h"
#include "player/display/placement_record.h"
#include "player/display/timeline_node.h"
#include "player/script/values/script_value.h"

namespace reelpane {

class ButtonInstance;
class DeferredDoc;
class ScriptContext;

inline constexpr float kTwipsPerPixel = 20;
inline constexpr double kPixelsPerTwip = 0.05;
inline constexpr int32_t kNoClipDepth = -1;
/// Stands for the whole of any surface.
inline constexpr IntRect kWholeArea = {-32000, -32000, 32000, 32000};

/// The values of a visibility track.
enum class Presence : uint8_t { kAbsent, kPresent, kPlacedAnew };

ObjectPool& TracksPool();
ObjectPool& InstancePool();
/// The boundaries of the instance pool's slots: an instance starts a cache line or a multiple of this far
/// into one.
inline constexpr size_t kInstanceAlignment = 16;

/// The names that a name track gives, and the name that the track renamed. Most placements need only one of
/// them, which is kept inside; the names go to a block, with its count and capacity, once there are two or
/// the renamed name is kept too. Content pays for each name through the allowance of its instance.
class TrackNames {
 public:
  TrackNames() = default;
  TrackNames(const TrackNames&) = delete;
  TrackNames& operator=(const TrackNames&) = delete;
  ~TrackNames();

  size_t size() const { return word_ == kFirstInside ? 1 : word_ ? GetBlock()->count : 0; }
  std::string_view operator[](size_t index) const {
    return word_ == kFirstInside ? inside_.View() : std::string_view(GetBlock()->Names()[index]);
  }
  /// False, and nothing changed, when there is no memory for it.
  bool Add(std::string_view name);
  /// What the track renamed; empty when it renamed nothing.
  std::string_view Saved() const { return word_ == kFirstInside ? std::string_view() : inside_.View(); }
  /// Keeps the name that the track renamed. Without the memory for it, it is not kept.
  void Save(std::string_view name);
  void ClearSaved() {
    if (word_ != kFirstInside) inside_.Assign({});
  }
  /// One name, inside, and nothing saved.
  bool HoldsOneInside() const { return word_ == kFirstInside; }

 private:
  /// Room for `capacity` names follows.
  struct Block {
    uint32_t count = 0;
    uint32_t capacity = 0;
    std::string* Names() { return reinterpret_cast<std::string*>(this + 1); }
  };
  /// `word_` when `inside_` holds the only name and nothing was saved.
  static constexpr uintptr_t kFirstInside = 1;

  Block* GetBlock() const { return reinterpret_cast<Block*>(word_); }
  /// Room for one more name in a block, which takes the name inside first. False without the memory.
  bool Reserve();

  CompactName inside_;  ///< The saved name, or the only name.
  uintptr_t word_ = 0;  ///< Null, kFirstInside, or the block.
};

/// The tracks that a new character sets back to its defaults, and that few placements change otherwise.
struct RareTracks {
  template <typename Function>
  void ForEach(Function function) {
    function(clipDepth);
    function(colorTransform);
    function(hasColorTransform);
    function(ratio);
    function(clipActions);
  }

  KeyframeTrack<int32_t> clipDepth;
  KeyframeTrack<PackedColorTransform> colorTransform;
  KeyframeTrack<bool> hasColorTransform;
  KeyframeTrack<float> ratio;
  KeyframeTrack<ActionListRef> clipActions;
};

/// How a placement changes with time. The loader and scripts add the keys.
///
/// Until one of the rare tracks has a key other than its default, they are not made: each then has either no
/// key or only its default from one time, `defaultsTime_`, and answers as such a track would.
struct InstanceTracks {
  static void* operator new(size_t size) { return TracksPool().Allocate(size); }
  static void operator delete(void* tracks, size_t size) { TracksPool().Free(tracks, size); }

  /// The value of a rare track in force, as KeyframeTrack::Evaluate answers it.
  template <typename T>
  const T* Evaluate(KeyframeTrack<T> RareTracks::*track, double time) {
    if (rare_) return (rare_.get()->*track).Evaluate(time, frameDuration);
    return hasDefaults_ && defaultsTime_ <= time + frameDuration * 0.5 ? &DefaultOf<T>() : nullptr;
  }
  /// Narrows `span` as each rare track's NarrowToSteady does.
  void NarrowRareToSteady(double time, TimeSpan& span);
  /// Each rare track gets its default at `time`.
  void KeyRareDefaults(double time, Allowance& allowance);
  /// The rare tracks for changing, made first if need be and paid for from `allowance`; null without the
  /// memory for them.
  RareTracks* ChangeRare(Allowance& allowance);
  /// Whether any rare track has a key.
  bool HasRareKeys() const { return rare_ || hasDefaults_; }
  /// Clears each rare track that has one key, as the animations are reset.
  void ResetRare();
  /// Whether each rare track has just its default, from time 0.
  bool HasRareDefaultsAtZero() const {
    return !rare_ && hasDefaults_ && std::bit_cast<uint64_t>(defaultsTime_) == 0;
  }

  double frameDuration = 0;  ///< The seconds per frame of every track, for their calls that ask for it.
  KeyframeTrack<PlaneMatrix> matrix;
  KeyframeTrack<Presence> visibility;
  KeyframeTrack<int32_t> characterId;
  TrackNames names;
  KeyframeTrack<int32_t> name;  ///< An index into `names`, or -1 for no name of its own.

 private:
  /// What a new character starts with; each rare track's type is its own.
  template <typename T>
  static const T& DefaultOf() {
    if constexpr (std::is_same_v<T, int32_t>) {
      static constexpr int32_t kClipDepth = kNoClipDepth;
      return kClipDepth;
    } else if constexpr (std::is_same_v<T, bool>) {
      static constexpr bool kHasColorTransform = true;
      return kHasColorTransform;
    } else {
      static const T kEmpty{};  // No colour change, no ratio, no clip actions.
      return kEmpty;
    }
  }

  /// Gives each rare track its default at `time`.
  void InsertDefaults(RareTracks& rare, double time) const;

  std::unique_ptr<RareTracks> rare_;
  double defaultsTime_ = 0;
  bool hasDefaults_ = false;  ///< While `rare_` is null.

 public:
  /// The character that the character track gave last, or kNoCharacter; see DisplayInstance::UpdateCharacter.
  int32_t trackCharacterId = kNoCharacter;
};
static_assert(sizeof(InstanceTracks) <= 128, "two cache lines");

/// A placement's tracks once they are made; or, while the timeline placed it once, with one key in each
/// track from time 0 and nothing since, only their seconds per frame. The keys then say what the placement
/// itself holds: its character, its matrix, its one name (index 0), and presence and each default.
class TracksWord {
 public:
  TracksWord() = default;
  TracksWord(const TracksWord&) = delete;
  TracksWord& operator=(const TracksWord&) = delete;
  ~TracksWord() { delete Get(); }

  /// Null while there are none, and while they are kept in place.
  InstanceTracks* Get() const {
    // One test for both: in place, the word is negative.
    if (static_cast<int64_t>(word_) <= 0) return nullptr;
    return reinterpret_cast<InstanceTracks*>(word_);
  }
  bool IsInPlace() const { return static_cast<int64_t>(word_) < 0; }
  double FrameDurationInPlace() const { return std::bit_cast<double>(word_ & ~kInPlace); }
  void Set(InstanceTracks* tracks) { word_ = reinterpret_cast<uintptr_t>(tracks); }
  /// Lets go of the tracks, whose frame duration has no sign bit, and keeps that alone.
  void KeepInPlace(double frameDuration) {
    delete Get();
    word_ = std::bit_cast<uint64_t>(frameDuration) | kInPlace;
  }

 private:
  /// No address of a program's own memory has the high bit, nor does a duration without a sign.
  static constexpr uint64_t kInPlace = uint64_t{1} << 63;
  static_assert(sizeof(uintptr_t) == sizeof(uint64_t));

  uint64_t word_ = 0;
};

/// A placed item: one character, the tracks that animate it, and the items above it that it contains.
///
/// An item's parent holds a reference to it. Its owner is the item in whose coordinates it lies: the
/// parent or, for a button, a field or the root item of a sprite, the placement that shows it.
class DisplayInstance : public CharObject, public TimelineNode {
 public:
  static constexpr FourCC kClassId = kInstanceClass;

  /// Named "~Inst" and a number.
  DisplayInstance();
  ~DisplayInstance() override;
  /// Ask before making an instance for content: false, and reported, once there is no room.
  static bool CanCreate();
  /// Ask before adding to what placements hold: false, and reported, once their memory is spent.
  static bool HasPlacementMemory();
  /// Counts an instance that is yet to be made as one made, or stops counting it.
  static void CountStandIn(int count);

  FourCC GetType() const override { return kInstanceClass; }
  bool IsType(FourCC id) const override { return id == kInstanceClass || CharObject::IsType(id); }
  void SetName(std::string_view name) final;
  /// What a script asked for, or else what the timeline says.
  bool IsHidden() const final {
    return scriptSetsVisibility_ ? hiddenByScript_ : TestFlags(CharFlag::kHidden);
  }
  /// Taken away by the timeline, and not shown again by a script since.
  bool IsOffStage() const { return IsHidden() && TestFlags(CharFlag::kHidden); }
  void SetScriptVisibility(bool hidden);

  // The tree.

  DisplayInstance* GetParent() const { return parent_; }
  /// The parent, unless SetOwner named another; reads null once that other dies.
  DisplayInstance* GetOwner() const { return ownerApart_ ? ApartOwner() : parent_; }
  bool SetOwner(DisplayInstance* owner) final;
  DisplayInstance* GetInstance() final { return this; }
  bool IsClip() const final { return ShowsDoc() || !GetOwner(); }
  bool ShowsDeferredDoc() const { return characterKind_ == CharacterKind::kDeferredDoc; }
  /// Whether the character is a document, made or yet to be made.
  bool ShowsDoc() const {
    return characterKind_ == CharacterKind::kDoc || characterKind_ == CharacterKind::kDeferredDoc;
  }
  /// The nearest clip among this instance and its owners; never null.
  DisplayInstance* GetEnclosingClip();
  /// The clip around the enclosing clip, or null.
  DisplayInstance* GetParentClip();
  /// The last of the owners, or this instance.
  DisplayInstance* GetTopOwner();
  /// True when `item` is this instance or one of its owners.
  bool IsWithin(const DisplayInstance* item) const;

  /// Takes `child` from its old parent, and draws it last until the next sort. False when SetOwner refuses.
  bool AddChild(DisplayInstance* child);
  /// Has the child's area repainted too. False when it is not a child.
  bool RemoveChild(DisplayInstance* child);
  void RemoveAllChildren() final;
  /// Has what letting go of this item reads beyond its own lines fetched ahead, one link further at each
  /// `step` from 0 to kLastDeepStep: its tracks and side record, its character, then what only the character
  /// holds. For a walk through many items in turn, which has fetched the item's lines first. Changes nothing.
  void FetchDeep(int step) const;
  static constexpr int kLastDeepStep = 4;
  /// Cheap enough to call after every addition.
  void SortChildrenByDepth() { children_.SortByDepth(); }

  size_t GetChildCount() const { return children_.Count(); }
  /// In drawing order; good until the children change.
  std::span<DisplayInstance* const> GetChildren() const { return children_.InDrawingOrder(); }
  /// Both answer null out of range.
  DisplayInstance* GetChild(size_t index) const;
  DisplayInstance* GetChildByInsertion(size_t index) const;
  /// Sorts the children first.
  DisplayInstance* FindChildAtDepth(int32_t depth) { return children_.FindAtDepth(depth); }
  /// The children in the order of insertion, then the character's timeline.
  size_t GetTimelineChildCount() const { return GetChildCount() + (HasTimeline() ? 1 : 0); }
  TimelineNode* GetTimelineChild(size_t index) const;
  /// This instance or the first below it with exactly that name.
  DisplayInstance* FindDescendant(std::string_view name);

  // The placement.

  /// Its matrix is the one in force: a script's while there is one.
  const PlacementRecord& GetPlacement() const { return placement_; }
  /// Takes everything that `record` says; its matrix waits while a script's is in force.
  void SetPlacement(const PlacementRecord& record);
  CharObject* GetCharacter() const { return placement_.GetCharacter(); }
  int32_t GetCharacterId() const { return placement_.GetCharacterId(); }
  void SetCharacterId(int32_t id);
  void SetDictionary(CharacterDictionary* dictionary);
  /// Shows a loaded movie from now on, with unload and load events. True when load actions ran.
  bool ReplaceCharacter(int32_t id, std::string_view url);
  /// Has this clip's loader make a copy of the definition `id`. Answers the copy's id, or else `id`.
  int32_t InstantiateCharacter(int32_t id);
  /// Where the loader finds the tag that made this instance.
  ParseContext GetParseContext() const;
  const SavedParseContext* GetSavedParseContext() const { return extras_.Context(); }
  void SetParseContext(SavedParseContextRef context);
  /// Pays for the instance, its keys and names, and its action records and labels.
  Allowance& GetAllowance() { return allowance_; }

  /// The character, when it is a document or an instance.
  TimelineNode* GetTimeline() const;
  /// The character, when it is of that kind. A document that is yet to be made is made first.
  Doc* GetPlacedDoc() const;
  ButtonInstance* GetPlacedButton() const;
  /// The placed document, or else the owning one.
  Doc* GetDoc() const;
  ScriptContext* GetScriptContext() const;

  int32_t GetDepth() const { return placement_.depth; }
  /// Takes effect at the parent's next SortChildrenByDepth.
  void SetDepth(int32_t depth);
  int32_t GetClipDepth() const { return hasClipDepth_ ? extras_->clipDepth : kNoClipDepth; }
  /// Makes the instance a mask for its siblings up to that depth.
  void SetClipDepth(int32_t clipDepth) {
    if (clipDepth != GetClipDepth()) ChangeClipDepth(clipDepth);
  }
  float GetRatio() const { return ratio_; }
  /// The position of a morph from 0 to 1, for the children too.
  void SetRatio(float ratio);
  /// The state in which this placement shows its button. False when that is no news, or without a button.
  bool SetButtonState(ButtonState state);

  // Transforms.

  const Matrix34& GetMatrix() const final { return placement_.matrix; }
  void SetLocalMatrix(const Matrix34& matrix) final;
  /// After either of these two the matrix track no longer applies.
  void SetScriptMatrix(const Matrix34& matrix);
  void SetTransformParts(const TransformParts& parts);
  TransformParts GetTransformParts() const;

  /// From local twips to the pixels of the surface.
  const Matrix34& GetWorldMatrix();
  /// Stands in for the world matrix until the next deep invalidation.
  void OverrideWorldMatrix(const Matrix34& matrix);
  void PushMatrix() final;
  void Invalidate(bool deep) final;

  /// From local twips to the pixels of the root clip.
  Matrix34 GetRootPixelMatrix() const;
  /// Between this instance's pixels and the root clip's.
  Box LocalToGlobal(Box box) const;
  Box GlobalToLocal(Box box) const;
  /// From the pixels of the surface to this instance's.
  Point2 GlobalToLocalMouse(float x, float y);

  // Colour.

  /// Null when none is in force.
  const ColorTransform* GetColorTransform() const { return placement_.colorTransform.get(); }
  /// An alpha that a script has set outlasts both.
  void SetColorTransform(const ColorTransform& transform);
  void ClearColorTransform();
  /// Replaces the timeline's colours for good.
  void SetColorTransformByScript(const ColorTransform& transform);
  /// Sets the children's alpha too. Below 0 counts as 0.
  void SetAlpha(double percent);
  double GetAlphaPercent() const;

  // Bounds, drawing and repainting.

  /// The character's bounds and the children's, kept until they are invalidated. Final, so that the bounds
  /// of a parent need not read each child's table of virtual functions.
  bool GetBounds(Box& bounds) final;
  /// The part of GetBounds that does not come from the children.
  virtual bool GetDefinitionBounds(Box& bounds);
  bool GetBoundsWithChildren(Box& bounds) override;
  bool GetBoundsInParent(Box& bounds);
  /// Forgets the bounds and the screen rectangle, here and of the owners.
  void InvalidateBounds();

  /// Brings the screen rectangle up to date. False without bounds or without an owning document.
  bool ComputeScreenRect();
  /// The rectangle as last computed.
  const IntRect& GetScreenRect() const { return screenRect_; }
  bool IsScreenRectDirty() const { return screenRectDirty_; }
  /// Computes the screen rectangle and has the owning document repaint it.
  bool InvalidateScreenRect();
  /// Has the next UpdateDirtyRect repaint the old and the new area.
  void SetChanged() {
    changed_ = true;
    Unsettle();
  }
  /// Has it repaint the whole area instead.
  void RepaintEverything();
  /// Tells the owning documents what changed, here and below. True when anything did.
  virtual bool UpdateDirtyRect(double time);

  /// `parentMatrix` is the parent's world matrix.
  void Render(RenderDriver& driver, const Matrix34& parentMatrix) override;
  void RenderCharacter(RenderDriver& driver, const Matrix34& worldMatrix);

  // The timeline.

  /// For changing the keys; ask again after an update.
  InstanceTracks& Tracks() {
    ExpectNews();
    InstanceTracks* const tracks = tracks_.Get();
    return tracks ? *tracks : MakeTracks();
  }
  /// Once the timeline has placed it anew, lets go of tracks that have one key each from time 0 which say
  /// what the placement holds, and keeps only their seconds per frame; they are made again when needed.
  void KeepTracksInPlace();
  /// The seconds per frame of every track: the owning document's, or 0. Tracks that are made later take the
  /// owning document's as it is then.
  void SetFrameDuration(double seconds);
  /// The frame and init actions of a document's root item; the condition actions of a button.
  ActionList& FrameActions();
  /// Null while there are none.
  const ActionList* FrameActionsIfAny() const { return Frames() ? &Frames()->actions : nullptr; }
  /// Puts clip events in force at once. False when they already were.
  bool SetClipActions(const ActionListRef& actions);
  /// Notes, here and in the owners, that there are actions or handlers. A document whose root item has no
  /// such mark neither ticks nor takes input.
  void MarkChanged();
  bool HasActions() const { return hasActions_; }

  void Update(double time, UpdateMode mode) final;
  bool Tick(double time, TickMode mode) final;
  bool SetFrameTime(double time) final;
  bool DispatchEvent(ClipEvent event, bool recursive) final;
  VisibilityState GetVisibilityState(double time) final;
  /// Runs the actions of the frame at `time`, after any init actions that are still to run.
  bool RunFrameActions(double time);
  /// When the instance's own timeline began, in its parent's time.
  double GetStartTime() const { return startTime_; }
  /// While another update at its document's times would change nothing here or below: the tracks and the
  /// children have no news, and the latest update left nothing for the next one to undo. Empty otherwise.
  TimeSpan IdleSpan() const;
  /// Drops the tracks that never change, here and below.
  void ResetAnimations() override;
  /// Makes the next update the first again, here and below.
  void ResetPlaybackState();

  // The face that scripts see.

  /// The value that names this instance and holds its variables. It is made on first use.
  ScriptValue& GetSelfValue() {
    if (!hasSelfValue_) MakeSelfValue();
    return extras_->selfValue;
  }
  /// Until the value is made, what it is made from: undefined, or the object that the loader gives the
  /// clip in advance (see ScriptValue::MakeInstanceRef). Null once it is made.
  ScriptObjectWord* GetUnmadeSelfValue() { return hasSelfValue_ ? nullptr : &unmadeSelfValue_; }
  /// A property or a child clip, or null. A property's value is good until the next call.
  ScriptValue* ResolveMember(std::string_view name);
  /// False when `name` is not that of a property which can be set.
  bool SetMemberByName(const ScriptValue& value, std::string_view name) {
    return SetPropertyByName(name, true, value);
  }
  /// Leaves `value` alone for an unknown number.
  void GetProperty(ClipProperty property, ScriptValue& value);
  /// False for a read-only property only.
  bool SetProperty(ClipProperty property, const ScriptValue& value);
  /// Both answer false for an unknown name and for an instance that is not a clip.
  bool GetPropertyByName(std::string_view name, bool requireUnderscore, ScriptValue& value);
  bool SetPropertyByName(std::string_view name, bool requireUnderscore, const ScriptValue& value);
  /// "_root.a.b" when `dotted`, else "/a/b". Empty for an instance without a name.
  std::string GetTargetPath(bool dotted);
  /// The property "_focusrect": whether Tab stops at the buttons of this clip.
  bool HasFocusRect() const { return focusRect_; }

 protected:
  /// Runs the records of `list` with that kind and key, in the enclosing clip.
  bool RunActions(int32_t key, ActionKind kind, const ActionList& list);

 private:
  friend class ChildList;
  friend class DeferredDoc;
  friend class ReadAhead;

  /// Those from kDoc on have a timeline.
  enum class CharacterKind : uint8_t { kDrawing, kDeferredDoc, kDoc, kButton, kOtherInstance };
  /// What the next UpdateDirtyRect repaints of where the instance was last reported: its screen rectangle
  /// as it is, nothing, the whole area, or the rectangle that the side record keeps. Only the last needs
  /// room of its own, and only once the screen rectangle moves on before that pass.
  enum class PreviousRect : uint8_t { kScreenRect, kNothing, kWholeArea, kKept };
  static constexpr uint8_t kNoVisibility = 7;
  static_assert(static_cast<uint8_t>(VisibilityState::kReplaced) < kNoVisibility);

  /// While a script's matrix is in force, the placement holds it, and this the timeline's, which comes back
  /// when the script's is dropped.
  struct ScriptTransform {
    Matrix34 timelineMatrix;
    TransformParts parts;
  };
  /// What the frames of a document's root item, or a button's conditions, run.
  struct FrameScript {
    ActionList actions;
    std::optional<double> lastFrameTime;  ///< Of the last SetFrameTime since the timeline began.
  };
  /// What few instances need: buttons, frame and clip actions, and what scripts have changed. A saved
  /// context moves in when it is made.
  struct Extras {
    static void* operator new(size_t size) { return ExtrasPool().Allocate(size); }
    static void operator delete(void* extras, size_t size) { ExtrasPool().Free(extras, size); }
    static constexpr int32_t kNoAlpha = -1;

    ActionListRef clipActions;  ///< Set with `hasClipActions_`. First, for the walk that fetches it.
    ScriptValue selfValue;      ///< Once it is made: see GetSelfValue.
    std::unique_ptr<FrameScript> frames;
    int32_t alphaOverride = kNoAlpha;  ///< An alpha of 0 or more that a script has set.
    uint32_t seenButtonRevision = 0;
    SavedParseContextRef parseContext;
    ScriptValue propertyValue;
    std::unique_ptr<ScriptTransform> scriptTransform;  ///< Set with `hasScriptTransform_`.
    ActionListRef previousClipActions;
    /// Where the instance was last reported, once its screen rectangle has moved on since.
    IntRect previousScreenRect;
    int32_t clipDepth = kNoClipDepth;  ///< Set with `hasClipDepth_`.
    /// The character before the latest update changed it, for the unload handlers. Set with
    /// `keepsLastCharacter_`; otherwise it is kNoCharacter.
    int32_t lastCharacterId = kNoCharacter;
    /// The owner of a child that is not its parent. Set with `ownerApart_`.
    WeakPtr<DisplayInstance> owner;
  };

  /// The side record once it is made, and until then the saved parse context alone.
  class ExtrasWord {
   public:
    ExtrasWord() = default;
    ExtrasWord(const ExtrasWord&) = delete;
    ~ExtrasWord();
    /// Whether the side record is made.
    explicit operator bool() const { return word_ & kExtrasTag; }
    Extras* operator->() const { return reinterpret_cast<Extras*>(word_ - kExtrasTag); }
    /// The side record, made with the saved context in it.
    Extras& Make();
    const SavedParseContext* Context() const {
      if (*this) return (*this)->parseContext.Get();
      return reinterpret_cast<const SavedParseContext*>(word_);
    }
    void SetContext(SavedParseContextRef context);

   private:
    static constexpr uintptr_t kExtrasTag = 1;
    /// The side record, tagged, or a context with one reference to it, or 0.
    uintptr_t word_ = 0;
  };

  static ObjectPool& ExtrasPool();
  Extras& GetExtras() { return extras_ ? *extras_.operator->() : MakeExtras(); }
  Extras& MakeExtras();
  std::optional<int32_t> GetAlphaOverride() const {
    if (!extras_ || extras_->alphaOverride == Extras::kNoAlpha) return std::nullopt;
    return extras_->alphaOverride;
  }
  /// Makes the tracks, or those kept in place as they were.
  InstanceTracks& MakeTracks();
  /// The tracks, or null when no key was ever added; those kept in place are made first.
  InstanceTracks* MadeTracks() {
    if (tracks_.IsInPlace()) RemakeTracks();
    return tracks_.Get();
  }
  InstanceTracks& RemakeTracks();
  /// Gives `tracks` the keys of those kept in place, but for the name.
  void FillInPlace(InstanceTracks& tracks);
  [[gnu::noinline]] void RemakeTracksThenSetMatrix(const Matrix34& matrix);
  /// Whether the tracks have one key each from time 0, which say what the placement holds.
  bool CanKeepTracksInPlace(const InstanceTracks& tracks) const;
  /// The character that the character track gave last, which tracks kept in place and instances without
  /// tracks need not keep: the placement's own once an update has seen them, and before that none.
  int32_t TrackCharacterId() const {
    if (const InstanceTracks* const tracks = tracks_.Get()) return tracks->trackCharacterId;
    return tracks_.IsInPlace() && wasUpdated_ ? GetCharacterId() : kNoCharacter;
  }
  /// The tracks, or none at all when no key was ever added. Those kept in place must be made first.
  InstanceTracks& KeysInForce();

  DisplayInstance* ApartOwner() const {
    if (!parent_) [[likely]]
      return apartOwner_.Get();
    return extras_->owner.Get();
  }
  /// Makes `owner` the owner, and nothing else. The owner of an item without a parent is kept in place of
  /// the entry of a child list; that of a child, when not its parent, in the side record.
  void PointOwnerAt(DisplayInstance* owner);
  /// The owner is the parent again.
  void DropApartOwner();
  /// Before the parent dies: a child's owner reads null from then on, and one that is not the parent moves
  /// to the place of an item without a parent.
  void LoseParent();
  /// After the owner changed to `owner`, which is not null: the heights, the actions and the bounds above.
  void JoinOwner(DisplayInstance& owner);
  bool CanOwn(const DisplayInstance& item) const;
  /// Whether this can own an item of that height that has no owner.
  bool CanOwnHeight(int height) const;
  DeferredDoc* GetDeferredDoc() const;
  /// Whether the character is a document or an instance, which has a timeline.
  bool HasTimeline() const { return characterKind_ >= CharacterKind::kDoc; }
  /// The character's timeline, or null. Defined with Doc, which it needs.
  TimelineNode* PlacedTimeline() const;
  /// The character when it is a made document, and else null.
  Doc* PlacedSprite() const;
  /// Null when it cannot be made.
  Doc* MakeDeferredDoc() const;
  /// Takes the placed document's root item, yet to be made, as SetOwner would. False when it refuses.
  bool OwnDeferredRoot();
  void LeaveParent();
  bool MayHoldClips() const;
  void Reindex();
  void UnbindCharacter();
  void BindCharacter();
  void SyncButtonState();

  bool IsMask() const { return GetClipDepth() >= 1; }
  int32_t LastCharacterId() const { return keepsLastCharacter_ ? extras_->lastCharacterId : kNoCharacter; }
  void SetLastCharacterId(int32_t id) {
    if (keepsLastCharacter_ || id != kNoCharacter) KeepLastCharacterId(id);
  }
  void KeepLastCharacterId(int32_t id);
  void ChangeClipDepth(int32_t clipDepth);
  const ScriptTransform* GetScriptTransform() const {
    return hasScriptTransform_ ? extras_->scriptTransform.get() : nullptr;
  }
  void SetScriptTransform(const Matrix34& matrix, const TransformParts& parts);
  void DropScriptTransform();
  /// The clip-event actions in force; null while there are none.
  const ActionListRef& GetClipActions() const;
  void OnMatrixChanged();
  void InvalidateWorldMatrix();
  /// Out of line, which keeps InvalidateWorldMatrix small enough for its many callers to take in.
  [[gnu::noinline]] void InvalidateChildrenWorldMatrix();
  ColorTransform GetColorTransformOrIdentity() const {
    return placement_.colorTransform.value_or(ColorTransform{});
  }
  void ApplyAlphaOverride();
  void ComputeBounds();
  /// `keepPrevious` when the rectangle last reported is the screen rectangle as it is until now.
  bool ComputeScreenRect(bool keepPrevious);
  IntRect PreviousScreenRect() const;
  void SetPreviousRect(PreviousRect previous) { previousRect_ = static_cast<uint8_t>(previous); }
  bool PreviousIs(PreviousRect previous) const { return previousRect_ == static_cast<uint8_t>(previous); }
  /// Before the screen rectangle changes while it is the one last reported.
  [[gnu::noinline]] void KeepPreviousScreenRect();
  void RepaintSiblings();
  void Unsettle() {
    for (DisplayInstance* item = this; item && item->settled_; item = item->GetOwner())
      item->settled_ = false;
  }
  bool CanSettle() const;
  bool UpdateCharacterDirtyRect(double time);
  int32_t CharacterOverhang();

  void ExpectNews();
  std::optional<VisibilityState> LatestVisibility() const {
    if (visibilityState_ == kNoVisibility) return std::nullopt;
    return static_cast<VisibilityState>(visibilityState_);
  }
  void SetLatestVisibility(std::optional<VisibilityState> state) {
    visibilityState_ = state ? static_cast<uint8_t>(*state) : kNoVisibility;
  }
  /// Whether the latest visibility is one of `states`; none is none of them. One test of bits, for the walk.
  bool LatestVisibilityIsAnyOf(std::initializer_list<VisibilityState> states) const {
    uint32_t mask = 0;
    for (const VisibilityState state : states) mask |= 1u << static_cast<uint8_t>(state);
    return (mask >> visibilityState_) & 1;
  }
  bool LatestIsStageChange() const {
    using enum VisibilityState;
    return LatestVisibilityIsAnyOf({kEnters, kLeaves, kReplaced});
  }
  static_assert(IsStageChange(VisibilityState::kEnters) && IsStageChange(VisibilityState::kLeaves) &&
                IsStageChange(VisibilityState::kReplaced) && !IsStageChange(VisibilityState::kAbsent) &&
                !IsStageChange(VisibilityState::kPresent));
  FrameScript* Frames() const { return extras_ ? extras_->frames.get() : nullptr; }
  /// Only an instance with frame actions keeps it, as nothing else reads it.
  std::optional<double> LastFrameTime() const {
    const FrameScript* const frames = Frames();
    return frames ? frames->lastFrameTime : std::nullopt;
  }
  TimeSpan SteadySpan() const;
  void UpdateChildren(double localTime, UpdateMode mode);
  /// Updates from tracks kept in place: the attributes too when asked, and the matrix.
  [[gnu::noinline]] void UpdateInPlace(double trackTime, bool attributes);
  void UpdateAttributes(double trackTime);
  void UpdateAttributes(double trackTime, InstanceTracks& tracks);
  void UpdateCharacter(double trackTime, InstanceTracks& tracks);
  void RestartTimeline(double startTime);
  VisibilityState StateFor(const Presence* presence) const;
  void UpdateVisibility(double trackTime, InstanceTracks& tracks);
  void UpdateMatrix(double trackTime);
  void UpdateMatrix(double trackTime, InstanceTracks& tracks);
  void UpdateName(double trackTime, InstanceTracks& tracks);
  void UpdateColor(double trackTime, InstanceTracks& tracks);
  void NoteVisibleChange() {
    if (IsActiveAndShown()) SetChanged();
  }

  bool TakesEvents() const { return hasActions_ || hasStageChange_; }
  /// After a child may have come to take events: the walks that look for those look at the children again.
  void NoteChildMayTakeEvents() {
    childrenMayTakeEvents_ = true;
    ++takersNoted_;
  }
  /// After an update that its parent's update of the children did not make.
  void NoteStageChange() {
    if (hasStageChange_ && parent_) parent_->NoteChildMayTakeEvents();
  }
  template <typename Visitor>
  bool VisitTimelineChildren(Visitor visit);
  bool DeliverStageChange(VisibilityState state, TickMode mode);
  bool Unload();
  bool RunClipActions(ClipEvent event, ActionListRef actions);
  bool RunRecord(const ActionRecord& record);

  void MakeSelfValue();
  std::optional<double> Measure(ClipProperty property);
  void SetTransformProperty(ClipProperty property, double number);

  // The walks of a frame read all of these fields, six cache lines in all; see ReadAhead. What few instances
  // need is in the side record, and the bit fields say which of its parts are there: the frame actions with
  // the last frame time, the timeline's matrix and the parts of a script's while the script's is in force,
  // the clip-event actions and those they replaced, an alpha set by a script, and where the instance was last
  // reported once its screen rectangle has moved on before the next repaint pass; a mask's clip depth and
  // the character that a later frame replaced; the owner of a child that is not its parent; and the value
  // that scripts see, once it is made. The tracks' seconds per frame come from the owning document, and the
  // timeline is the character itself, by its kind: neither has a field of its own.
  DisplayInstance* parent_ = nullptr;  ///< Cleared by the parent when it lets go.
  TracksWord tracks_;                  ///< Made with the first key.
  bool changed_ : 1 = false;
  /// UpdateDirtyRect has nothing to do. When clear, it is clear in the owners too.
  bool settled_ : 1 = false;
  /// The owner is not the parent: it is in `apartOwner_` or, for a child, in the side record. Next to
  /// `settled_`, which the walks up the owners read with it.
  bool ownerApart_ : 1 = false;
  bool stageChangeDue_ : 1 = false;  ///< It entered or left, and no tick has seen that yet.
  bool hasStageChange_ : 1 = false;  ///< In the latest update, here or below.
  bool hasActions_ : 1 = false;
  bool worldMatrixDirty_ : 1 = false;
  bool boundsDirty_ : 1 = true;  ///< When set, it is set in the owners too.
  bool hasBounds_ : 1 = false;   ///< Whether `bounds_` holds any, as last computed.
  bool screenRectDirty_ : 1 = true;
  /// A script's matrix is in force, and the side record holds the timeline's.
  bool hasScriptTransform_ : 1 = false;
  bool hasClipActions_ : 1 = false;      ///< In the side record.
  bool hasClipDepth_ : 1 = false;        ///< In the side record; else it is kNoClipDepth.
  bool keepsLastCharacter_ : 1 = false;  ///< The side record holds the character before a change.
  bool hasSelfValue_ : 1 = false;
  bool characterChanged_ : 1 = false;
  bool wasUpdated_ : 1 = false;
  uint8_t visibilityState_ : 3 = kNoVisibility;  ///< Of the latest update, or kNoVisibility before one.
  bool scriptSetsVisibility_ : 1 = false;        ///< Then `hiddenByScript_` is what IsHidden answers.
  bool hiddenByScript_ : 1 = false;
  uint8_t previousRect_ : 2 = static_cast<uint8_t>(PreviousRect::kWholeArea);  ///< A PreviousRect.
  // Three bytes of bits, none of them across a byte, then the kind, which every walk reads, in the fourth.
  CharacterKind characterKind_ = CharacterKind::kDrawing;
  NarrowSpan matrixSteady_;      ///< While the matrix track has no news.
  NarrowSpan attributesSteady_;  ///< While the other tracks have none.
  NarrowSpan childrenSteady_;    ///< While updating the children would do nothing.
  float ratio_ = 0;
  double startTime_ = 0;
  ChildList children_;
  // An update without news reads only the fields up to the placement's character, which lie in three lines
  // wherever in a line the instance starts, and the drawing those up to the placement's depth, in four; see
  // ReadAhead.
  [[no_unique_address]] PlacementRecord placement_;  // The fields up to the matrix fill the end of its room.
  // What only buttons, the focus and the making of tracks read.
  uint8_t buttonState_ : 4 = 0;  ///< The ButtonState that the placement wants of its button; 0 for none yet.
  bool focusRect_ : 1 = true;
  /// Tracks made from now on take the owning document's seconds per frame; else they have none.
  bool framedByDoc_ : 1 = false;
  /// Clear only while no child takes events, so that the walks that look for those skip the children.
  bool childrenMayTakeEvents_ : 1 = true;
  uint16_t height_ = 1;         ///< No chain of owners from a leaf to here has more items.
  int32_t strokeOverhang_ = 0;  ///< Pixels by which the strokes here and below may exceed the bounds.
  Allowance allowance_;
  Matrix34 worldMatrix_;
  Box bounds_;
  IntRect screenRect_;
  union {
    ChildList::Entry entry_ = {};  ///< What a child list notes in a child.
    /// The owner, with `ownerApart_` and without a parent: an item without a parent is in no list.
    WeakPtr<DisplayInstance> apartOwner_;
  };
  ScriptObjectWord unmadeSelfValue_;  ///< Until `hasSelfValue_`.
  ExtrasWord extras_;

  /// Counts the notes of children that may have come to take events, which an update of the children
  /// compares before and after.
  static inline uint32_t takersNoted_ = 0;
};

/// A document's root item, and the placement of any character.
class CharacterInstance final : public DisplayInstance {
 public:
  static void* operator new(size_t size) { return InstancePool().Allocate(size); }
  static void operator delete(void* instance, size_t size) { InstancePool().Free(instance, size); }
};

}  // namespace reelpane
