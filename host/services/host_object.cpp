#include "host/services/host_object.h"

#include <cstring>

#include "host/services/compositing.h"
#include "host/services/xml_parser.h"

namespace reelpane::host {
namespace {

constexpr int32_t kHostVersion = 0x03020000;
constexpr FourCC kCursor = "curs"_cc;
constexpr std::string_view kDefaultCursor = "KVQ_Default";
constexpr std::string_view kInvisibleCursor = "KVQ_Invisible";
constexpr std::string_view kPackedSignature("\1\0\0\0", 4);

template <typename Object>
Result HandOut(const RefPtr<Object>& object, const Guid& interfaceId, void** out) {
  return object ? object->QueryInterface(interfaceId, out) : kErrOutOfMemory;
}

}  // namespace

HostObject::HostObject(Transcript& transcript)
    : transcript_(transcript),
      downloads_(transcript),
      scene_(MakeComObject<Scene>(transcript, *this)),
      cursor_(NewElement("Cursor")) {
  cursor_->AddDynamicValue(kCursor, "str_"_cc);
  cursor_->SetProperty(kCursor, kDefaultCursor.data(), kDefaultCursor.size());
}

bool HostObject::IsCursorHidden() const {
  char name[kInvisibleCursor.size() + 1] = {};
  return cursor_->GetProperty(kCursor, name, sizeof name) && name == kInvisibleCursor;
}

IUnknown* HostObject::FindInterface(const Guid& id) {
  if (ElementInterface::HasId(id)) return cursor_.Get();
  return FindFace<PathServiceManagerInterface, ConverterServiceInterface>(this, id);
}

Result HostObject::CreateObjectByPath(const char* classPath, const Guid& interfaceId, void** out) {
  const std::string_view path = classPath;
  if (path == EventInterface::kClassPath) return CreateObject(EventInterface::kClassId, interfaceId, out);
  if (path == RendererToolInterface::kClassPath)
    return HandOut(MakeComObject<Compositor>(), interfaceId, out);
  return kErrNoInterface;
}

Result HostObject::CreateObject(const Guid& classId, const Guid& interfaceId, void** out) {
  const auto handOut = [&](const auto& object) { return HandOut(object, interfaceId, out); };
  if (classId == StreamInterface::kClassId) return handOut(downloads_.NewStream());
  if (classId == EventInterface::kClassId) return handOut(MakeComObject<PostedEvent>());
  if (classId == MessageInterface::kClassId) return handOut(MakeComObject<Message>());
  if (classId == PageScriptEngineInterface::kClassId)
    return handOut(MakeComObject<ScriptPrinter>(transcript_));
  if (classId == XmlParserInterface::kClassId) return handOut(MakeComObject<XmlParser>(transcript_));
  if (classId == ElementFinderInterface::kClassId) return handOut(MakeComObject<ElementFinder>());
  return kErrNoInterface;
}

Result HostObject::FindServiceByPath(const char* path, const Guid& interfaceId, void** out) {
  return std::string_view(path) == SceneServiceInterface::kPath ? HandOut(scene_, interfaceId, out)
                                                                : kErrNoInterface;
}

int32_t HostObject::HostVersion() { return kHostVersion; }

bool HostObject::Convert(void* output, const void* input, uint32_t inputSize, uint32_t* outputSize) {
  std::string_view bytes(static_cast<const char*>(input), inputSize);
  if (!bytes.starts_with(kPackedSignature)) return false;
  bytes.remove_prefix(kPackedSignature.size());
  if (output && *outputSize < bytes.size()) return false;
  if (output) std::memcpy(output, bytes.data(), bytes.size());
  *outputSize = static_cast<uint32_t>(bytes.size());
  return true;
}

}  // namespace reelpane::host
