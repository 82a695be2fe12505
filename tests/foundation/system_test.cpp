/*
 * Tests the services around the program against a simulated host: clock, windows, input, modules,
 * processor classes, random numbers and root tables. Clock and input are process-wide settings
 * that a test writes on the host side and reads back through the program's own calls. The fixture
 * resets them after each test, and the cursor count below relies on that to start from zero.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "foundation/clock.h"
#include "foundation/input.h"
#include "foundation/math_tables.h"
#include "foundation/random.h"
#include "foundation/window.h"
#include "platform/cpu_features.h"
#include "platform/module_file.h"
#include "platform/time.h"

namespace reelpane {
namespace {

class System : public ::testing::Test {
 protected:
  void TearDown() override {
    InputState::Reset();
    Time::SetClock(std::nullopt);
  }
};

TEST_F(System, BothTimersFollowASetClock) {
  Time::SetClock(4.35);
  EXPECT_DOUBLE_EQ(Clock::NowSeconds(), 4.35);
  EXPECT_EQ(Time::Milliseconds(), 4350u);
}

TEST_F(System, WindowsHaveTheirOwnCoordinates) {
  const NativeWindow window({30, 40, 100, 50}, 3);
  EXPECT_EQ(Window::GetRect(&window, false), (IntRect{0, 0, 100, 50}));
  // With the frame, the rectangle still starts from the client corner, so the 3 pixels of frame
  // give negative edges.
  EXPECT_EQ(Window::GetRect(&window, true), (IntRect{-3, -3, 103, 53}));
  // The offset gives (35, 45, 30, 40), and the edges are then put in order.
  IntRect reversed{5, 5, 0, 0};
  Window::ClientToScreenRect(&window, reversed);
  EXPECT_EQ(reversed, (IntRect{30, 40, 35, 45}));
  InputState::SetCursorPosition({31, 42});
  EXPECT_EQ(Input::GetCursorPos(&window), (IntPoint{1, 2}));
}

TEST_F(System, InputIsWhatTheHostSet) {
  InputState::SetPending(PendingInput::kRightButtonDown, true);
  InputState::SetKeyDown(virtual_key::kShift, true);
  EXPECT_TRUE(Input::HasPendingMouseDown(MouseButton::kRight) && Input::IsShiftDown());
  // A code of 256 or more must not wrap round to the key of its low byte.
  EXPECT_FALSE(Input::HasPendingMouseDown(MouseButton::kLeft) || Input::HasPendingMouseDown(MouseButton{2}) ||
               Input::HasPendingKeyDown() || Input::IsKeyDown(256 + virtual_key::kShift));
  Cursor::Hide();
  Cursor::Hide();
  // Two calls of Hide take the count from 0 to -2, and Show returns it after adding one.
  EXPECT_EQ(Cursor::Show(), -1);
}

TEST_F(System, CharactersMapToTheirKeys) {
  // A shifted character gives the key it is typed with, so the percent sign gives 5; a character
  // without a key gives 255.
  const std::pair<char, int> cases[] = {{'q', 'Q'}, {'Q', 'Q'}, {'%', '5'},   {'?', 191},
                                        {'"', 222}, {'\t', 9},  {'\xE9', 255}};
  for (const auto& [character, key] : cases) EXPECT_EQ(Input::KeyCodeForChar(character), key);
}

TEST_F(System, NamesTheModuleOfAnAddress) {
  static const char kHere = 0;
  EXPECT_THAT(GetModuleFileName(&kHere), ::testing::EndsWith("foundation_tests"));
}

TEST_F(System, ClassesProcessorsByFamilyAndModel) {
  // The third hex digit from the right is the family and the second is the model. Within family 6
  // the class does not rise with the model: 3 gives class 2, but 5 gives class 1.
  const std::pair<uint32_t, int> cases[] = {{0x480, 0}, {0x530, 1}, {0x650, 1},
                                            {0x630, 2}, {0x730, 2}, {0x680, 3}};
  for (const auto& [signature, expected] : cases) EXPECT_EQ(CpuFeatures::ClassOf(signature), expected);
}

TEST(Random, CoversZeroToOne) {
  SeedRandom(1);
  double low = 1, high = 0;
  for (int i = 0; i < 300000; ++i) {
    const double value = RandomUnit();
    low = std::min(low, value);
    high = std::max(high, value);
  }
  // Even draws would lie about 1/300000 apart, so an exact 0 depends on the generator's own
  // sequence from this seed.
  EXPECT_EQ(low, 0);
  EXPECT_NEAR(high, 1, 1e-6);
}

TEST(MathTables, HoldTheMantissasOfRoots) {
  constexpr size_t kHalf = 0, kOne = 512;
  // The root of 0.5 is 1.414 * 2^-1, so it shares its mantissa with the root of 2, as does the
  // reciprocal root of 0.5.
  constexpr uint32_t kRootOfTwo = 0x350000;
  EXPECT_EQ(MathTables::InitSqrt()[kHalf], kRootOfTwo);
  EXPECT_EQ(MathTables::InitSqrt()[kOne], 0u);
  EXPECT_EQ(MathTables::InitRSqrt()[kHalf], kRootOfTwo);
  // The mantissa stands for 1 + 1023/1024; halved, that is 0.9995, just under the true 1.
  EXPECT_EQ(MathTables::InitRSqrt()[kOne], 0x7FE000u);
}

}  // namespace
}  // namespace reelpane
