#pragma once

#include <cstdint>
#include <type_traits>

#include "foundation/flags.h"
#include "foundation/four_cc.h"
#include "framework/com/query.h"

namespace reelpane {

class ElementInterface;
class RenderTarget;
class String;

enum class ElementState : uint32_t {
  kVisible = 0x1,
  kSelected = 0x2,
  kRunOnce = 0x4,
  kDirty = 0x8,
  kHostBit16 = 0x10,  ///< Kept for the host; it means nothing here.
  kHostBit32 = 0x20,  ///< Likewise.
  kActive = 0x40,
  kReverse = 0x80,
  kTimeSet = 0x4000,  ///< The time was set since the last AdvanceTime.
  kDrawn = 0x8000,
  kRenderForeground = 0x10000,  ///< Rendered in the foreground passes.
  kRenderBackground = 0x20000,  ///< Rendered in the background pass.
  kPaused = 0x40000,
  kStopAtEnd = 0x80000,
};
using ElementStates = Flags<ElementState>;

/// Which of the host's passes over the scene a Render call belongs to. Any other value renders everything.
enum class RenderMode : uint32_t { kAll = 0, kBackground = 1, kForeground = 2, kOverlay = 3 };

/// What PropertyIdAt answers past the last property.
inline constexpr FourCC kNoPropertyId = 0xFFFFFFFF;

/// One argument of an element message.
struct MessageArgument {
  void* value;  ///< For the type "unkn" the interface pointer itself, otherwise a pointer to the value.
  FourCC type;
  uintptr_t reserved;
};

/// A property that the host implements and attaches to an element with AddDynamicObject.
class DynamicObject {
 public:
  /// Called once, when the element is done with the object.
  virtual void Dispose() = 0;
  /// The property's id, whose four characters are also its name.
  virtual FourCC Code() = 0;
  virtual FourCC TypeCode() = 0;
  virtual uint32_t ValueSize() = 0;
  /// `element`, which may be null, is borrowed for the call.
  virtual bool Read(void* destination, uint32_t size, ElementInterface* element) = 0;
  virtual bool Write(const void* source, uint32_t size, ElementInterface* element) = 0;

 protected:
  ~DynamicObject() = default;
};

/// The list of linked elements that a parent offers as CastByCode("repo"). It takes no references.
class RepoInterface {
 public:
  static constexpr FourCC kCast = "repo"_cc;

  /// Answers the element's index, or -1 to refuse it.
  virtual int32_t AddElement(ElementInterface* element) = 0;
  virtual void RemoveElement(ElementInterface* element) = 0;
  /// The linked element called `name`, or null.
  virtual ElementInterface* FindElement(const char* name) = 0;

 protected:
  ~RepoInterface() = default;
};

/// How the host drives everything that it places in a scene. Every call is made on the host's thread.
/// Pointers passed in are borrowed for the call, and those answered carry no reference. Times are seconds.
class ElementInterface : public IUnknown {
 public:
  /// The interface goes by three ids, and an element answers them all.
  static constexpr Guid kId = MakeGuid("F7713E2A-095D-11D5-8409-444553540001");
  static constexpr Guid kPropertyOwnerId = MakeGuid("F7713E59-095D-11D5-8409-444553540001");
  static constexpr Guid kSceneObjectId = MakeGuid("F7713E79-095D-11D5-8409-444553540001");
  static constexpr bool HasId(const Guid& id) {
    return id == kId || id == kPropertyOwnerId || id == kSceneObjectId;
  }
  /// The id that an element answers when it can be the parent of others, which is to offer "repo".
  static constexpr Guid kParentId = MakeGuid("9C1E0700-132C-11D5-8409-444553540001");

  // Properties, by four-character id. A buffer has exactly the property's size; a text has its length + 1.
  // `hint` is the host's own.
  virtual uint32_t PropertyCount() = 0;
  virtual FourCC PropertyIdAt(uint32_t index) = 0;
  /// The type code, or 0 for an unknown property.
  virtual FourCC PropertyType(FourCC id) = 0;
  virtual uint32_t PropertySize(FourCC id, uint32_t hint) = 0;
  virtual bool HasProperty(FourCC id, uint32_t hint) = 0;
  virtual bool GetProperty(FourCC id, void* buffer, uint32_t size) = 0;
  virtual bool SetProperty(FourCC id, const void* buffer, uint32_t size) = 0;
  /// True when the property has any of the access flags in `mask`.
  virtual bool PropertyFlags(FourCC id, uint8_t mask) = 0;
  virtual uint32_t Reserved11() { return 0; }
  virtual uint32_t Reserved12() { return 0; }

  // Identity.
  virtual uint32_t GetRefCount() = 0;
  virtual FourCC TypeCode() = 0;
  virtual FourCC FamilyCode() = 0;
  /// A cheaper QueryInterface: the face that `code` names, or null.
  virtual void* CastByCode(FourCC code) = 0;
  virtual String* NameString() = 0;
  virtual bool SetName(const char* text) = 0;

  // The link to a parent, which holds one reference to the parent and one to the element.
  virtual int32_t IndexInParent() = 0;
  virtual ElementInterface* GetParent() = 0;
  /// Null unlinks, which destroys an element that nothing else holds.
  virtual bool SetParent(ElementInterface* parent) = 0;
  virtual bool IsAttached() = 0;

  // State.
  virtual ElementStates GetStateFlags() = 0;
  virtual ElementStates SetStateFlags(ElementStates state) = 0;
  virtual bool TestFlags(ElementStates mask) = 0;
  virtual void SetFlags(ElementStates mask, bool on) = 0;
  virtual bool IsVisible() { return TestFlags(ElementState::kVisible); }
  virtual bool IsSelected() { return TestFlags(ElementState::kSelected); }
  virtual bool TestBit4() { return TestFlags(ElementState::kRunOnce); }
  virtual bool IsDirty() { return TestFlags(ElementState::kDirty); }
  virtual bool TestBit16() { return TestFlags(ElementState::kHostBit16); }
  virtual bool TestBit32() { return TestFlags(ElementState::kHostBit32); }
  virtual void SetVisible(bool on) { SetFlags(ElementState::kVisible, on); }
  virtual void SetSelected(bool on) { SetFlags(ElementState::kSelected, on); }
  virtual void SetBit4(bool on) { SetFlags(ElementState::kRunOnce, on); }
  virtual void SetDirty(bool on) { SetFlags(ElementState::kDirty, on); }
  virtual void SetBit16(bool on) { SetFlags(ElementState::kHostBit16, on); }
  virtual void SetBit32(bool on) { SetFlags(ElementState::kHostBit32, on); }
  virtual bool Reserved39(uint32_t, uint32_t) { return false; }
  virtual bool Reserved40(uint32_t, uint32_t) { return false; }
  virtual bool Reserved41(uint32_t, uint32_t) { return false; }

  // Reflection, and members added at run time.
  /// As ObjectInterface::Dispatch.
  virtual bool Dispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) = 0;
  /// Adds a stored property of a built-in type, named by the four characters of `id`.
  virtual bool AddDynamicValue(FourCC id, FourCC typeCode) = 0;
  /// The element owns `object` from here on, unless it already has a property with the object's code.
  virtual bool AddDynamicObject(DynamicObject* object, uint32_t hint) = 0;
  virtual bool RemoveDynamicMember(FourCC id, uint32_t hint) = 0;
  virtual bool ClearDynamicMembers() = 0;
  virtual uint32_t Reserved47() { return 0; }

  // Properties that hold several values. An ordinary property is a list of one.
  virtual uint32_t ValueCount(FourCC id) = 0;
  virtual bool IndexIsZero(uint32_t index) { return index == 0; }
  virtual uint32_t ValueSize(FourCC id) = 0;
  virtual FourCC ValueType(FourCC id) = 0;
  virtual bool GetValueAt(FourCC id, uint32_t index, void* buffer, uint32_t size) = 0;
  virtual bool SetValueAt(FourCC id, uint32_t index, const void* buffer, uint32_t size) = 0;
  virtual bool IsMultiValued(FourCC id) = 0;

  /// Drops everything that the element holds, while it is still whole. The last Release calls it.
  virtual void Shutdown() = 0;
  virtual void ReleaseContent() = 0;

  // Children. The element holds a reference to each.
  /// Appends `child` and links it to `parent`, or for null to this element's own parent.
  virtual bool AddChild(ElementInterface* child, ElementInterface* parent) = 0;
  virtual bool RemoveChild(ElementInterface* child) = 0;
  virtual bool RemoveChildAt(uint32_t index) = 0;
  /// Removes all children and tears each down in turn.
  virtual void Teardown() = 0;

  // The element's own clock.
  virtual float GetTime() = 0;
  virtual bool SetTime(float seconds) = 0;
  /// Both return to the start; with `allChildren` every child follows, whatever its version.
  virtual bool Reset(bool allChildren) = 0;
  virtual bool Rewind(bool allChildren) = 0;
  /// To be called after the time source or the properties have changed.
  virtual void Reconnect() = 0;
  virtual void ResetTimeService() = 0;

  virtual ElementInterface* ChildAt(uint32_t index) = 0;
  virtual uint32_t SceneChildCount() = 0;
  virtual uint32_t ChildCount() = 0;

  // Each frame: Tick, then Render. They answer whether anything moved or was drawn.
  virtual bool AdvanceTime(float hostTime) = 0;
  virtual bool ApplyTime(RenderTarget* target, float time) = 0;
  virtual bool Tick(RenderTarget* target, float hostTime) = 0;
  virtual bool RenderChildren(RenderTarget* target, float time, RenderMode mode) = 0;
  virtual bool Render(RenderTarget* target, float time, RenderMode mode) = 0;

  // Play state.
  virtual bool IsInactive() { return !IsActive(); }
  virtual bool IsActive() = 0;
  virtual bool SetDirection(bool reverse, bool recurse) = 0;
  virtual bool IsReverse() = 0;
  virtual bool IsReverseTime() { return IsReverse(); }
  virtual bool IsForward() { return !IsReverse(); }
  virtual bool SetActive(bool active) = 0;

  /// Only the last Release destroys an element.
  virtual ~ElementInterface() = default;
  /// Whether the element outlives its unlinking when the link held its last reference.
  virtual bool KeepAliveWhenDetached() { return false; }

  virtual uint32_t ListLength(FourCC id, uint32_t hint) = 0;
  virtual bool AddValue(FourCC id, const void* buffer, uint32_t size) = 0;
  virtual bool RemoveValueAt(FourCC id, uint32_t index) = 0;

  /// `code` decides what `argument` is; mostly it points to `size` bytes of MessageArgument.
  virtual bool HandleMessage(IUnknown* sender, FourCC code, uintptr_t argument, uint32_t size) = 0;
  /// Tells the element that `object` is leaving the scene, so that it forgets it.
  virtual bool RemoveObject(IUnknown* object) = 0;
  /// The version of the scene description that made the element, which selects older behaviour.
  virtual bool SetVersion(int32_t version) = 0;
  virtual int32_t GetVersion() = 0;

  /// GetProperty and SetProperty for a plain value.
  template <typename T>
  bool ReadProperty(FourCC id, T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return GetProperty(id, &value, sizeof value);
  }
  template <typename T>
  bool WriteProperty(FourCC id, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return SetProperty(id, &value, sizeof value);
  }
};

inline RefPtr<ElementInterface> QueryElement(IUnknown* object) { return Query<ElementInterface>(object); }

/// Null when `parent` is null or takes no links.
inline RepoInterface* RepoOf(ElementInterface* parent) {
  return parent ? static_cast<RepoInterface*>(parent->CastByCode(RepoInterface::kCast)) : nullptr;
}

}  // namespace reelpane
