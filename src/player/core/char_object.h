#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/flags.h"
#include "player/core/class_id.h"
#include "player/core/ref_counted.h"

namespace reelpane {

struct Box;
struct Matrix34;
class Doc;
class RenderDriver;

/// The id of a placement that shows nothing.
inline constexpr int32_t kNoCharacter = -1;

enum class CharFlag : uint32_t {
  kActive = 0x1,
  kHidden = 0x2,  ///< By the timeline; scripts hide an instance by other means.

  // Display instances.
  kAttached = 0x4,      ///< Taken from the library by a script.
  kMadeByScript = 0x8,  ///< Attached or duplicated: keeps its scripted transform when the character changes.
  kNotHitTested = 0x10,
  kOnlyHitTested = 0x20,
  kPlacedCharacter = 0x40,
  kPlacedMatrix = 0x80,
  kPlacedColorTransform = 0x100,
  kPlacedRatio = 0x200,

  // Display instances, until their next update.
  kLoadDelivered = 0x400,
  kUnloadDelivered = 0x800,
  kEnterFrameDelivered = 0x1000,
  kClipActionsReplaced = 0x2000,
  kRenamedByTimeline = 0x4000,

  // Documents.
  kDrawOutlines = 0x10000,
  kDrawQuarterOpacity = 0x40000,
  kStandIn = 0x100000,  ///< A DeferredDoc, which stands for a document yet to be made.
};

/// A name in 16 bytes: up to 15 characters inside, more in a block of their own. Most names are short, and
/// every object that a dictionary can hold has one. Either way a zero byte follows the characters.
class CompactName {
 public:
  CompactName() = default;
  CompactName(const CompactName&) = delete;
  CompactName& operator=(const CompactName&) = delete;
  ~CompactName() { Release(); }

  std::string_view View() const {
    if (IsInside()) return {inside_, kInside - tag_};
    return {Outside().text, Outside().size};
  }
  const char* CStr() const { return IsInside() ? inside_ : Outside().text; }
  void Assign(std::string_view text);
  /// The longest name kept without a block.
  static constexpr size_t kMostInside = 15;

  /// While the name is empty nothing reads its bytes but the first and the tag: a holder that is never
  /// named may keep fields of its own in those between, which Assign would overwrite.
  static constexpr size_t kSpareWhileEmpty = kMostInside - 1;
  std::byte* SpareWhileEmpty() { return reinterpret_cast<std::byte*>(inside_ + 1); }
  const std::byte* SpareWhileEmpty() const { return reinterpret_cast<const std::byte*>(inside_ + 1); }

 private:
  static constexpr size_t kInside = kMostInside;
  static constexpr uint8_t kOutside = 0xFF;
  struct Block {
    char* text;
    uint32_t size;
  };
  static_assert(sizeof(Block) <= kInside + 1 && sizeof(uint32_t) + sizeof(char*) <= kInside);

  bool IsInside() const { return tag_ != kOutside; }
  /// The block's address and size sit in the first bytes of `inside_`.
  Block Outside() const {
    Block block;
    std::memcpy(&block.text, inside_, sizeof block.text);
    std::memcpy(&block.size, inside_ + sizeof block.text, sizeof block.size);
    return block;
  }
  void Release();

  alignas(8) char inside_[kInside] = {};
  /// kInside less the length of a name inside, so that it ends a name of kInside characters; or kOutside.
  uint8_t tag_ = kInside;
};

/// The stroke reach of an object without lines.
inline constexpr float kReachWithoutLines = -1;

/// Anything that a dictionary can hold: a definition, a document or a display instance.
class CharObject : public RefCounted {
 public:
  std::string_view GetName() const { return name_.View(); }
  /// The same name, with a zero byte after it.
  const char* GetNameCStr() const { return name_.CStr(); }
  /// Keeps a copy, cut at kMaxNameLength.
  virtual void SetName(std::string_view name);

  /// The id in the file, or the generated id of a definition that was parsed again.
  int32_t GetId() const { return id_; }
  void SetId(int32_t id) { id_ = id; }

  /// The document that the object belongs to; null before it is placed and after the document has died.
  Doc* GetOwningDoc() const;
  void SetOwningDoc(Doc* doc);

  Flags<CharFlag> GetFlags() const { return flags_; }
  void SetFlagWord(Flags<CharFlag> flags) { flags_ = flags; }
  /// True when any flag of `mask` is set.
  bool TestFlags(Flags<CharFlag> mask) const { return flags_.Has(mask); }
  void SetFlag(Flags<CharFlag> mask, bool on = true) { flags_.Set(mask, on); }

  bool IsActive() const { return TestFlags(CharFlag::kActive); }
  void SetActive(bool on) { SetFlag(CharFlag::kActive, on); }
  virtual bool IsHidden() const { return TestFlags(CharFlag::kHidden); }
  void SetHidden(bool on) { SetFlag(CharFlag::kHidden, on); }
  bool IsActiveAndShown() const { return IsActive() && !IsHidden(); }

  /// The extent in the object's own twips; false when it has none.
  virtual bool GetBounds(Box& /*bounds*/) { return false; }
  /// Half the width of its widest line, in the same twips: 0 when its lines are hairlines, and
  /// kReachWithoutLines when it has none.
  virtual float GetStrokeReach() const { return kReachWithoutLines; }
  /// Draws the object; `matrix` maps its twips to the device.
  virtual void Render(RenderDriver& /*driver*/, const Matrix34& /*matrix*/) {}
  /// Has what Render reads fetched into the cache ahead of it, one link further at each `step` from 0 to
  /// kLastRenderStep, for a walk that draws many objects in turn. Changes nothing.
  virtual void FetchForRender(int /*step*/) const {}
  static constexpr int kLastRenderStep = 2;
  /// Called when the object has been built: gives back spare memory and settles the bounds.
  virtual void ResetAnimations() {}

  virtual FourCC GetType() const { return kAnyClass; }
  /// True for the object's own class id, for those of its bases and for kAnyClass.
  virtual bool IsType(FourCC id) const { return id == kAnyClass || id == GetType(); }

 protected:
  // Room for a class's fields of its own, which its constructor makes in place: the word after the flags,
  // which would be padding, and, for a class whose objects are never named, the spare bytes of the empty
  // name.
  static constexpr size_t kRoomAfterFlags = sizeof(uint32_t);
  std::byte* RoomAfterFlags() { return roomAfterFlags_; }
  const std::byte* RoomAfterFlags() const { return roomAfterFlags_; }
  static constexpr size_t kRoomInEmptyName = CompactName::kSpareWhileEmpty;
  std::byte* RoomInEmptyName() { return name_.SpareWhileEmpty(); }
  const std::byte* RoomInEmptyName() const { return name_.SpareWhileEmpty(); }

 private:
  int32_t id_ = 0;
  Flags<CharFlag> flags_ = CharFlag::kActive;
  alignas(uint32_t) std::byte roomAfterFlags_[kRoomAfterFlags] = {};
  WeakPtr<Doc> owningDoc_;
  CompactName name_;
};

/// `object` as a T, which names its class id `kClassId`; null for null and for any other kind.
template <typename T>
T* As(CharObject* object) {
  return object && object->IsType(T::kClassId) ? static_cast<T*>(object) : nullptr;
}

}  // namespace reelpane
