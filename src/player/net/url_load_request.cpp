#include "player/net/url_load_request.h"

#include "foundation/limit_report.h"
#include "framework/com/com_object.h"
#include "framework/host/debug_log.h"
#include "player/script/script_runtime.h"
#include "player/swf/movie_loader.h"

namespace reelpane {

void UrlLoadRequest::StartMovieLoad(ScriptContext& context, const std::string& url, MovieLoader& loader,
                                    Doc& target, DisplayInstance* clip) {
  const auto request = MakeComObject<UrlLoadRequest>();
  if (!request) return;
  request->loader_ = &loader;
  request->target_ = &target;
  request->clip_ = clip;
  request->Open(context, url);
}

void UrlLoadRequest::StartVariablesLoad(ScriptContext& context, const std::string& url,
                                        std::string_view targetPath) {
  const auto request = MakeComObject<UrlLoadRequest>();
  if (!request) return;
  request->variablesMode_ = true;
  request->targetPath_ = targetPath;
  request->Open(context, url);
}

void UrlLoadRequest::Open(ScriptContext& context, const std::string& url) {
  if (url.empty()) return;
  url_ = url;
  context_ = &context;
  Connect(context.Runtime().host.Get());
  if (const RefPtr<StreamInterface> stream = GetSource()) stream->Open(url.c_str());
}

void UrlLoadRequest::OnData(uint32_t count) {
  const WorkBudget::Scope call = BeginCall();
  if (IsWanted() && ReadBytes(count)) {
    if (!variablesMode_) FeedLoader();
  } else if (const RefPtr<StreamInterface> stream = GetSource()) {
    stream->Stop();
  }
}

void UrlLoadRequest::OnEnd(Result status) {
  const WorkBudget::Scope call = BeginCall();
  if (status == kOk && variablesMode_ && IsIntact() && !Bytes().empty() && IsWanted()) SetVariables();
  if (!variablesMode_ && IsWanted()) ReportIfCutShort();
  Reset();
}

/// What arrived of the movie plays on; the host hears why the rest never comes.
void UrlLoadRequest::ReportIfCutShort() const {
  const CountedPtr<MovieLoader> loader = loader_.Get();
  if (loader && loader->LacksBytes()) {
    LogToHost(kPlayerCategory, LogKind::kError,
              {url_, ": cut short: it ends before the length that its header gives"});
  }
}

bool UrlLoadRequest::IsWanted() const { return context_ && (variablesMode_ || (loader_ && target_)); }

void UrlLoadRequest::FeedLoader() {
  const CountedPtr<MovieLoader> loader = loader_.Get();
  if (loader->GetTimelineControl() != target_.Get()) loader->Attach(target_.Get());
  loader->AppendData(Bytes());
  DiscardBytes();
  loader->Parse();
  if (const CountedPtr<DisplayInstance> clip = clip_.Get()) clip->DispatchEvent(ClipEvent::kData, false);
}

void UrlLoadRequest::SetVariables() {
  const CountedPtr<ScriptContext> context = context_.Get();
  if (context->Runtime().realm->halted) return;
  const std::string prefix = targetPath_.empty() ? "" : targetPath_ + ".";
  std::string_view text(reinterpret_cast<const char*>(Bytes().data()), Bytes().size());
  while (!text.empty()) {
    if (!WorkBudget::Spend(1)) return ReportLimit("script budget");
    const std::string_view pair = text.substr(0, text.find('&'));
    text.remove_prefix(std::min(pair.size() + 1, text.size()));
    const size_t equals = pair.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view value = pair.substr(equals + 1);
    context->StoreVariable(ScriptValue::String(value.substr(0, value.find('\0'))),
                           prefix + std::string(pair.substr(0, equals)));
  }

  const ScriptValue* target = context->FindVariable(targetPath_);
  if (const CountedPtr<DisplayInstance> clip = target ? target->GetInstance() : nullptr) {
    clip->DispatchEvent(ClipEvent::kData, false);
  }
}

}  // namespace reelpane
