#pragma once

#include "framework/com/object_interface.h"
#include "framework/reflection/object_info_proxy.h"
#include "svg/core/id_map.h"

namespace reelpane {

/// The object through which the host's scripts reach a drawing: its properties are the drawing's elements,
/// by id. Complete it with ComObject.
class SvgDOM : public ObjectInterface, public Reflected {
 public:
  /// With null, no name is found.
  void SetIdMap(SvgIdMap* map) { idMap_ = map; }

  IUnknown* FindInterface(const Guid& id) { return FindFace<ObjectInterface>(this, id); }
  bool Dispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) override {
    return proxy_.GetInterface(out, selector, argument, flags);
  }
  ClassBinding Reflect() override;
  IUnknown* OwnerFace() override { return this; }

 private:
  bool FindProperty(MemberSink& sink, const char* name);

  CountedPtr<SvgIdMap> idMap_;
  ObjectInfoProxy proxy_{*this,
                         [this](MemberSink& sink, const char* name) { return FindProperty(sink, name); }};
};

}  // namespace reelpane
