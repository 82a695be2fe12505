#pragma once

#include "component/view.h"
#include "framework/host/component_interface.h"
#include "framework/reflection/object_info_proxy.h"

namespace reelpane {

/// The one class that a host can create: the view with its main face.
class ReelpaneComponent : public ReelpaneView, public ComponentInterface {
 public:
  /// The creator function. The last Release shuts the component down while it is still whole.
  static Result Create(IUnknown** out);

  IUnknown* FindInterface(const Guid& id) override;
  FourCC TypeCode() override { return kTypeCode; }
  void* CastByCode(FourCC code) override;

  bool Dispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) override {
    return GetInterface(out, selector, argument, flags);
  }
  bool GetInterface(void* out, FourCC selector, uintptr_t argument, uint32_t flags) override {
    return proxy_.GetInterface(out, selector, argument, flags);
  }
  bool DispatchToClass(void* out, FourCC selector, uintptr_t argument, uint32_t flags) override {
    return ClassDispatch(out, selector, argument, flags);
  }

 private:
  bool FindProperty(MemberSink& sink, const char* name);

  ObjectInfoProxy proxy_{*this,
                         [this](MemberSink& sink, const char* name) { return FindProperty(sink, name); }};
};

}  // namespace reelpane
