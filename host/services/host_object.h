#pragma once

#include "framework/host/converter.h"
#include "framework/host/host_object.h"
#include "framework/host/service_lookup.h"
#include "host/services/downloads.h"
#include "host/services/scene.h"

namespace reelpane::host {

/// The object that a component is connected to: the factory of all the host's objects, and the way to
/// its scene, its converter and its cursor.
class HostObject : public HostObjectInterface,
                   public PathServiceManagerInterface,
                   public ConverterServiceInterface,
                   private FormatConverterInterface {
 public:
  explicit HostObject(Transcript& transcript);

  Downloads& GetDownloads() { return downloads_; }
  Scene& GetScene() { return *scene_; }
  /// Whether a movie has asked for the cursor to be hidden.
  bool IsCursorHidden() const;

  IUnknown* FindInterface(const Guid& id);

  Result CreateObjectByPath(const char* classPath, const Guid& interfaceId, void** out) override;
  Result CreateObject(const Guid& classId, const Guid& interfaceId, void** out) override;
  Result FindServiceByPath(const char* path, const Guid& interfaceId, void** out) override;
  FormatConverterInterface* Converter() override { return this; }
  int32_t HostVersion() override;

 private:
  /// This host's packed format is the signature 01 00 00 00 and then the bytes as they are.
  bool Convert(void* output, const void* input, uint32_t inputSize, uint32_t* outputSize) override;

  Transcript& transcript_;
  Downloads downloads_;
  RefPtr<ComObject<Scene>> scene_;
  RefPtr<ElementInterface> cursor_;
};

}  // namespace reelpane::host
