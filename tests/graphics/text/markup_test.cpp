/*
 * Feeds text to a TextStyle one character at a time and checks the characters that come out, and
 * the font and alignment that the tags leave. Tags act on style_ as they are read, so reads within
 * a test continue from each other and their order matters. A code of 0 ends the reading, whether
 * the text is over or broken.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "graphics/text/font_manager.h"
#include "graphics/text/text_style.h"

namespace reelpane {
namespace {

using namespace std::literals;

class Markup : public ::testing::Test {
 protected:
  Markup() { style_.html = true; }

  std::u16string Read(std::string_view source, TextEncoding encoding = TextEncoding::kBytes) {
    // Without a terminator, so that the sanitizers see a read beyond the end.
    const std::vector<char> bytes(source.begin(), source.end());
    std::string_view text(bytes.data(), bytes.size());
    std::u16string codes;
    for (TextChar next; (next = style_.NextTextChar(text, encoding)).code != 0;
         text.remove_prefix(next.length)) {
      codes += next.code;
    }
    return codes;
  }

  FontManager::Use fonts_;
  TextStyle style_;
};

TEST_F(Markup, ReadsEntitiesAndTags) {
  // 65769 is 65536 + 233, so its low 16 bits give é. Entities need their semicolon and exact case,
  // and unknown ones stay as text, while an unfinished tag ends the text.
  const std::pair<std::string_view, std::u16string_view> cases[] = {
      {"&amp;&AMP;&frac12;&mdash;&shy;", u"&&AMP;½—&shy;"},
      {"&#233;&#65769;&#233", u"éé&#233"},
      {"a<BR/>b<TABLE>c<zz>d<u>e</p>", u"a\nb\tcde\n"},
      {"1 < 2", u"1 < 2"},
      {"a<font color='", u"a"},
      {"a<x\0>b"sv, u"a"},
      {"&", u"&"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Read(text), expected) << text;
}

TEST_F(Markup, ACharacterCutShortEndsTheText) {
  for (bool html : {true, false}) {
    style_.html = html;
    // A character beyond 16 bits becomes a single question mark.
    EXPECT_EQ(Read("é€😀!", TextEncoding::kUtf8), u"é€?!");
    for (std::string_view text : {"a\xE2\x82"sv, "a\xC3\0b"sv, "a\x80z"sv, "a\xF0\x9F\x98"sv}) {
      EXPECT_EQ(Read(text, TextEncoding::kUtf8), u"a");
    }
  }
  // The bytes 0 and N form 0x4E00, low byte first; the b at the end is half a unit and is dropped.
  EXPECT_EQ(Read("a\0\0Nb"sv, TextEncoding::kUnits16), u"a\u4E00");
}

TEST_F(Markup, KeepsRunsOfSpacesOnRequest) {
  style_.spacesToNbsp = true;
  // Of two spaces the first becomes non-breaking; the last, like a single one, stays ordinary.
  EXPECT_EQ(Read("a  b "), u"a\u00A0 b ");
}

TEST_F(Markup, BoldAndItalicNest) {
  const auto styleAfter = [&](std::string_view text) {
    Read(text);
    return style_.GetFont()->Style();
  };
  // Closing tags without an opening one leave no debt, and big counts as bold. The next read opens
  // bold a second time, so one closing tag still leaves it on.
  EXPECT_EQ(styleAfter("</b></b><big>"), FontStyleBit::kBold);
  EXPECT_EQ(styleAfter("<b><i></b>"), (FontStyle{FontStyleBit::kBold, FontStyleBit::kItalic}));
  EXPECT_EQ(styleAfter("</b>"), FontStyleBit::kItalic);
}

TEST_F(Markup, ClosingTagsNeverPopTheBottomEntry) {
  Read("<p ALIGN='center'><font face=\"One\"><p align=\"Right\"><font face='Two'>");
  EXPECT_EQ(style_.Alignment(), TextAlign::kRight);
  EXPECT_STREQ(style_.GetFont()->SystemFaceName(), "Two");
  // More tags than the depth allows: the newest must still take effect, while the first pair stays
  // at the bottom through all the closing tags below.
  for (size_t i = 0; i < 2 * kMaxMarkupDepth; ++i) Read("<p align='left'><font face=''>");
  Read("<font face='Latest'><font face='Brief'></font>");
  EXPECT_STREQ(style_.GetFont()->SystemFaceName(), "Latest") << "however many were left open before it";
  for (size_t i = 0; i < 3 * kMaxMarkupDepth; ++i) Read("</font></p>");
  EXPECT_EQ(style_.Alignment(), TextAlign::kCenter);
  EXPECT_STREQ(style_.GetFont()->SystemFaceName(), "One");
}

}  // namespace
}  // namespace reelpane
