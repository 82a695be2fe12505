#pragma once

#include <cstdint>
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
};

/// Anything that a dictionary can hold: a definition, a document or a display instance.
class CharObject : public RefCounted {
 public:
  const std::string& GetName() const { return name_; }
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
  /// Half the width of its widest line, in the same twips.
  virtual float GetStrokeReach() const { return 0; }
  /// Draws the object; `matrix` maps its twips to the device.
  virtual void Render(RenderDriver& /*driver*/, const Matrix34& /*matrix*/) {}
  /// Called when the object has been built: gives back spare memory and settles the bounds.
  virtual void ResetAnimations() {}

  virtual FourCC GetType() const { return kAnyClass; }
  /// True for the object's own class id, for those of its bases and for kAnyClass.
  virtual bool IsType(FourCC id) const { return id == kAnyClass || id == GetType(); }

 private:
  int32_t id_ = 0;
  Flags<CharFlag> flags_ = CharFlag::kActive;
  WeakPtr<Doc> owningDoc_;
  std::string name_;
};

/// `object` as a T, which names its class id `kClassId`; null for null and for any other kind.
template <typename T>
T* As(CharObject* object) {
  return object && object->IsType(T::kClassId) ? static_cast<T*>(object) : nullptr;
}

}  // namespace reelpane
