/*
 * Checks the arithmetic of colour transforms: one channel alone, two joined into one, and a plain
 * colour stored in the addends.
 */
#include "player/render/color_transform.h"

#include <gtest/gtest.h>

namespace reelpane {
namespace {

TEST(ColorTransform, ScalesOffsetsAndClampsEachChannel) {
  // The cases fit (value + 1) * first / 256 + addend, clamped to 0..255: 0 under {-256, 255} gives
  // -1 + 255 = 254. In the last case the sum exceeds 32 bits and 0 is expected, not 255.
  const struct {
    ColorTransform::Channel channel;
    uint32_t from;
    uint32_t to;
  } kCases[] = {{{255, 0}, 0, 0},     {{255, 0}, 255, 255},          {{256, 0}, 0, 1},
                {{256, 0}, 255, 255}, {{-256, 255}, 0, 254},         {{255, 300}, 0, 255},
                {{255, -5}, 0, 0},    {{INT32_MAX, INT32_MAX}, 0, 0}};
  for (const auto& c : kCases) {
    EXPECT_EQ(ColorTransform{.red = c.channel}.ApplyArgb(0x11003344 | c.from << 16), 0x11003344 | c.to << 16);
    EXPECT_EQ(ColorTransform{.alpha = c.channel}.ApplyAlpha(c.from), c.to);
  }
}

TEST(ColorTransform, ConcatAppliesTheInnerOneFirst) {
  EXPECT_TRUE(ColorTransform::Concat({}, {}).IsIdentity());
  const ColorTransform halve = {.green = {128, 10}}, brighten = {.green = {255, 100}};
  // The second argument acts first: its addend 100 becomes 101 * 128 / 256 = 50, plus 10 makes 60.
  EXPECT_EQ(ColorTransform::Concat(halve, brighten), (ColorTransform{.green = {128, 60}}));
  EXPECT_EQ(ColorTransform::Concat(brighten, halve), (ColorTransform{.green = {128, 110}}));
}

TEST(ColorTransform, RgbLivesInTheAddends) {
  ColorTransform transform = {.alpha = {128, 0}};
  transform.SetRGB(0x336699);
  EXPECT_EQ(transform.ApplyArgb(0xFFFFFFFF), 0x80336699);
  // A negative addend reads back as 0.
  transform.green.addend = -7;
  EXPECT_EQ(transform.GetRGB(), 0x330099);
}

}  // namespace
}  // namespace reelpane
