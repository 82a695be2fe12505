#pragma once

#include "player/core/allowance.h"
#include "player/core/limits.h"
#include "player/doc/doc.h"

namespace reelpane {

class RenderDriver;

/// Stands in the dictionary for the document of a sprite's copy that holds one empty frame and nothing
/// else, until something needs the document itself. Meanwhile its placement asks this instead, which does
/// and charges what the document and its root item would have done, and keeps what it takes to make
/// them as they would be by then. It books what they would have booked, and counts as the instance that
/// the root item is, so that every limit is met where it would have been.
class DeferredDoc : public CharObject {
 public:
  static constexpr FourCC kClassId = "vdfr"_cc;

  /// Of the definition `definitionId`, an id from a file.
  explicit DeferredDoc(uint16_t definitionId);
  ~DeferredDoc() override;
  DeferredDoc(const DeferredDoc&) = delete;
  DeferredDoc& operator=(const DeferredDoc&) = delete;

  FourCC GetType() const override { return kClassId; }
  bool IsType(FourCC id) const override { return id == kClassId || CharObject::IsType(id); }

  /// Makes the document under this id, in this object's place in the dictionary and among the parent
  /// document's children, and brings it to where the placement's walk would have left it. Null when
  /// it cannot be made.
  Doc* Make(DisplayInstance& placement);

  /// What the document and its root item book, each once and in its turn: the root item, the document,
  /// the root item's saved context, and the tracks that forgetting the root item's characters makes.
  enum class Booking : uint8_t { kRootItem = 1, kDoc = 2, kSavedContext = 4, kTracks = 8 };
  void Book(Booking booking) {
    // The bookings made tell the sum to refund.
    Allowance::BookKept(BytesOf(booking));
    GetMarks().booked |= static_cast<uint32_t>(booking);
  }
  /// And the instance that it counts.
  void CountInstance();
  /// Gives back what it booked and counted, for the document to take as it is made.
  void GiveBack();

  // What the document's parent does to it.

  void JoinParentDoc(Doc& parent);
  void LeaveParentDoc();
  /// The document that keeps this among its child documents, which is the one that it belongs to.
  Doc* GetParentDoc() const { return GetOwningDoc(); }
  int32_t GetDefinitionId() const { return GetRare().definitionId; }
  void Reset();
  void SetChildMode(PlayMode mode);
  /// A visit as the search of the document's labels would take.
  static bool VisitLabels();
  /// As the document's root item is when its generated characters are forgotten.
  void Forget();

  // What the placement's walk does to it, as it would do to the document.

  void Update(DisplayInstance& placement, double time, UpdateMode mode);
  bool UpdateDirtyRect(DisplayInstance& placement);
  void RenderFor(DisplayInstance& placement, RenderDriver& driver, const Matrix34& matrix);
  bool GetBounds(Box& bounds) override;
  /// As the root item's GetBoundsWithChildren: none.
  static bool GetBoundsWithChildren();
  void PushMatrix(DisplayInstance& placement);
  void RemoveAllChildren();
  bool IsRootSettled() const { return GetMarks().rootSettled; }
  /// Called before the placement's world matrix changes, and as the placement lets go of this: the
  /// matrix handed over is kept here if it was the placement's.
  void KeepHandedMatrix(const DisplayInstance& placement) {
    if (GetMarks().handed == kHandedPlacements) KeepOwnMatrix(placement.worldMatrix_);
  }
  /// The same for the stand-in that `placement` shows, out of the way of the walk.
  static void KeepMatrixHandedBy(const DisplayInstance& placement);
  /// A stand-in is never named: a name reaches a character by an id from a file, and a stand-in's id is
  /// generated. Its name's bytes hold fields of its own.
  void SetName(std::string_view name) final;

 protected:
  /// Makes the document, in the dictionary in place of this one. Called with the work already paid for.
  virtual Doc* MakeDoc(DisplayInstance& placement) = 0;

 private:
  friend class Doc;

  /// The root item takes the matrix that the placement hands it. The document would hand over only a
  /// matrix that may have changed since the last; handing over the same changes nothing.
  void HandMatrix(DisplayInstance& placement, const Matrix34& matrix) {
    // Most often the placement hands its world matrix, which this keeps already.
    const Marks& marks = GetMarks();
    if (marks.handed == kHandedPlacements && &matrix == &placement.worldMatrix_ && marks.handedEqualsItself)
      return;
    HandNewMatrix(placement, matrix);
  }
  void HandNewMatrix(DisplayInstance& placement, const Matrix34& matrix);
  /// The slot among the parent's child documents.
  uint32_t ChildKey() const { return GetRare().childKey; }
  void SetChildKey(uint32_t key) { GetRare().childKey = key; }
  /// The matrix that the root item was handed last, by `placement`.
  const Matrix34& HandedMatrix(const DisplayInstance& placement) const;
  void KeepOwnMatrix(const Matrix34& matrix);
  void DropOwnMatrix();
  double RestartTime() const {
    return GetMarks().handed == kHandedOwn ? GetRare().own->restartTime : GetRare().restartTime;
  }
  void SetRestartTime(double time) {
    if (GetMarks().handed == kHandedOwn) {
      GetRare().own->restartTime = time;
    } else {
      GetRare().restartTime = time;
    }
  }
  /// As the root item's bounds, which are none, once computed.
  void ComputeRootBounds();
  /// Updates the new document as the latest restart and the latest update since did, which is all that
  /// its clock and root item follow from, and leaves its root item as repainted as this one's.
  void Replay(Doc& doc, const DisplayInstance& placement);
  static constexpr size_t BytesOf(Booking booking) {
    switch (booking) {
      case Booking::kRootItem:
        return sizeof(DisplayInstance) + kBytesPerDefinition;
      case Booking::kDoc:
        return sizeof(Doc);
      case Booking::kSavedContext:
        return sizeof(SavedParseContext);
      case Booking::kTracks:
        return sizeof(InstanceTracks);
    }
    return 0;
  }

  /// Between walks the slots of a parent's child documents are at most twice as many as the documents,
  /// which count instances. A key cut short would name a slot that holds another document, and the parent
  /// checks the slot before it takes a key for this one.
  static constexpr int kChildKeyBits = 22;
  static_assert(2 * kMaxInstances < (1 << kChildKeyBits));
  static constexpr int kModeBits = 4;  ///< A PlayMode, signed.

  /// Where the matrix that the root item was handed last is: nowhere before any was handed, since that is
  /// the identity; most of the time in the placement, whose world matrix it is, since only one placement
  /// ever shows a generated character; else in a block of this one's own.
  enum Handed : uint8_t { kHandedIdentity, kHandedPlacements, kHandedOwn };
  /// The block, which holds the restart time too.
  struct OwnMatrix {
    Matrix34 matrix;
    double restartTime;
  };

  /// The small fields, which every visit reads, in the word after the flags.
  struct Marks {
    // The root item: the matrix handed and its state.
    uint32_t handed : 2 = kHandedIdentity;  ///< A Handed.
    /// While the placement's world matrix is the one handed: it has no NaN, so handing it again changes
    /// nothing.
    bool handedEqualsItself : 1 = false;
    bool rootSettled : 1 = false;
    bool rootChanged : 1 = false;
    bool rootRepainted : 1 = false;  ///< Whether it has had a pass of UpdateDirtyRect.
    bool rootBoundsDirty : 1 = true;
    // The document: its restarts, updates and play modes.
    bool restarted : 1 = false;
    int32_t playMode : kModeBits = static_cast<int32_t>(PlayMode::kUnset);
    int32_t restartMode : kModeBits = playMode;
    int32_t lastMode : kModeBits = playMode;
    bool updatedSinceRestart : 1 = false;
    bool countsInstance : 1 = false;
    uint32_t booked : 4 = 0;  ///< The Bookings made and not given back.
  };
  static_assert(sizeof(Marks) <= kRoomAfterFlags && alignof(Marks) <= alignof(uint32_t));
  /// What only a restart, a new matrix handed, the parent and the making read, in the bytes of the empty
  /// name, which lie on no boundary.
  struct [[gnu::packed]] RareFields {
    union [[gnu::packed]] {
      double restartTime = 0;
      OwnMatrix* own;  ///< While handed is kHandedOwn.
    };
    uint32_t childKey : kChildKeyBits = 0;
    uint32_t definitionId : 16 = 0;
  };
  static_assert(sizeof(RareFields) <= kRoomInEmptyName && alignof(RareFields) == 1);

  // The constructor makes both in their rooms.
  Marks& GetMarks() { return *reinterpret_cast<Marks*>(RoomAfterFlags()); }
  const Marks& GetMarks() const { return *reinterpret_cast<const Marks*>(RoomAfterFlags()); }
  RareFields& GetRare() { return *reinterpret_cast<RareFields*>(RoomInEmptyName()); }
  const RareFields& GetRare() const { return *reinterpret_cast<const RareFields*>(RoomInEmptyName()); }

  double lastTime_ = 0;
};

}  // namespace reelpane
