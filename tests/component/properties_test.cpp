/*
 * Reads and writes the component's properties in two ways: by index and four-character id through
 * the element interface, and by name through the stage. No content is loaded, so defaults can be
 * seen as they are. A refused read or write returns false, and a question about an unknown id gets
 * UINT32_MAX.
 */
#include "component/component_fixture.h"

namespace reelpane {
namespace {

using Properties = ComponentTest;

// Neighbours such as 9 and 10, or 39 and 40, show up a property added or dropped before them,
// since it would shift those that follow.
TEST_F(Properties, OwnThenZoomThenInheritedAreListed) {
  ElementInterface& component = Component();
  const std::tuple<uint32_t, FourCC, FourCC> rows[] = {
      {0, "rtim"_cc, "it32"_cc},  {7, "Font"_cc, "path"_cc},  {9, "PrpW"_cc, "str_"_cc},
      {10, "PosU"_cc, "real"_cc}, {39, "Snap"_cc, "bool"_cc}, {40, "trgt"_cc, "trgt"_cc}};
  for (const auto& [index, id, type] : rows) {
    EXPECT_EQ(component.PropertyIdAt(index), id) << index;
    EXPECT_EQ(component.PropertyType(id), type) << index;
  }
  EXPECT_EQ(component.PropertyIdAt(component.PropertyCount()), kNoPropertyId);
  EXPECT_EQ(component.PropertyType("none"_cc), UINT32_MAX);
  EXPECT_EQ(component.PropertySize("none"_cc, 0), UINT32_MAX);
}

TEST_F(Properties, NumbersHaveDefaultsAndExactSizes) {
  // 258 is 0x102. Loop and Clip keep only its low byte and read back as 2, while the others keep
  // the whole number.
  const std::tuple<FourCC, int32_t, int32_t> rows[] = {
      {"rtim"_cc, -1, 258}, {"Comp"_cc, 0, 258}, {"Loop"_cc, 0, 2}, {"Clip"_cc, 1, 2}, {"Quty"_cc, 1, 258}};
  for (const auto& [id, initial, stored] : rows) {
    int32_t value = 99;
    // An int16_t has two bytes where four are required, so it is refused rather than widened.
    EXPECT_FALSE(Component().WriteProperty(id, int16_t{7}));
    EXPECT_FALSE(Component().GetProperty(id, &value, 2));
    EXPECT_TRUE(Component().ReadProperty(id, value) && value == initial) << value;
    EXPECT_TRUE(Component().WriteProperty(id, 258));
    EXPECT_TRUE(Component().ReadProperty(id, value) && value == stored) << value;
  }
}

TEST_F(Properties, TextsEndWithTheirBufferAndNeedRoomForTheNul) {
  // There is no zero among the three bytes given, so the text ends with them as "abc". Its size of
  // 4 counts the zero added on reading.
  ASSERT_TRUE(Component().SetProperty("Base"_cc, "abcdef", 3));
  EXPECT_EQ(Component().PropertySize("Base"_cc, 0), 4u);
  EXPECT_EQ(Component().PropertySize("Base"_cc, 1), UINT32_MAX);
  char text[4];
  EXPECT_FALSE(Component().GetProperty("Base"_cc, text, 3));
  ASSERT_TRUE(Component().GetProperty("Base"_cc, text, 4));
  EXPECT_STREQ(text, "abc");
}

TEST_F(Properties, AnAssignmentReachesAnyMember) {
  EXPECT_TRUE(stage_->Set("PrpW", "LayerCache=1"));
  EXPECT_EQ(stage_->Get("LayerCache"), "1");
  // Only the first "=" divides name from value at each level: PrpW gets "Base=a=b", and Base then
  // gets "a=b".
  EXPECT_TRUE(stage_->Set("PrpW", "PrpW=Base=a=b"));
  EXPECT_EQ(stage_->Get("Base"), "a=b");
  // An unknown name is passed over and still counts as success, whereas text without "=" is
  // refused.
  EXPECT_TRUE(stage_->Set("PrpW", "Nothing=1"));
  EXPECT_FALSE(stage_->Set("PrpW", "LayerCache"));

  // Each "PrpW=" opens one more level. At 100000 levels a limit must step in before the stack runs
  // out, and it reports this as an error while Set still succeeds.
  std::string endless;
  for (int i = 0; i < 100000; ++i) endless += "PrpW=";
  EXPECT_TRUE(stage_->Set("PrpW", endless + "LayerCache=0"));
  EXPECT_THAT(errors_.str(), testing::HasSubstr("limit exceeded: property assignment depth"));
}

TEST_F(Properties, TheVersionDecidesPreload) {
  for (const auto& [version, preload] : {std::pair("312", "1"), std::pair("313", "0")}) {
    ASSERT_TRUE(stage_->Set("FromXMLversion", version));
    EXPECT_EQ(stage_->Get("Preload"), preload);
  }
  EXPECT_EQ(host_.CreateComponent()->GetVersion(), 308);
}

}  // namespace
}  // namespace reelpane
