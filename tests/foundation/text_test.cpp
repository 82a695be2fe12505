/*
 * Checks how numbers are read from text and how floats become integers. The parsers report through
 * their result whether the text was valid, but store what they read up to the fault either way.
 * Given an end pointer, they accept any text after the number and hand back where it starts.
 */
#include "foundation/text.h"

#include <gmock/gmock.h>

#include <cmath>

#include "foundation/numeric.h"

namespace reelpane {
namespace {

template <typename Number>
struct Case {
  const char* text;
  Number value;
  bool valid = true;
};

TEST(ParseInt, ReadsSignsAndWraps) {
  const Case<int32_t> cases[] = {{" -42 x", -42},           {"+-+-7", -7},   {"12abc", 12, false},
                                 {"1-2", 1, false},         {"-", 0, false}, {"4294967298", 2},
                                 {"-2147483648", INT32_MIN}};
  for (const auto& test : cases) {
    // Starts at 99 to show that a failed parse writes its value too: "-" leaves 0.
    int32_t value = 99;
    EXPECT_EQ(ParseInt(test.text, &value), test.valid) << test.text;
    EXPECT_EQ(value, test.value) << test.text;
  }
}

TEST(ParseFloat, ReadsFractionsAndExponentsOfAnySize) {
  // Exponents of any length must settle at infinity or 0, and a zero mantissa must stay 0,
  // although zero times infinity would be NaN. Unlike ParseInt, a second sign is refused.
  const Case<float> cases[] = {
      {"1.5e2", 150},
      {"5D-1", 0.5f},
      {"-.25", -0.25f},
      {"1.2.3", 1.2f, false},
      {"", 0, false},
      {"--1", 0, false},
      {"1e999999999", INFINITY},
      {"0e999999999", 0},
      {"1e-999999999", 0},
      {"00000000000012", 12},
      {"123456789012.5", 123456789012.0f},
  };
  for (const auto& test : cases) {
    float value = 99;
    EXPECT_EQ(ParseFloat(test.text, &value), test.valid) << test.text;
    EXPECT_FLOAT_EQ(value, test.value) << test.text;
  }
}

TEST(ParseFloat, WithAnEndPointerAnythingMayFollow) {
  const char* end = nullptr;
  EXPECT_TRUE(ParseFloat("3.5-2", nullptr, &end));
  EXPECT_STREQ(end, "-2");
  EXPECT_TRUE(ParseInt("12abc", nullptr, &end));
  EXPECT_STREQ(end, "abc");
}

TEST(Str, NullSortsLast) {
  EXPECT_EQ(Str::Compare(nullptr, "z"), 1);
  EXPECT_EQ(Str::Compare("z", nullptr), -1);
}

TEST(Numeric, EveryFloatHasAnInteger) {
  for (auto convert : {TruncToInt, FloorToInt, CeilToInt, RoundToInt}) {
    EXPECT_EQ(convert(NAN), 0);
    EXPECT_EQ(convert(1e30), INT32_MAX);
    EXPECT_EQ(convert(-INFINITY), INT32_MIN);
  }
  EXPECT_EQ(TruncToInt(-1.5), -1);
  EXPECT_EQ(FloorToInt(-1.5), -2);
  EXPECT_EQ(CeilToInt(1.25), 2);
  // A tie goes to the even neighbour.
  EXPECT_EQ(RoundToInt(2.5), 2);
  // 2^63 is one more than INT64_MAX, so it is held at the limit.
  EXPECT_EQ(TruncTo<int64_t>(0x1p63), INT64_MAX);
}

}  // namespace
}  // namespace reelpane
