#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace reelpane {

class DisplayInstance;
class Doc;

/// Thousands of clips do not fit the processor's cache, and a walk through them would wait at every pointer:
/// placement, document, root item, child. So it has them fetched while it is still some children away, one
/// link further at each stage. This changes nothing but the time taken.
class ReadAhead {
 public:
  /// The children that the walk has yet to visit, from the present one.
  using Rest = std::span<DisplayInstance* const>;

  /// The update of a list of children, one after the other. What it learns of a child at its first look, it
  /// keeps for the later stages, which then read the child no more.
  class Updating {
   public:
    /// `trackTime` is the time at which the children's tracks are read.
    Updating(Rest children, double trackTime) : children_(children), trackTime_(trackTime) {}
    /// Before the update of the child at `index`.
    void Before(size_t index) {
      if (children_.size() - index > kLongList) Step(index);
    }

   private:
    /// What the update of a child reads beyond its first lines, as bits.
    enum Needs : uint8_t {
      kOwnLines = 0,
      kAllLines = 1,    ///< All its own lines, as its tracks have news or a script moved it.
      kMatrixKeys = 2,  ///< The keys of its matrix track.
      kClock = 4,       ///< The clock line of the document that it places.
      kRootItem = 8,    ///< The document's root item, which it hands a new matrix.
      kContents = 16,   ///< The root item's children, which have news too.
      kScripted = 32,   ///< A script's matrix is in force.
    };
    /// A power of two above the farthest stage that learns.
    static constexpr size_t kKept = 16;
    /// Each range is from the first field that a step reads of an instance to the end of the last: what an
    /// update without news reads, what the root item of a sprite reads when handed a new matrix, and what
    /// its children then read. Then what of its tracks the update looks at first.
    static const size_t kFirstFrom;
    static const size_t kFirstBytes;
    static const size_t kHandedBytes;
    static const size_t kInvalidatedFrom;
    static const size_t kInvalidatedBytes;
    static const size_t kTrackBytes;

    void Step(size_t index);
    /// What the child needs; `fetched` says what of that is fetched already.
    uint8_t Learn(const DisplayInstance& item, uint8_t fetched) const;
    /// The lines of an instance after its first ones.
    static void FetchLaterLines(const DisplayInstance& item);
    /// What an instance without a parent reads when its owner hands it a new matrix.
    static void FetchHanded(const DisplayInstance& item);
    uint8_t& NeedsOf(size_t index) { return needs_[index % kKept]; }

    Rest children_;
    double trackTime_;
    uint8_t needs_[kKept] = {};
    /// Whether the document of the child with a script's matrix seen last no longer held the matrix.
    bool scriptMoves_ = false;
  };

  /// Each is for one kind of walk, and fetches what that will look at.
  static void ForTicking(Rest rest) { IfLong(rest, FetchForTicking); }
  static void ForRepainting(Rest rest) { IfLong(rest, FetchForRepainting); }
  static void ForBounds(Rest rest) { IfLong(rest, FetchForBounds); }
  static void ForDrawing(Rest rest) { IfLong(rest, FetchForDrawing); }

  /// Fewer children than this are still in the cache. It is also far more than any stage looks ahead.
  static constexpr size_t kLongList = 256;

 private:
  /// How many children ahead each link of the chain is fetched.
  enum Stage : size_t { kItem = 12, kDoc = 8, kRoot = 6, kChildList = 4, kChild = 2 };

  /// The first lines of an instance, which its drawing reads while no mask is in force.
  static const size_t kDrawnBytes;
  /// Where the last field of its placement that the drawing reads ends in an instance.
  static const size_t kEndOfPlacedDepth;
  /// The fields of an instance that the bounds of its parent read, from the first to the end of the last.
  static const size_t kBoundsFrom;
  static const size_t kBoundsBytes;

  static void IfLong(Rest rest, void (*fetch)(Rest)) {
    if (rest.size() > kLongList) fetch(rest);
  }
  static void FetchForTicking(Rest rest);
  static void FetchForRepainting(Rest rest);
  static void FetchForBounds(Rest rest);
  static void FetchForDrawing(Rest rest);

  /// The instance's own fields, which the walks read all of.
  static void FetchInstance(const DisplayInstance& item);
  /// The side record when it holds clip-event actions, and then the actions.
  static void FetchExtras(const DisplayInstance& item);
  static void FetchClipActions(const DisplayInstance& item);
  static const Doc* DocOf(const DisplayInstance& item);
  /// The character of a drawing, up to its bounds and the reach of its strokes, which repainting reads, and
  /// drawing too: the lines of a shape, the most common drawing.
  static void FetchDrawing(const DisplayInstance& item);
  /// What its drawing reads of the character, one link further at each step from 0.
  static void FetchDrawingParts(const DisplayInstance& item, int step);
  static constexpr size_t kDrawingBytes = 168;
  template <typename IsEntered, typename IsDeep>
  static void FetchContents(Rest rest, IsEntered isEntered, IsDeep isDeep);
};

}  // namespace reelpane
