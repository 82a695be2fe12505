// The smallest complete host of Reelpane, built against reelpane.h alone. It loads the plug-in, plays a
// movie from a file on a simulated clock, prints what the component logs and posts, and writes the last
// frame as a binary PPM image. It makes no XML parser, so a drawing shows nothing.
//
// Usage: tiny-host LIBRARY FILE FRAMES OUT.ppm, where FILE is an absolute path: this host sets no Base.

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "reelpane.h"

using namespace reelpane;

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr double kFramesPerSecond = 12;
/// The version of the scene description that this host would have read its settings from.
constexpr int32_t kSceneVersion = 316;

/// A reference-counted object of the host's with the faces `Faces`.
template <typename... Faces>
class Counted : public Faces... {
 public:
  uint32_t AddRef() override { return ++count_; }
  uint32_t Release() override {
    const uint32_t count = --count_;
    if (count == 0) delete this;
    return count;
  }

 protected:
  virtual ~Counted() = default;

 private:
  uint32_t count_ = 1;  // The creator's reference.
};

/// Stores `face` in `*out` with a reference of the caller's.
template <typename Face>
Result HandOut(Face* face, void** out) {
  if (!out) return kErrNullOutput;
  face->AddRef();
  *out = face;
  return kOk;
}

/// An event that the component posts. It is made for the component, then handed back to PostEvent.
class Event final : public Counted<EventInterface> {
 public:
  Result QueryInterface(const Guid& id, void** out) override {
    if (id == IUnknown::kId || id == EventInterface::kId) return HandOut(this, out);
    return kErrNoInterface;
  }
  bool SetName(const char* name) override { return name_.assign(name), true; }
  bool AddDynamicValue(FourCC, FourCC) override { return true; }
  bool SetProperty(FourCC, const void*, uint32_t) override { return true; }

  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

/// A download of a local file. The host keeps each open stream until it has ended or was stopped.
class FileStream final : public Counted<StreamInterface> {
 public:
  Result QueryInterface(const Guid& id, void** out) override {
    if (id == IUnknown::kId || id == StreamInterface::kId) return HandOut(this, out);
    return kErrNoInterface;
  }
  Result Read(void* destination, uint32_t count) override {
    if (count > bytes_.size() - offset_) return kErrDataTooShort;
    std::memcpy(destination, bytes_.data() + offset_, count);
    offset_ += count;
    return kOk;
  }
  void SetSink(StreamSinkInterface* sink) override {
    if (sink) sink->AddRef();
    if (sink_) sink_->Release();
    sink_ = sink;
  }
  void Stop() override { SetSink(nullptr); }
  /// A path or a file: URL. A file that cannot be read fails the Open, and the sink hears nothing.
  Result Open(const char* url) override {
    std::string path = url ? url : "";
    if (path.starts_with("file://")) path.erase(0, 7);
    std::ifstream file(path, std::ios::binary);
    if (!sink_ || !file) return SetSink(nullptr), kErrNotFound;
    bytes_.assign(std::istreambuf_iterator<char>(file), {});
    return kOk;
  }

  /// Hands over all bytes, then ends. False once the stream has nothing more to say.
  bool Deliver() {
    if (!sink_) return false;
    // The sink may drop its stream, and the stream its sink, during either call.
    AddRef();
    StreamSinkInterface* sink = sink_;
    sink->AddRef();
    if (offset_ < bytes_.size()) sink->OnData(static_cast<uint32_t>(bytes_.size() - offset_));
    if (sink_ == sink) {
      sink_ = nullptr;
      sink->OnEnd(offset_ == bytes_.size() ? kOk : kErrDataTooShort);
      sink->Release();  // The stream's own reference.
    }
    sink->Release();
    Release();
    return false;
  }

 private:
  StreamSinkInterface* sink_ = nullptr;
  std::vector<char> bytes_;
  size_t offset_ = 0;
};

/// The surface that Tick and Render draw into: 32-bit pixels, the top row first.
class Surface final : public RenderTarget {
 public:
  Surface() : memory_(size_t{kWidth} * kHeight, 0xFFFFFFFF) {
    pixels_.SetSameDepth(memory_.data(), kWidth * 4, kWidth, kHeight, 32, 4, true);
  }
  PixelBuffer* Pixels() override { return &pixels_; }
  IntRect Bounds() override { return pixels_.GetBounds(); }
  IntRect UpdateRect() override { return update_; }

  /// Paints the background into the part of `changed` that lies on the surface, and makes it the update.
  void BeginUpdate(const IntRect& changed) {
    if (!changed.Intersect(Bounds(), &update_)) update_ = {};
    for (int32_t y = update_.top; y < update_.bottom; ++y) {
      std::fill_n(pixels_.Row<uint32_t>(y) + update_.left, update_.Width(), 0xFFFFFFFF);
    }
  }

  bool Write(const char* path) const {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << kWidth << ' ' << kHeight << "\n255\n";
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) {
        const uint32_t pixel = pixels_.Row<uint32_t>(y)[x];  // 0xAARRGGBB
        const char rgb[] = {char(pixel >> 16), char(pixel >> 8), char(pixel)};
        out.write(rgb, sizeof rgb);
      }
    }
    return static_cast<bool>(out);
  }

 private:
  std::vector<uint32_t> memory_;
  PixelBuffer pixels_;
  IntRect update_;
};

/// Everything else of the host in one object that lives as long as the program: the services and log
/// for KVQSetGlobalServices, the class registry for KVQRegisterComponent, and the object factory and
/// scene for ConnectServices.
class Host final : public ServicesProviderInterface,
                   public HostServicesInterface,
                   public HostClassRegistry,
                   public HostObjectInterface,
                   public SceneServiceInterface {
 public:
  Result QueryInterface(const Guid& id, void** out) override {
    if (id == IUnknown::kId || id == ServicesProviderInterface::kId) {
      return HandOut(static_cast<ServicesProviderInterface*>(this), out);
    }
    if (id == HostServicesInterface::kId) return HandOut(static_cast<HostServicesInterface*>(this), out);
    if (id == HostClassRegistry::kId) return HandOut(static_cast<HostClassRegistry*>(this), out);
    if (id == SceneServiceInterface::kId) return HandOut(static_cast<SceneServiceInterface*>(this), out);
    return kErrNoInterface;
  }
  uint32_t AddRef() override { return 2; }
  uint32_t Release() override { return 1; }
  /// The face that the entry points take.
  IUnknown* Unknown() { return static_cast<ServicesProviderInterface*>(this); }

  // ServicesProviderInterface and HostServicesInterface
  IUnknown* Services() override { return static_cast<HostServicesInterface*>(this); }
  void Log(const char* category, LogKind, const char* text, uint32_t) override {
    std::printf("log: %s: %s\n", category, text);
    logFields_.length = 0;  // The buffer is the host's to empty.
    logText_[0] = '\0';
  }
  int32_t LogLevel() override { return 1; }
  String& LogBuffer() override { return *AsString(logFields_); }

  // HostClassRegistry
  Result Register(const Guid&, const char* classPath, uint32_t) override {
    std::printf("class: %s\n", classPath);
    return kOk;
  }
  Result Unregister(const Guid&) override { return kOk; }

  // HostObjectInterface: streams and events, by class id or by path.
  Result CreateObject(const Guid& classId, const Guid& interfaceId, void** out) override {
    if (classId == StreamInterface::kClassId) return Make(new FileStream, interfaceId, out);
    if (classId == EventInterface::kClassId) return Make(new Event, interfaceId, out);
    return kErrNoInterface;
  }
  Result CreateObjectByPath(const char* classPath, const Guid& interfaceId, void** out) override {
    if (classPath && std::strcmp(classPath, EventInterface::kClassPath) == 0) {
      return Make(new Event, interfaceId, out);
    }
    return kErrNoInterface;
  }

  // SceneServiceInterface
  bool GetProperty(FourCC, void*, uint32_t) override { return false; }
  bool SetProperty(FourCC id, const void* buffer, uint32_t size) override {
    if (id != kDirtyRect || size != sizeof(IntRect)) return false;
    IntRect rect;
    std::memcpy(&rect, buffer, sizeof rect);
    dirty_ = dirty_.IsEmpty() ? rect : dirty_.Union(rect);  // Several arrive in one Tick.
    return true;
  }
  bool PostEvent(EventInterface* event, float) override {
    std::printf("event: %s\n", static_cast<Event*>(event)->Name().c_str());
    return true;
  }
  ElementInterface* CurrentEvent() override { return nullptr; }
  ElementInterface* SceneRoot() override { return nullptr; }
  CommandTargetInterface* CommandTarget() override { return nullptr; }
  HostObjectInterface* HostSceneObject() override { return this; }
  bool NoteComponentType(uint32_t, uint32_t) override { return true; }

  /// Lets every open stream deliver, and forgets those that are done.
  void DeliverStreams() {
    for (size_t i = 0; i < streams_.size();) {
      if (streams_[i]->Deliver()) {
        ++i;
      } else {
        streams_[i]->Release();
        streams_.erase(streams_.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  IntRect TakeDirtyRect() { return std::exchange(dirty_, {}); }

 private:
  template <typename Object>
  Result Make(Object* object, const Guid& interfaceId, void** out) {
    const Result result = object->QueryInterface(interfaceId, out);
    if constexpr (std::is_same_v<Object, FileStream>) {
      if (Succeeded(result))
        streams_.push_back(object);  // The host's reference.
      else
        object->Release();
    } else {
      object->Release();
    }
    return result;
  }

  char logText_[1024] = {};
  StringFields logFields_{logText_, 0, sizeof logText_, StringFields::Storage::kLent};
  std::vector<FileStream*> streams_;
  IntRect dirty_;
};

template <typename Function>
Function Find(void* library, const char* name) {
  return reinterpret_cast<Function>(dlsym(library, name));
}

template <typename Face>
Face* Query(IUnknown* object) {
  void* face = nullptr;
  return Succeeded(object->QueryInterface(Face::kId, &face)) ? static_cast<Face*>(face) : nullptr;
}

bool SetText(ElementInterface& element, FourCC id, const std::string& text) {
  return element.SetProperty(id, text.c_str(), static_cast<uint32_t>(text.size() + 1));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s LIBRARY FILE FRAMES OUT.ppm\n", argv[0]);
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  const auto setGlobalServices = Find<decltype(&KVQSetGlobalServices)>(library, "KVQSetGlobalServices");
  const auto registerComponent = Find<decltype(&KVQRegisterComponent)>(library, "KVQRegisterComponent");
  const auto unregisterComponent = Find<decltype(&KVQUnregisterComponent)>(library, "KVQUnregisterComponent");
  const auto getCreatorFunction = Find<decltype(&KVQGetCreatorFunction)>(library, "KVQGetCreatorFunction");
  const auto canUnloadNow = Find<decltype(&KVQCanUnloadNow)>(library, "KVQCanUnloadNow");

  // The host object and its log must outlive the library.
  static Host host;
  setGlobalServices(host.Unknown());
  if (Failed(registerComponent(host.Unknown()))) return 1;

  IUnknown* component = nullptr;
  const CreatorFunction create = getCreatorFunction(&kReelpaneClassId);
  if (!create || Failed(create(&component))) return 1;
  ServicesConnection* connection = Query<ServicesConnection>(component);
  ElementInterface* element = Query<ElementInterface>(component);
  component->Release();
  if (!connection || !element || Failed(connection->ConnectServices(&host))) return 1;
  connection->Release();

  element->SetName("tiny");
  element->SetVersion(kSceneVersion);  // Before the other properties: it sets Preload.
  SetText(*element, "PrpW"_cc, "FillBackground=1");
  element->WriteProperty("Loop"_cc, int32_t{1});
  element->Reconnect();
  const bool accepted = SetText(*element, "Path"_cc, argv[2]);
  if (!accepted)
    std::fprintf(stderr, "%s: the path is refused; without a Base it must be absolute\n", argv[2]);
  element->SetActive(true);

  Surface surface;
  const int frames = accepted ? std::atoi(argv[3]) : 0;
  for (int frame = 0; frame < frames; ++frame) {
    const auto time = static_cast<float>(frame == 0 ? 0 : (frame + 0.5) / kFramesPerSecond);
    host.DeliverStreams();
    element->Tick(&surface, time);
    surface.BeginUpdate(host.TakeDirtyRect());
    element->Render(&surface, time, RenderMode::kAll);
  }

  element->Release();
  host.DeliverStreams();  // The component has stopped its streams; the host lets go of them.
  unregisterComponent(host.Unknown());
  if (canUnloadNow()) dlclose(library);
  return accepted && surface.Write(argv[4]) ? 0 : 1;
}
