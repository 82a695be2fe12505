/*
 * Tests how the library attaches to a host's services, logs to them and looks up single services.
 * RecordingServices plays a host whose registrar can accept or refuse, and its list of calls shows
 * the order in which it was used. The global services are shared state, so the test that sets them
 * also clears them at its end. EmptyManagers answers lookups without ever supplying an object,
 * which shows where a search goes next.
 */
#include <gmock/gmock.h>

#include "foundation/limit_report.h"
#include "foundation/string.h"
#include "framework/com/com_object.h"
#include "framework/host/debug_log.h"
#include "framework/host/global_services.h"
#include "framework/host/service_lookup.h"

namespace reelpane {
namespace {

using testing::ElementsAre;

struct RecordingServices : AltServicesProviderInterface, HostServicesInterface, ModuleRegistrarInterface {
  IUnknown* FindInterface(const Guid& id) {
    return FindFace<AltServicesProviderInterface, HostServicesInterface, ModuleRegistrarInterface>(this, id);
  }
  IUnknown* Services() override { return static_cast<HostServicesInterface*>(this); }

  void Log(const char* category, LogKind, const char* text, uint32_t cookie) override {
    // The text is copied before the buffer is cleared, since it may point into that buffer.
    calls.push_back(std::string(category) + ": " + text + " #" + std::to_string(cookie));
    buffer.Clear();
  }
  int32_t LogLevel() override { return level; }
  String& LogBuffer() override { return buffer; }
  // Sets the cookie even when it refuses. The 7 turns up again in the recorded log line, which
  // shows that the caller kept it.
  bool Attach(void*, uint32_t* cookie) override {
    calls.push_back("attach");
    *cookie = 7;
    return accepts;
  }
  void* Detach(void*, uint32_t*) override {
    calls.push_back("detach");
    return nullptr;
  }

  std::vector<std::string> calls;
  String buffer;
  int32_t level = 0;
  bool accepts = true;
};

TEST(GlobalServices, OnlyTheFirstHostIsTakenAndItsLogHearsOfLimits) {
  const auto first = MakeComObject<RecordingServices>();
  const auto second = MakeComObject<RecordingServices>();
  OnSetGlobalServicesHook(first->Services());
  OnSetGlobalServicesHook(second->Services());
  EXPECT_FALSE(IsLogging(kPlayerCategory));
  // Arrives although IsLogging has just said no at level 0, so reports of limits do not wait for a
  // higher level.
  ReportLimit("patience");
  first->level = 1;
  EXPECT_TRUE(IsLogging(kPlayerCategory));

  // Setting the same host again succeeds without a second attach. Null then returns false but does
  // detach the host, so the message that follows is not heard.
  EXPECT_TRUE(SetGlobalServices(first->Services()));
  EXPECT_FALSE(SetGlobalServices(nullptr));
  LogToHost(kSceneCategory, LogKind::kError, {"unheard"});
  EXPECT_THAT(first->calls, ElementsAre("attach", "Glint Player: limit exceeded: patience #7", "detach"));
  EXPECT_THAT(second->calls, ElementsAre());
}

TEST(ServicesHolder, TellsOnlyARegistrarThatAccepted) {
  const auto refusing = MakeComObject<RecordingServices>();
  const auto accepting = MakeComObject<RecordingServices>();
  refusing->accepts = false;
  {
    // Leaves its scope before the checks, so its destructor has detached accepting by then.
    // refusing was replaced earlier without a detach, because its Attach returned false.
    ServicesHolder holder;
    holder.Set(refusing.Get());
    holder.Set(accepting.Get());
  }
  EXPECT_THAT(refusing->calls, ElementsAre("attach"));
  EXPECT_THAT(accepting->calls, ElementsAre("attach", "detach"));
}

/// Finds nothing, and says that it did.
struct EmptyManagers : PathServiceManagerInterface, IdServiceManagerInterface {
  IUnknown* FindInterface(const Guid& id) {
    return hasPaths ? FindFace<PathServiceManagerInterface, IdServiceManagerInterface>(this, id)
                    : FindFace<IdServiceManagerInterface>(this, id);
  }
  Result FindServiceByPath(const char* path, const Guid&, void**) override {
    calls.push_back(path);
    return kErrNotFound;
  }
  // Reports success but leaves the output alone, so the caller has to notice that no object came
  // back.
  Result FindServiceById(const Guid&, const Guid&, void**) override {
    calls.push_back("by id");
    return kOk;
  }

  std::vector<std::string> calls;
  bool hasPaths = true;
};

TEST(QueryHostService, TheSceneGoesByItsOwnPathAndOthersFallBackOnTheirId) {
  const auto managers = MakeComObject<EmptyManagers>();
  IUnknown* host = static_cast<IdServiceManagerInterface*>(managers.Get());
  RefPtr<SceneServiceInterface> service;
  // For the scene's id the path argument is replaced by a fixed one, and a failure there is final.
  // The next call uses its own path first and then tries the id.
  EXPECT_EQ(QueryHostService(host, SceneServiceInterface::kId, "ignored", service), kErrNotFound);
  EXPECT_EQ(QueryHostService(host, HostServicesInterface::kId, "Services/Other", service), kErrNoInterface);
  managers->hasPaths = false;
  // With no path manager the scene lookup gives up at once: it adds nothing to calls, not even a
  // try by id.
  EXPECT_EQ(QueryHostService(host, SceneServiceInterface::kId, nullptr, service), kErrNoInterface);
  EXPECT_THAT(managers->calls, ElementsAre("Services/KVQScene", "Services/Other", "by id"));
}

}  // namespace
}  // namespace reelpane
