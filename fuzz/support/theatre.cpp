/*
 * Plays one file through the plug-in along a fixed timetable and aborts if memory or objects
 * remain. Show writes the file to the scratch folder and hands Perform to LeavesMemoryBehind,
 * which may run it up to three times. The runs share one host and the process-wide input, clock
 * and random sequence, so Perform resets those before it makes a stage.
 */
#include "fuzz/support/theatre.h"

#include <cstdio>

#include "foundation/random.h"
#include "fuzz/support/content.h"
#include "platform/heap.h"
#include "platform/input_state.h"
#include "platform/time.h"
#include "support/scratch_folder.h"

namespace reelpane::fuzz {
namespace {

/// Content of 100 by 100 is fitted into this. It is wider than a tile of the filler, and no multiple of one.
constexpr int32_t kSide = 70;
// The piece size is size / 3 + 1, so three pieces always cover the file: 10 bytes make pieces of
// 4, 4 and 2.
constexpr uint32_t kPieces = 3;

const ScratchFolder kFolder;

struct Frame {
  double seconds;
  int32_t depth;
  std::vector<host::InputEvent> input;
};

// The button pressed at 0.2 is held through two drags, and the one pressed at 0.7 is still down
// when the pointer leaves the scene.
const Frame kFrames[] = {
    {0, 32},
    {0.1, 32, {{"MouseMove", 10, 10}}},
    {0.2, 32, {{"MouseMove", 12, 12}, {"MouseLeftDown", 12, 12}, {"KeyDown", 'a'}, {"KeyUp", 'a'}}},
    {0.3, 32, {{"MouseDrag", 60, 60}, {"MouseDrag", 14, 10}, {"MouseLeftUp", 14, 10}}},
    {0.4, 16, {{"KeyDown", '\t', virtual_key::kTab}, {"KeyDown", '\r', virtual_key::kEnter}}},
    {0.7, 8, {{"MouseLeftClick", 40, 12}, {"MouseLeftDown", 10, 10}, {"MouseSceneExit", -5, 0}}},
    {3, 32, {{"MouseLeftUp", 60, 60}}},
};

// libFuzzer takes the abort for a crash and keeps the input that led to it.
[[noreturn]] void Fail(const char* reason) {
  std::fprintf(stderr, "%s\n", reason);
  std::abort();
}

}  // namespace

bool LeavesMemoryBehind(const std::function<void()>& perform) {
  const auto grows = [&] {
    const size_t before = Heap::BytesInUse();
    perform();
    return Heap::BytesInUse() > before;
  };
  // The first run that does not grow the heap ends the test. If run 1 only fills a table, run 2
  // does not grow and the result is false.
  return grows() && grows() && grows();
}

Theatre& Theatre::Instance() {
  static Theatre* const theatre = new Theatre;
  return *theatre;
}

Theatre::Theatre() {
  if (!host_.LoadPlugin()) Fail("The plug-in cannot be loaded.");
  for (const auto& [name, bytes] : SideFiles()) kFolder.Write(name, AsText(bytes));
  Time::SetUniversalNow(1'000'000'000'000);
  Time::SetZoneOffsetMinutes(-60);
}

void Theatre::Show(std::string_view file, std::span<const host::Setting> settings) {
  // The name lets a movie load itself.
  const std::filesystem::path path = kFolder.Write("self.swf", file);
  if (LeavesMemoryBehind([&] { Perform(path, settings); })) Fail("Memory is left behind.");
  if (!host_.GetPlugin().canUnloadNow()) Fail("An object of the plug-in is left behind.");
}

void Theatre::Perform(const std::filesystem::path& file, std::span<const host::Setting> settings) {
  const auto size = static_cast<uint32_t>(std::filesystem::file_size(file));
  // The file's size chooses the options, so a file gets the same ones in every run. A size of 35
  // gives Quty 1, LayerCache 1 and opac 0.5.
  const host::Setting options[] = {{"Quty", size % 2 ? "1" : "0"},
                                   {"LayerCache", size % 7 ? "0" : "1"},
                                   {"opac", size % 5 ? "1" : "0.5"},
                                   {"Font", "face.font"}};
  host::Downloads& downloads = host_.GetDownloads();
  InputState::Reset();
  Time::SetClock(0);
  SeedRandom(1);
  {
    // The block destroys the stage before the downloads are aborted and before the heap is
    // measured again.
    host::Stage stage(host_, host_.CreateComponent(), {kSide, kSide, 16});
    if (!stage.Open(file, options)) Fail("A setting is refused.");
    downloads.SetPieceSize(size / kPieces + 1);
    downloads.DeliverOnePiece();
    for (const Frame& frame : kFrames) {
      // With the piece delivered before the loop, the frames at 0 and 0.1 bring the count to
      // three, as many as the file has.
      frame.seconds < 0.15 ? downloads.DeliverOnePiece() : downloads.DeliverEverything();
      for (const host::InputEvent& event : frame.input) stage.Send(event);
      if (frame.depth != stage.GetSurface().Pixels()->bitsPerPixel) {
        stage.GetSurface().Reset({kSide, kSide, frame.depth});
        stage.Resize(kSide, kSide);
      }
      stage.Frame(frame.seconds);
      // One frame has a depth of 16, so the settings are applied once, after it is drawn.
      if (frame.depth != 16) continue;
      for (const host::Setting& setting : settings) {
        stage.Get(setting.name);
        stage.Set(setting.name, setting.value);
      }
    }
  }
  downloads.Abort();
  // The host keeps the text of the last message until the next one asks for the buffer.
  host_.GetModuleServices().LogBuffer();
}

}  // namespace reelpane::fuzz
