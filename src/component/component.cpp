#include "component/component.h"

#include "foundation/text.h"
#include "framework/elements/element_object.h"

namespace reelpane {

Result ReelpaneComponent::Create(IUnknown** out) {
  return CreateInstance<ElementObject<ReelpaneComponent>, OuterUnknown>(out);
}

IUnknown* ReelpaneComponent::FindInterface(const Guid& id) {
  if (IUnknown* face = FindFace<ComponentInterface>(this, id)) return face;
  return ReelpaneView::FindInterface(id);
}

void* ReelpaneComponent::CastByCode(FourCC code) {
  return code == kTypeCode ? static_cast<ComponentInterface*>(this) : ReelpaneView::CastByCode(code);
}

bool ReelpaneComponent::FindProperty(MemberSink& sink, const char* name) {
  // A dotted path is only tried as one name once its first segment has failed.
  if (EqualsNoCase(name, "SWF")) return false;
  MemberQuery& members = proxy_.WrappedQuery();
  return members.FindProperty(sink, name) || FindMovieVariable(members, sink, name);
}

}  // namespace reelpane
