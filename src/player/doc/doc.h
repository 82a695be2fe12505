#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/core/character_dictionary.h"
#include "player/core/host_callback.h"
#include "player/core/large_array_allocator.h"
#include "player/display/display_instance.h"
#include "player/doc/break_poll.h"
#include "player/doc/input_code.h"

namespace reelpane {

class DeferredDoc;
class InputTracker;

/// Ids from here on do not come from a file: first those of definitions parsed again, then of labels and
/// loaded movies.
inline constexpr int32_t kFirstGeneratedId = 900'000;
inline constexpr int32_t kFirstLabelId = 0x4000'0000;

/// How a document follows the clock.
enum class PlayMode : int32_t {
  kUnset = -1,     ///< Becomes that of the top-level document.
  kCatchUp,        ///< Whole frames, several in a tick when they keep falling behind.
  kSingleFrames,   ///< Whole frames, at most one in a tick.
  kBetweenFrames,  ///< Whole frames, with the time running on between them.
  kContinuous,     ///< Every tick updates.
  kContinuousUnforced,
};

struct LabelRecord {
  int32_t id = 0;
  Doc* doc = nullptr;  ///< Which holds the record.
  int32_t frame = -1;
};

/// A timeline with its clock: a movie, a sprite, or the root of a drawing. Times are seconds, and frames
/// count from 0. The top-level document is the one that the host ticks, draws and gives input.
class Doc : public CharObject, public TimelineNode {
 public:
  static constexpr FourCC kClassId = kDocClass;

  /// Named "~Doc" and a number.
  Doc();
  ~Doc() override;
  /// Lets go of the content, which breaks the cycles through it.
  void Clear();

  FourCC GetType() const override { return kDocClass; }

  // Content.

  /// Never null.
  DisplayInstance* GetRoot() const { return root_.Get(); }
  size_t GetRootChildCount() const { return root_->GetChildCount(); }
  CharacterDictionary& GetCharacters();
  CharacterTable& InstancesByDepth() { return instancesByDepth_; }
  /// Made on first use, as most documents place nothing by id.
  CharacterDictionary& InstancesById();
  /// Keeps the document of a sprite or a loaded movie. False for null.
  bool AddChildDoc(Doc* doc);
  /// Keeps the slot of a document that is yet to be made, which takes it once it is.
  void AddChildDoc(DeferredDoc& deferred);
  void ReplaceChildDoc(DeferredDoc& deferred, Doc& doc);
  /// Undoes AddChildDoc, and leaves the parent's characters too. The caller holds a reference.
  void LeaveParentDoc();

  ScriptContext* GetScriptContext() const { return scriptContext_.Get(); }
  void SetScriptContext(ScriptContext* context);
  HostCallback* GetHostCallback() const { return topLevel_ ? topLevel_->hostCallback : nullptr; }
  /// Borrows the callback: its owner sets null before it goes.
  void SetHostCallback(HostCallback* callback);
  /// Says that the content has handlers, so that the document takes input.
  void NotifyFlags() { root_->MarkChanged(); }

  // The clock of a top-level document.

  /// Gives the time of the next tick, on the host's scale. The first tick after a rewind is time 0.
  void SetClock(double seconds);
  /// Steps the frames that are due, by the clock or else by the millisecond timer.
  void Tick(bool readTimer);
  void AdvanceClock(double seconds);
  void Rewind();
  /// Has the next tick update even when no frame is due.
  void ForceUpdate() { GetClock().forceUpdate = true; }
  /// Continues from `seconds`, which the host's clock is taken to show.
  void SetStartTime(double seconds);
  /// Puts the times back to the start, in the child documents too.
  void Reset();

  PlayMode GetPlayMode() const { return static_cast<PlayMode>(playMode_); }
  /// For the child documents too. Ignores kUnset and numbers that name no mode.
  void SetChildMode(PlayMode mode);

  // The playhead.

  double FrameRate() const { return frameRate_; }
  /// Worked out from the rate at each call, which gives the same number every time.
  double GetFrameDuration() const { return 1 / frameRate_; }
  /// Ignores a rate that is not a positive number.
  void SetFrameRate(double framesPerSecond);
  double GetDuration() const { return duration_; }
  void SetDuration(double seconds);
  /// Says that a frame has arrived, so that it is shown even if the playhead has passed it.
  void FrameLoaded(int32_t frame);

  double CurrentTime() const { return docTime_; }
  int32_t FrameAt(double time) const { return FloorToInt(time * frameRate_ + 0.5); }
  int32_t CurrentFrame() const { return FrameAt(docTime_); }
  int32_t FrameCount() const { return FrameAt(duration_); }
  /// The start of the nearest frame.
  double QuantizeTime(double time) const { return std::floor(time * frameRate_ + 0.5) * GetFrameDuration(); }

  /// Has the next update go through the root item, which may no longer be idle.
  void ExpectRootNews() { rootIdle_ = {}; }
  /// True while updates skip the root item, which then has no stage change.
  bool IsRootIdle() const { return rootIdle_.from < rootIdle_.until; }
  /// Whether the root item still has the world matrix that its placement handed it last, unchanged on either
  /// side since then.
  bool HoldsHandedMatrix() const { return holdsHandedMatrix_; }
  /// Of a sprite's definition: its tags are one frame with nothing in it.
  bool HoldsOneEmptyFrame() const { return holdsOneEmptyFrame_; }
  void SetHoldsOneEmptyFrame(bool holds) { holdsOneEmptyFrame_ = holds; }
  void SetHoldsHandedMatrix(bool holds) { holdsHandedMatrix_ = holds; }

  bool GetLoop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  /// With a limit of 1 or more, each arrival at frame `limit` - 1 counts as a loop.
  void SetFrameLimit(int32_t limit) { frameLimit_ = limit; }
  uint32_t GetLoopCount() const { return loopCount_; }

  void Play();
  void Stop();
  /// Gives the time of the surrounding timeline, which the document's own follows unless it is stopped.
  void SetTime(double time);
  /// Stores that time without following it.
  void SetExternalTime(double time) { externalTime_ = time; }
  /// Moves the document's own time; a negative one counts from the end.
  void Seek(double time);
  /// Frames out of range wrap around.
  void GotoFrame(int32_t frame);
  /// Go to the frame after and before `from`, where -1 is the current one.
  void NextFrame(int32_t from = -1);
  void PrevFrame(int32_t from = -1);

  // The same times in single precision, for callers that keep them so.

  float GetTimeF() const { return static_cast<float>(docTime_); }
  float GetDurationF() const { return static_cast<float>(duration_); }
  float GetFrameDurationF() const { return static_cast<float>(GetFrameDuration()); }
  void SetExternalTimeF(float time) { SetExternalTime(time); }
  void SetDurationF(float seconds) { SetDuration(seconds); }
  void SetFrameDurationF(float seconds) { SetFrameRate(1.0 / seconds); }

  // Labels. A record lasts as long as its document.

  /// This document's own label of that name, which is made when there is none.
  LabelRecord& AddLabel(std::string_view name);
  /// Both search the child documents too.
  const LabelRecord* FindLabel(std::string_view name) const;
  const LabelRecord* FindLabelById(int32_t id) const;
  /// Sends the label's document to its frame. False for an unknown id.
  bool GotoLabelId(int32_t id);
  /// An id that no label or character has.
  static int32_t NewLabelId();

  // What a top-level document carries out at the end of a frame.

  /// Keeps `clip` until then, and then frees the definitions that were made for it.
  void QueueRemove(DisplayInstance& clip);
  /// Frees the definition `id` at once if it was made for `item`, which is not to show it again.
  static void ForgetGeneratedCharacter(DisplayInstance& item, int32_t id);
  /// Has the script context load a movie into `clip`.
  void QueueLoad(DisplayInstance& clip, std::string_view url);
  /// Runs the actions of the frames that documents have jumped to.
  void ProcessJumps();
  /// The loads, then the removals.
  void ProcessPending();

  // Drawing. Rectangles other than the document's bounds are pixels of the surface.

  const IntRect& GetDocBounds() const { return GetBackdrop().docBounds; }
  /// Also makes the whole area visible; until then nothing is.
  void SetDocBounds(const IntRect& bounds);
  const IntRect& GetVisibleRect() const { return GetBackdrop().visibleRect; }
  void SetVisibleRect(const IntRect& rect) { MakeBackdrop().visibleRect = rect; }
  void ResetVisibleRect() { MakeBackdrop().visibleRect = kWholeArea; }

  /// Red, green and blue from 0 to 1.
  Point3 GetBackgroundColor() const { return GetBackdrop().color; }
  void SetBackgroundColor(Point3 color) { MakeBackdrop().color = color; }
  bool GetFillBackground() const { return GetBackdrop().fill; }
  void SetFillBackground(bool fill) { MakeBackdrop().fill = fill; }
  /// Has the background filled in any case, and with full alpha.
  void SetOpaqueBackground(bool opaque) { MakeBackdrop().opaque = opaque; }
  /// Has every drawing cover the document's bounds.
  void SetFullRedraw(bool full) { MakeBackdrop().fullRedraw = full; }

  const Matrix34& GetRootMatrix() const { return root_->GetMatrix(); }
  /// Maps the twips of a top-level document to the surface.
  void SetRootMatrix(const Matrix34& matrix);

  void InvalidateRect(const IntRect& rect);
  /// Hands over what needs repainting and forgets it. False when that is nothing.
  bool TakeInvalidRect(IntRect& rect);
  /// Adds what changed since the last time to the invalid rectangle. True when anything did.
  bool UpdateDirty() { return root_->UpdateDirtyRect(docTime_); }

  /// Repaints the invalid rectangle, within `clip` when there is one. False when nothing was drawn.
  bool DrawFrame(RenderDriver& driver, const IntRect* clip = nullptr);
  /// The background and everything on it, within the device's clip.
  void DrawDocument(RenderDriver& driver);
  /// Whether anything covers that pixel; the driver then says what.
  bool HitTest(RenderDriver& driver, int32_t x, int32_t y);

  /// Begins a period in which the user may interrupt, in a new mode or the present one.
  void ResetBreakPoll(std::optional<BreakMode> mode = {});
  /// True when the drawing should be given up; its area is then repainted the next time.
  bool PollUserBreak() { return breakPoll_.Poll(); }
  void SetBreakHook(BreakHook* hook) { breakPoll_.SetHook(hook); }
  void CountDrawnPath(size_t points) {
    ++drawnPathCount_;
    drawnPointCount_ += static_cast<uint32_t>(points);
  }
  /// The paths, or else the points, that were drawn in this period.
  size_t GetBreakValue(bool paths) const { return paths ? drawnPathCount_ : drawnPointCount_; }

  // Input of a top-level document.

  InputResult HandleInput(RenderDriver* driver, InputCode code, int32_t x, int32_t y);
  /// What the latest input was aimed at, or null.
  DisplayInstance* GetLastHitInstance() const;
  /// Both answer whether the focus could be moved. `name` is the name or dotted path of a button's clip.
  bool FocusByIndex(RenderDriver* driver, int32_t index);
  bool SelectTab(RenderDriver* driver, std::string_view name);
  /// The value of the clip whose button has the focus, or null.
  ScriptValue* GetSelectedTab();

  // As a character and a timeline, the document is its root item at the document's own time.

  bool GetBounds(Box& bounds) final { return root_->GetBounds(bounds); }
  void Render(RenderDriver& driver, const Matrix34& matrix) final;
  void ResetAnimations() final { root_->ResetAnimations(); }

  bool IsClip() const final { return root_->IsClip(); }
  DisplayInstance* GetInstance() final { return root_.Get(); }
  bool SetOwner(DisplayInstance* owner) final {
    holdsHandedMatrix_ = false;
    return root_->SetOwner(owner);
  }
  void RemoveAllChildren() final { root_->RemoveAllChildren(); }
  /// Has what letting go of this document reads beyond its own lines fetched ahead, as
  /// DisplayInstance::FetchDeep does, with steps from 0 to kLastDeepStep: its root item, its first children
  /// and its table of instances, then what they hold.
  void FetchDeep(int step) const;
  static constexpr int kLastDeepStep = 2;
  void Update(double time, UpdateMode mode) final;
  // These may leave the root item with news for its next update.
  bool Tick(double, TickMode mode) final {
    ExpectRootNews();
    return root_->Tick(FrameTime(), mode);
  }
  bool SetFrameTime(double) final {
    ExpectRootNews();
    return root_->SetFrameTime(FrameTime());
  }
  bool DispatchEvent(ClipEvent event, bool recursive) final {
    ExpectRootNews();
    return root_->DispatchEvent(event, recursive);
  }
  VisibilityState GetVisibilityState(double) final {
    ExpectRootNews();
    return root_->GetVisibilityState(FrameTime());
  }
  const Matrix34& GetMatrix() const final { return root_->GetMatrix(); }
  void SetLocalMatrix(const Matrix34& matrix) final { root_->SetLocalMatrix(matrix); }
  void PushMatrix() final { root_->PushMatrix(); }
  void Invalidate(bool deep) final { root_->Invalidate(deep); }
  bool GetBoundsWithChildren(Box& bounds) final { return root_->GetBoundsWithChildren(bounds); }

 private:
  friend class DeferredDoc;
  friend class ReadAhead;

  struct JumpRecord {
    WeakPtr<Doc> doc;
    double time = 0;
  };
  struct LoadRecord {
    CountedPtr<DisplayInstance> target;
    std::string url;
  };
  /// How a top-level document follows the host's time.
  struct ClockState {
    bool inTick = false;
    bool forceUpdate = false;  ///< The next tick updates even when no frame is due.
    int32_t frameBacklog = 0;  ///< Frames that were still due after the last tick.
    double base = 0;
    std::optional<double> now;            ///< Counted from `base`.
    std::optional<double> lastFrameTime;  ///< On the same scale.
  };
  /// How a top-level document is drawn into the host's surface.
  struct Backdrop {
    IntRect docBounds;
    IntRect visibleRect;
    Point3 color;
    bool fill = true;
    bool opaque = false;
    bool fullRedraw = false;
  };
  /// What a top-level document carries out at the end of a frame.
  struct Queues {
    std::deque<JumpRecord> jumps;
    std::vector<LoadRecord> loads;
    std::vector<CountedPtr<DisplayInstance>> removals;
  };
  /// What only a document that a host ticks, draws and gives input uses.
  struct TopLevel {
    ClockState clock;
    Backdrop backdrop;
    HostCallback* hostCallback = nullptr;
    std::unique_ptr<Queues> queues;  ///< Made on first use, and let go of by Clear.
    std::unique_ptr<InputTracker> input;
  };

  double FrameTime() const { return QuantizeTime(docTime_); }
  bool IsContinuous() const { return GetPlayMode() >= PlayMode::kContinuous; }
  bool HasWholeFrames() const { return GetPlayMode() < PlayMode::kBetweenFrames; }
  void StepClock();
  bool StepDueFrames();
  void StepFrame();
  bool StepTo(double time, double previousTime, bool forceUpdate, bool forceFrame);
  void ApplyTime();
  void ResetChildren();

  TopLevel& GetTopLevel();
  ClockState& GetClock();
  std::optional<double> LastFrameTime() const {
    return topLevel_ ? topLevel_->clock.lastFrameTime : std::nullopt;
  }
  Queues& GetQueues();
  Queues* GetQueuesIfAny() const { return topLevel_ ? topLevel_->queues.get() : nullptr; }
  InputTracker* GetInputIfAny() const { return topLevel_ ? topLevel_->input.get() : nullptr; }
  void QueueJump();
  void ShowJump(Doc& doc, double time);
  void ProcessLoads();
  void ProcessRemovals();
  static void ForgetGeneratedCharacters(DisplayInstance& item);
  /// The documents of the sprites and movies that this one keeps, in the order of addition. Each knows
  /// its slot (childKey_); one that leaves empties its slot, and the gaps close once they are half the
  /// list, never during a walk.
  struct ChildDocs {
    /// Each a Doc or a DeferredDoc.
    std::vector<CountedPtr<CharObject>, LargeArrayAllocator<CountedPtr<CharObject>>> docs;
    size_t gaps = 0;
    uint32_t walks = 0;
  };
  /// What only a document that keeps characters, other documents, labels or placements by id uses.
  struct Links {
    CountedPtr<CharacterDictionary> characters;
    CountedPtr<CharacterDictionary> instancesById;
    std::unique_ptr<std::map<std::string, LabelRecord, std::less<>>> labels;
    ChildDocs childDocs;
  };
  Links& GetLinks();
  CharacterDictionary* GetCharactersIfAny() const { return links_ ? links_->characters.Get() : nullptr; }
  const std::map<std::string, LabelRecord, std::less<>>* GetLabels() const {
    return links_ ? links_->labels.get() : nullptr;
  }
  /// A visit may add or drop documents: those added are visited too, and those dropped are not. Those yet
  /// to be made are visited in their turn by `visitDeferred`, which is given their DeferredDoc.
  template <typename Visit, typename VisitDeferred>
  void ForEachChildDoc(Visit visit, VisitDeferred visitDeferred) const {
    if (!links_) return;
    ChildDocs& children = links_->childDocs;
    struct Walk {
      ChildDocs& children;
      explicit Walk(ChildDocs& list) : children(list) { ++children.walks; }
      ~Walk() { --children.walks; }
    } const walk(children);
    for (size_t i = 0; i < children.docs.size(); ++i) {
      CharObject* const child = children.docs[i].Get();
      if (child && child->TestFlags(CharFlag::kStandIn)) {
        visitDeferred(*child);  // A DeferredDoc.
      } else if (child) {
        visit(*static_cast<Doc*>(child));
      }
    }
  }
  /// Lets go of a child document, or of its stand-in, here and in the dictionary.
  void DropChildDoc(CharObject& child, uint32_t key);
  static void SetChildKey(CharObject& child, uint32_t key);

  const Backdrop& GetBackdrop() const;
  Backdrop& MakeBackdrop();
  void DrawBackground(RenderDriver& driver);
  InputTracker& GetInput();

  // What drawing and repainting look at comes first.
  CountedPtr<DisplayInstance> root_;
  IntRect invalidRect_;
  uint32_t drawnPathCount_ = 0;
  uint32_t drawnPointCount_ = 0;
  BreakPoll breakPoll_;

  // The clock, and all that the update of a still clip reads, in a cache line of its own; see ReadAhead.
  alignas(64) double frameRate_ = 1000.0 / 12;
  double duration_ = 0;
  double externalTime_ = 0;
  double timeOffset_ = 0;  ///< The external time less the document's.
  double docTime_ = 0;
  /// While the root item is idle at these times, an update only moves the clock; see IdleSpan.
  TimeSpan rootIdle_;
  int32_t frameLimit_ = 0;
  int8_t playMode_ = static_cast<int8_t>(PlayMode::kUnset);  ///< A PlayMode, in a byte.
  bool loop_ : 1 = true;
  bool stopped_ : 1 = false;
  bool startsAtNextUpdate_ : 1 = false;
  bool holdsHandedMatrix_ : 1 = false;
  bool holdsOneEmptyFrame_ : 1 = false;

  CharacterTable instancesByDepth_;
  CountedPtr<ScriptContext> scriptContext_;
  WeakPtr<Doc> parentDoc_;
  uint32_t childKey_ = 0;  ///< The slot in the parent's child documents.
  uint32_t loopCount_ = 0;
  /// Made on first use: the characters are the movie's, and few sprites have labels or sprites of their own.
  std::unique_ptr<Links> links_;
  std::unique_ptr<TopLevel> topLevel_;  ///< Made on first use, which a sprite's document does not come to.
};

/// The document of a movie, a sprite or a drawing.
class SpriteDoc final : public Doc {
 public:
  static void* operator new(size_t size) { return Pool().Allocate(size); }
  static void operator delete(void* doc, size_t size) { Pool().Free(doc, size); }

 private:
  static ObjectPool& Pool();
};

/// A document as those who drive it from outside call it.
using TimelineControl = Doc;

}  // namespace reelpane
