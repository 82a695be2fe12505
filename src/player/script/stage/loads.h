#pragma once

#include <string>
#include <string_view>

// What scripts download.

namespace reelpane {

class DisplayInstance;
struct ScriptRuntime;

/// A relative URL located from the base URL; any other as it is.
std::string ResolveUrl(const ScriptRuntime& runtime, std::string_view url);
/// Has a movie loaded into `clip` at the end of the frame. False without a document to do that.
bool QueueMovieLoad(ScriptRuntime& runtime, DisplayInstance& clip, std::string_view url);
/// Starts to download variables for whatever `targetPath` names.
void LoadVariables(ScriptRuntime& runtime, std::string_view url, std::string_view targetPath);

}  // namespace reelpane
