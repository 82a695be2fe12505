#pragma once

#include <gmock/gmock.h>

#include <sstream>

#include "host/services/file_url.h"
#include "host/services/stage.h"
#include "support/scratch_folder.h"

namespace reelpane {

inline void PrintTo(const IntRect& rect, std::ostream* out) {
  *out << '{' << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << '}';
}

inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kRed = 0xFF0000;
inline constexpr uint32_t kBlue = 0x0000FF;
inline constexpr IntRect kWholeSurface = {0, 0, 100, 100};

/// A stage of 100 by 100 with a box over its top left quarter, and no frame yet.
inline MovieBuilder BoxMovie(uint32_t color = kRed) {
  return MovieBuilder().Background(kWhite).DefineBox(1, {0, 0, 50, 50}, color).Place({.id = 1});
}

/// The same picture as a drawing, whose box has the id "box".
inline std::string BoxDrawing(const std::string& attributes = "fill='#FF0000'") {
  return "<svg width='100' height='100'><rect id='box' width='50' height='50' " + attributes + "/></svg>";
}

/// The built plug-in in the host's services, with one component on a surface of 100 by 100.
/// Every test ends by checking that the plug-in is free to be unloaded.
class ComponentTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host_.LoadPlugin()) << errors_.str();
    host_.GetDownloads().SetFolder(folder_.Path());
    stage_ = NewStage();
  }
  void TearDown() override {
    stage_.reset();
    host_.GetDownloads().Abort();
    EXPECT_TRUE(host_.GetPlugin().canUnloadNow());
  }

  std::unique_ptr<host::Stage> NewStage() {
    return std::make_unique<host::Stage>(host_, host_.CreateComponent(), host::SurfaceFormat{100, 100});
  }
  ElementInterface& Component() { return stage_->Component(); }

  /// Loads a movie or a text, and plays the first frame.
  template <typename Content>
  IntRect Play(const Content& content, const std::vector<host::Setting>& settings = {}) {
    EXPECT_TRUE(stage_->Open(folder_.Write("first", content), settings));
    return Step();
  }
  template <typename Content>
  std::string UrlOf(const std::string& name, const Content& content) {
    return host::FileUrl(folder_.Write(name, content));
  }

  /// Delivers all data and plays one frame, at the movies' rate.
  IntRect Step() {
    host_.GetDownloads().DeliverEverything();
    return stage_->Frame(NextTime());
  }
  double NextTime() { return frames_++ == 0 ? 0 : (frames_ - 0.5) / 12; }

  uint32_t ColorAt(int x, int y) { return stage_->GetSurface().ColorAt(x, y); }

  /// The texts of one kind of line that were printed since the last call.
  std::vector<std::string> Take(const std::string& kind) {
    std::istringstream lines(output_.str());
    output_.str("");
    std::vector<std::string> texts;
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with(kind + ": ")) texts.push_back(line.substr(kind.size() + 2));
    }
    return texts;
  }

  ScratchFolder folder_;
  std::ostringstream output_;
  std::ostringstream errors_;
  host::Transcript transcript_{output_, errors_};
  host::Host host_{transcript_};
  std::unique_ptr<host::Stage> stage_;
  int frames_ = 0;
};

}  // namespace reelpane
