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
    booked_ |= static_cast<uint32_t>(booking);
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
  int32_t GetDefinitionId() const { return definitionId_; }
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
  bool IsRootSettled() const { return rootSettled_; }
  /// Called before the placement's world matrix changes, and as the placement lets go of this: the
  /// matrix handed over is kept here if it was the placement's.
  void KeepHandedMatrix(const DisplayInstance& placement) {
    if (handed_ == kHandedPlacements) KeepOwnMatrix(placement.worldMatrix_);
  }
  /// The same for the stand-in that `placement` shows, out of the way of the walk.
  static void KeepMatrixHandedBy(const DisplayInstance& placement);

 protected:
  /// Makes the document, in the dictionary in place of this one. Called with the work already paid for.
  virtual Doc* MakeDoc(DisplayInstance& placement) = 0;

 private:
  friend class Doc;

  /// The root item takes the matrix that the placement hands it. The document would hand over only a
  /// matrix that may have changed since the last; handing over the same changes nothing.
  void HandMatrix(DisplayInstance& placement, const Matrix34& matrix) {
    // Most often the placement hands its world matrix, which this keeps already.
    if (handed_ == kHandedPlacements && &matrix == &placement.worldMatrix_ && handedEqualsItself_) return;
    HandNewMatrix(placement, matrix);
  }
  void HandNewMatrix(DisplayInstance& placement, const Matrix34& matrix);
  /// The slot among the parent's child documents.
  uint32_t ChildKey() const { return childKey_; }
  void SetChildKey(uint32_t key) { childKey_ = key; }
  /// The matrix that the root item was handed last, by `placement`.
  const Matrix34& HandedMatrix(const DisplayInstance& placement) const;
  void KeepOwnMatrix(const Matrix34& matrix);
  void DropOwnMatrix();
  double RestartTime() const { return handed_ == kHandedOwn ? own_->restartTime : restartTime_; }
  void SetRestartTime(double time) { (handed_ == kHandedOwn ? own_->restartTime : restartTime_) = time; }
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

  // The small fields in one word.
  uint32_t childKey_ : kChildKeyBits = 0;
  uint32_t booked_ : 4 = 0;  ///< The Bookings made and not given back.
  bool countsInstance_ : 1 = false;
  // The document: its updates and play modes.
  bool restarted_ : 1 = false;
  bool updatedSinceRestart_ : 1 = false;
  // Its root item.
  bool rootBoundsDirty_ : 1 = true;
  uint32_t handed_ : 2 = kHandedIdentity;  ///< A Handed.
  uint32_t definitionId_ : 16;
  bool rootSettled_ : 1 = false;
  bool rootChanged_ : 1 = false;
  bool rootRepainted_ : 1 = false;  ///< Whether it has had a pass of UpdateDirtyRect.
  /// While the placement's world matrix is the one handed: it has no NaN, so handing it again changes
  /// nothing.
  bool handedEqualsItself_ : 1 = false;
  int32_t playMode_ : kModeBits = static_cast<int32_t>(PlayMode::kUnset);
  int32_t restartMode_ : kModeBits = playMode_;
  int32_t lastMode_ : kModeBits = playMode_;
  union {
    double restartTime_ = 0;
    OwnMatrix* own_;  ///< While handed_ is kHandedOwn.
  };
  double lastTime_ = 0;
};

}  // namespace reelpane
