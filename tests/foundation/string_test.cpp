/*
 * Pins down how a text behaves at its edges: without a buffer, with a source inside itself, at
 * sizes that overflow, and in a buffer it does not own. Edits report success as a bool, and the
 * refusals here leave the old text readable. A text may own its buffer, borrow a writable one of
 * fixed size or point at a read-only one, and this decides which edits can succeed.
 */
#include "foundation/string.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace reelpane {
namespace {

using ::testing::ElementsAre;

// Compare ranks a missing buffer below an empty text, yet operator== takes the two as equal.
TEST(String, WithoutABufferIsEmptyAndSortsFirst) {
  const String empty;
  EXPECT_EQ(empty.CStr(), nullptr);
  EXPECT_EQ(empty.Compare(nullptr), 0);
  EXPECT_EQ(empty.Compare(""), -1);
  EXPECT_EQ(String("a").Compare(nullptr), 1);
  EXPECT_TRUE(empty == "");
}

TEST(String, AppendingDoublesTheBuffer) {
  String text;
  std::vector<uint32_t> capacities;
  // With the terminator the buffers hold 3, 6, 12 and 24 bytes. The 12th character no longer fits
  // into 11 and brings the last step, and 22 still fit into 23.
  for (int i = 0; i < 22; ++i) {
    text.Append("x");
    if (capacities.empty() || capacities.back() != text.Capacity()) capacities.push_back(text.Capacity());
  }
  EXPECT_THAT(capacities, ElementsAre(2, 5, 11, 23));
}

// Growing may move the buffer while the source still points into the old one, and Format may
// overwrite an argument it has yet to read. Each call must therefore give the result for the text
// as it was before.
TEST(String, ASourceInItsOwnTextSurvivesGrowth) {
  String text("abcdef");
  ASSERT_TRUE(text.SetAt(text.CStr() + 3, String::kAll, 6));
  EXPECT_EQ(text.View(), "abcdefdef");
  ASSERT_TRUE(text.AppendFormat("%s%s", text.CStr(), text.CStr() + 6));
  EXPECT_EQ(text.View(), "abcdefdefabcdefdefdef");
  ASSERT_TRUE(text.Format("<%.3s>", text.CStr()));
  ASSERT_TRUE(text.Prepend(text.CStr() + 1, 2));
  EXPECT_EQ(text.View(), "ab<abc>");
}

TEST(String, SomeAssignmentsChangeNothing) {
  String text("   ");
  // Elsewhere SetAt ends the text after what it writes, so this would leave one space; a source
  // that is already in its place is left alone.
  EXPECT_TRUE(text.SetAt(text.CStr(), 1, 0));
  EXPECT_TRUE(text.AssignSubstring(String("abc"), 3));
  EXPECT_TRUE(text.TrimLeft(" "));
  EXPECT_EQ(text.View(), "   ");
}

TEST(String, AnImpossibleSizeLeavesTheText) {
  String text("kept");
  // Added in 32 bits, UINT32_MAX and 2 would wrap to 1 and seem to fit.
  EXPECT_FALSE(text.Fill('x', UINT32_MAX, 2));
  EXPECT_FALSE(text.PrependChars('x', 1u << 31));
  EXPECT_FALSE(text.Reserve(UINT32_MAX, false));
  EXPECT_STREQ(text.CStr(), "kept");
}

TEST(String, ALentBufferIsWrittenButNeverGrown) {
  char buffer[12] = "world";
  String text;
  text.Attach(buffer, false, sizeof buffer);
  // The terminator takes one of the 12 bytes, so the 11 characters of "hello world" fill the
  // buffer and one more is refused.
  EXPECT_TRUE(text.Prepend("hello "));
  EXPECT_FALSE(text.TryAppend('!'));
  EXPECT_STREQ(buffer, "hello world");

  String other("hi");
  // Swap exchanges the characters and not the buffers when one is lent, so each side needs room
  // for the other's text. The buffer of "hi" is too small until Reserve.
  EXPECT_FALSE(text.Swap(other));
  other.Reserve(20);
  EXPECT_TRUE(text.Swap(other));
  EXPECT_STREQ(buffer, "hi");
  EXPECT_EQ(other.View(), "hello world");
}

TEST(String, AReadOnlyTextRefusesEveryChange) {
  String text, other("x");
  text.AttachReadOnly(" fixed ");
  // The chain stops at the first call that returns true, so it passes only when each of them was
  // tried and refused.
  EXPECT_FALSE(text.SetAt("a") || text.Fill('a', 1, 0) || text.Erase(0, 1) || text.Prepend("a") ||
               text.ToUpper() || text.Trim(" ") || text.Format("a") || text.Swap(other) ||
               text.Reallocate(1, true));
  EXPECT_EQ(text.View(), " fixed ");
}

TEST(String, CutsSubstrings) {
  const String source("abcdef");
  auto after = [&](auto edit) {
    String text = source;
    return edit(text) ? std::string(text.View()) : "failed";
  };
  EXPECT_EQ(after([](String& s) { return s.Erase(2, 100); }), "ab");
  EXPECT_EQ(after([](String& s) { return s.Erase(1, 2); }), "adef");
  EXPECT_EQ(after([](String& s) { return s.Erase(6, 1); }), "failed");
  // Both ends are inclusive: 1 to 3 gives three characters.
  EXPECT_EQ(after([](String& s) { return s.AssignRange(s, 1, 3); }), "bcd");
  EXPECT_EQ(after([](String& s) { return s.AssignRange(s, 6, 9); }), "failed");
  EXPECT_EQ(after([](String& s) { return s.AssignLeftOf(s, 2, 2); }), "bc");
  EXPECT_EQ(after([](String& s) { return s.AssignLeftOf(s, 2); }), "abc");
  EXPECT_EQ(after([](String& s) { return s.Trim("afe"); }), "bcd");
  EXPECT_EQ(after([](String& s) { return s.SetAt("xyz", 2, 1) && s.ToUpper(); }), "AXY");
  EXPECT_EQ(after([](String& s) { return s.ReplaceAll("a--b--", "--", "+"); }), "a+b+");
}

TEST(String, SearchesAndComparesRanges) {
  const String text("a.B.c");
  EXPECT_EQ(text.FindAnyOf(".c", 2), 3);
  EXPECT_EQ(text.FindLastCharIndex('.', 2), 1);
  EXPECT_EQ(text.FindChar('a', 5), nullptr);
  // The end is exclusive, so only "B." is compared and the x never counts.
  EXPECT_TRUE(text.EqualsNoCaseAt("b.x", 2, 4));
  EXPECT_FALSE(text.EqualsAt("b.", 2, 4));
  EXPECT_FALSE(text.EqualsAt("c!", 4, 9));
}

TEST(String, TokensKeepEscapedDelimiters) {
  const String source(",a\\,b,,c\\");
  String token;
  std::vector<std::string> tokens;
  uint32_t next = 0;
  while (token.NextToken(source, next, &next, ",")) tokens.emplace_back(token.View());
  EXPECT_THAT(tokens, ElementsAre("a\\,b", "c\\"));
  // One past the length marks the source as used up, so that a further call finds no token.
  EXPECT_EQ(next, source.Length() + 1);
}

TEST(String, FormatsUpTo1023Characters) {
  String text;
  EXPECT_TRUE(text.Format("%1023d", 1));
  EXPECT_FALSE(text.AppendFormat("%1024d", 1));
  EXPECT_EQ(text.Length(), 1023u);
}

}  // namespace
}  // namespace reelpane
