#pragma once

#include "foundation/ref_ptr.h"
#include "foundation/unknown.h"

namespace reelpane {

/// The host's object factory, which the component receives when its services are connected.
///
/// The component also queries it for the scene service or the service managers, for the converter
/// service, and for an element face whose 'curs' property names the cursor. Like every host
/// interface it is called only on the host's thread, from within a call that the host made.
class HostObjectInterface : public IUnknown {
 public:
  /// Both make a new object and store its face `interfaceId` in `*out`; the caller owns one reference.
  virtual Result CreateObjectByPath(const char* classPath, const Guid& interfaceId, void** out) = 0;
  virtual Result CreateObject(const Guid& classId, const Guid& interfaceId, void** out) = 0;

  /// Makes an object of the class that `Interface::kClassId` names.
  template <typename Interface>
  Result Create(RefPtr<Interface>& out) {
    void* object = nullptr;
    const Result result = CreateObject(Interface::kClassId, Interface::kId, &object);
    out = RefPtr<Interface>::Adopt(static_cast<Interface*>(object));
    return result;
  }

  /// Makes an object of the class that `Interface::kClassPath` names.
  template <typename Interface>
  Result CreateByPath(RefPtr<Interface>& out) {
    void* object = nullptr;
    const Result result = CreateObjectByPath(Interface::kClassPath, Interface::kId, &object);
    out = RefPtr<Interface>::Adopt(static_cast<Interface*>(object));
    return result;
  }

 protected:
  ~HostObjectInterface() = default;
};

}  // namespace reelpane
