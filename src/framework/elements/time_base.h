#pragma once

#include <string_view>

#include "framework/elements/element_base.h"
#include "framework/elements/element_part.h"
#include "framework/elements/scene_node.h"
#include "framework/host/scene_service.h"
#include "framework/host/time_source.h"

namespace reelpane {

class EventInterface;

/// The scene node of a time base, which holds its children.
using TimeBaseSceneElem = ElementPart<ZPXSceneElem>;

/// An element with a clock, a play state and children. Until it is connected its time reads 0.
///
/// Its properties are those of the clock and of ElementBase, and after them every reflected one by member
/// id. A named element posts "KVQAnimEnd:" and "KVQAnimationLoop:" when its time source reports them.
class KVQ_TimeBase : public ElementBase,
                     public ServicesConnection,
                     public AnimationLoopListener,
                     public AnimationEndListener,
                     public Reflected {
 public:
  /// The version of a scene description that states none. It gets the oldest rules.
  static constexpr int32_t kNoVersion = 99999;

  // Every face shares the count of the class that completes this one.
  Result QueryInterface(const Guid& id, void** out) override = 0;
  uint32_t AddRef() override = 0;
  uint32_t Release() override = 0;
  IUnknown* FindInterface(const Guid& id) override;

  ClassBinding Reflect() override;
  IUnknown* OwnerFace() override { return static_cast<ElementInterface*>(this); }
  bool Dispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) override {
    return ClassDispatch(out, selector, argument, flags);
  }

  Result ConnectServices(HostObjectInterface* host) override { return ConnectScene(host); }
  void OnAnimationLoop(uint32_t loopCount) override;
  void OnAnimationEnd() override;

  // time_base_properties.cpp
  uint32_t PropertyCount() override;
  FourCC PropertyIdAt(uint32_t index) override;
  FourCC PropertyType(FourCC id) override;
  uint32_t PropertySize(FourCC id, uint32_t hint) override;
  bool HasProperty(FourCC id, uint32_t hint) override;
  bool GetProperty(FourCC id, void* buffer, uint32_t size) override;
  bool SetProperty(FourCC id, const void* buffer, uint32_t size) override;
  bool PropertyFlags(FourCC id, uint8_t mask) override;

  // time_base_children.cpp. The children are also the values of the property "chld".
  bool SetParent(ElementInterface* parent) override;
  bool AddChild(ElementInterface* child, ElementInterface* parent) override;
  bool RemoveChild(ElementInterface* child) override;
  bool RemoveChildAt(uint32_t index) override { return node_.RemoveChildAt(index); }
  ElementInterface* ChildAt(uint32_t index) override;
  uint32_t SceneChildCount() override { return node_.ChildCount(); }
  uint32_t ChildCount() override { return SceneChildCount(); }
  uint32_t ValueCount(FourCC id) override;
  uint32_t ValueSize(FourCC id) override;
  FourCC ValueType(FourCC id) override;
  bool GetValueAt(FourCC id, uint32_t index, void* buffer, uint32_t size) override;
  bool SetValueAt(FourCC id, uint32_t index, const void* buffer, uint32_t size) override;
  uint32_t ListLength(FourCC id, uint32_t hint) override;
  bool AddValue(FourCC id, const void* buffer, uint32_t size) override;
  bool RemoveValueAt(FourCC id, uint32_t index) override;
  void Shutdown() override;
  void ReleaseContent() override { Teardown(); }
  void Teardown() override;

  // time_base.cpp
  FourCC FamilyCode() override { return "time"_cc; }
  float GetTime() override { return controller_ ? controller_->GetTime() : 0; }
  bool SetTime(float seconds) override;
  bool Reset(bool allChildren) override;
  bool Rewind(bool allChildren) override;
  void Reconnect() override;
  void ResetTimeService() override;
  bool AdvanceTime(float hostTime) override;
  bool ApplyTime(RenderTarget* target, float time) override;
  bool Tick(RenderTarget* target, float hostTime) override;
  bool RenderChildren(RenderTarget* target, float time, RenderMode mode) override;
  bool Render(RenderTarget* target, float time, RenderMode mode) override;
  bool IsActive() override { return TestFlags(ElementState::kActive); }
  bool SetActive(bool active) override;
  bool IsReverse() override { return TestFlags(ElementState::kReverse); }
  bool SetDirection(bool reverse, bool recurse) override;
  bool HandleMessage(IUnknown* sender, FourCC code, uintptr_t argument, uint32_t size) override;
  bool RemoveObject(IUnknown*) override { return true; }
  bool SetVersion(int32_t version) override;
  int32_t GetVersion() override { return version_; }

 protected:
  /// Finds the scene service and gives the element a clock that follows the host's.
  Result ConnectScene(HostObjectInterface* host);

  /// Both are null until the element is connected.
  SceneServiceInterface* SceneService() const { return scene_; }
  TimeControllerInterface* TimeController() const { return controller_.Get(); }

 private:
  friend class TimePropertyInterface;

  static constexpr FourCC kChildren = "chld"_cc;

  /// Calls `visit` for each child element, holding it meanwhile; the children may change on the way.
  template <typename Visit>
  void ForEachChild(Visit visit) {
    for (uint32_t i = 0; i < ChildCount(); ++i) {
      if (const RefPtr<ElementInterface> child = ChildAt(i)) visit(*child);
    }
  }

  bool IsOwnProperty(FourCC id);
  bool InsertChildElement(ElementInterface* child, ElementInterface* parent, uint32_t index);
  TimeSourceInterface* TimeSource() const { return controller_ ? controller_->GetSource() : nullptr; }
  bool HasOldestRules() const;
  /// False for a child too old to be reset along with its parent.
  static bool ChildForReset(ElementInterface& child);
  void Restart(bool (ElementInterface::*restartChild)(bool), bool allChildren);
  bool Trigger();
  bool StopChildren();
  bool PassOnLoadWhen();
  static void SendLoadWhen(SceneNodeInterface& node, bool recurse);
  void SetPaused(bool paused);
  /// An event called `prefix` and the element's name; null for an element without a name.
  RefPtr<EventInterface> MakeEvent(std::string_view prefix);

  TimeBaseSceneElem node_{*this};
  SceneServiceInterface* scene_ = nullptr;  ///< The host keeps it for as long as the element lives.
  RefPtr<TimeControllerInterface> controller_;
  int32_t version_ = kNoVersion;
};

}  // namespace reelpane
