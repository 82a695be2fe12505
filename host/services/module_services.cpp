/*
 * Records the class ids that a plug-in registers under their class paths and passes its log
 * messages to the transcript. Register fills the table that FindClass reads, so a class can be
 * found once it has been registered and until Unregister removes its id.
 */
#include "host/services/module_services.h"

namespace reelpane::host {

std::optional<Guid> ModuleServices::FindClass(const std::string& classPath) const {
  const auto row = classes_.find(classPath);
  return row == classes_.end() ? std::nullopt : std::optional(row->second);
}

void ModuleServices::Log(const char*, LogKind, const char* text, uint32_t) {
  constexpr std::string_view kTracePrefix = "Trace='";
  std::string_view message = text;
  // The text Trace='hello' is printed as "trace: hello".
  if (!message.starts_with(kTracePrefix)) return transcript_.Complain(message);
  message.remove_prefix(kTracePrefix.size());
  if (message.ends_with('\'')) message.remove_suffix(1);
  transcript_.Say("trace", message);
}

String& ModuleServices::LogBuffer() {
  logBuffer_.Free();
  return logBuffer_;
}

bool ModuleServices::Attach(void*, uint32_t* cookie) {
  *cookie = 1;
  attached_ = true;
  return true;
}

void* ModuleServices::Detach(void*, uint32_t* cookie) {
  *cookie = 0;
  attached_ = false;
  return nullptr;
}

Result ModuleServices::Register(const Guid& classId, const char* classPath, uint32_t) {
  // Registering a path again replaces its id.
  classes_[classPath] = classId;
  return kOk;
}

Result ModuleServices::Unregister(const Guid& classId) {
  // One id may stand under several paths, and each of those rows goes.
  std::erase_if(classes_, [&](const auto& row) { return row.second == classId; });
  return kOk;
}

}  // namespace reelpane::host
