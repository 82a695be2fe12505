/*
 * Feeds markup to the loader and checks the status, the extent, the element tree and property
 * values read back as text. A Drawing built from a string wraps it in an svg element and expects a
 * complete load, whereas Load on an empty Drawing passes the bytes as they are, which the tests of
 * prefixes and refusals need. Merge builds further markup into the existing tree. Extents are in
 * twips, 20 to a unit.
 */
#include "svg/limits.h"
#include "svg/support/drawing.h"
#include "svg/support/gzip_writer.h"

namespace reelpane {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

std::string Repeat(std::string_view text, int count) {
  std::string repeated;
  while (count-- > 0) repeated += text;
  return repeated;
}

TEST(SvgLoader, ReadsPlainCompressedAndConvertedMarkup) {
  const std::string markup = "\n<svg width='10' height='5'/>";
  const std::vector<uint8_t> packed = Gzip(markup);
  // The s suffix keeps the zero bytes, which would end a plain C string. The prefix is three bytes
  // long, just what DrawingHost::Convert strips.
  for (const std::string& content :
       {markup, std::string(packed.begin(), packed.end()), "\1\0\0"s + markup, "\xEF\xBB\xBF"s + markup}) {
    Drawing drawing;
    EXPECT_EQ(drawing.Load(content), LoadStatus::kComplete);
    EXPECT_EQ(drawing.extent, (IntRect{0, 0, 200, 100}));
  }
}

TEST(SvgLoader, RefusesWhatIsNotADrawing) {
  EXPECT_EQ(Drawing().Load(""), LoadStatus::kNeedsMoreData);
  // The last entry starts with gzip's two magic bytes but holds no gzip member.
  for (const char* content : {"<svg", "<svg><g></svg>", "<html/>", "\xEF\xBB\xBF<html/>", "\x1F\x8B<svg/>"}) {
    EXPECT_EQ(Drawing().Load(content), LoadStatus::kBadFile) << content;
  }
  Drawing embedded;
  EXPECT_EQ(embedded.Load("<html><svg/></html>"), LoadStatus::kComplete);
  // An svg below another top element loads without an error but yields no root.
  EXPECT_FALSE(embedded.root);
}

TEST(SvgLoader, WithoutASizeTheExtentIsThatOfTheContent) {
  Drawing drawing;
  drawing.Load("<svg width='50'><g><rect x='1' y='2' width='3' height='4'/></g></svg>");
  // A width without a height does not count as a size. The content ends at 1 + 3 = 4 units across,
  // 80 twips, and 2 + 4 = 6 down, 120 twips. The extent starts at the origin, not at the rect's
  // corner.
  EXPECT_EQ(drawing.extent, (IntRect{0, 0, 80, 120}));
}

TEST(SvgLoader, StyleGoesBeforeAttributesAndFaultsCostOnlyThemselves) {
  Drawing drawing(R"svg(<rect id=' a  b ;c' fill='blue' x='wide' y='3' foo='1' stroke='pink' mask='url(#none)'
                           width='9' height='9' style='fill-opacity:0.5; fill:red; display:none'/>
                     <defs><rect id='skipped'/></defs>
                     <rect id='last' fill='url(#none)'/>)svg");
  // The id loses its outer blanks, collapses the inner ones and ends at the semicolon. An opacity
  // of 0.5 reads back as 127 / 255 = 0.498039. Values that cannot be used, such as 'wide', leave
  // the default.
  for (auto [name, value] : {std::pair{"fill", "rgb(255 0 0)"},
                             {"fill-opacity", "0.498039"},
                             {"x", "0"},
                             {"y", "3"},
                             {"display", "inline"},
                             {"stroke", "none"},
                             {"stroke-opacity", "1"}}) {
    EXPECT_EQ(drawing.Get("a b", name), value) << name;
  }
  // Neither display:none nor the reference to a mask that does not exist hides the shape.
  EXPECT_EQ(drawing.InkedRect(), (IntRect{0, 3, 9, 12}));
  EXPECT_FALSE(drawing.Find("skipped"));
  EXPECT_EQ(drawing.Get("last", "fill"), "rgb(0 0 0)");
}

TEST(SvgLoader, ElementsReadOnlyTheirOwnAttributes) {
  Drawing drawing(R"svg(<g id='g' x='5' font-size='7'/><use id='use' x='5'/><mask id='mask' x='5'/>
                     <filter id='filter' x='5' filterRes='2' fill='red'><feBlend id='blend' in='FillPaint' mode='screen'/></filter>)svg");
  // The group ignores x but keeps font-size, which its descendants may inherit. On the mask the
  // plain path finds the x that was read, while the qualified one reaches a separate x that must
  // stay 0.
  for (auto [id, name, value] : {std::tuple{"g", "x", "0"},
                                 {"g", "font-size", "7"},
                                 {"use", "x", "0"},
                                 {"mask", "x", "5"},
                                 {"mask", "CQX_SvgText::x", "0"},
                                 {"filter", "x", "5"},
                                 {"filter", "filterRes", "-1"},
                                 {"filter", "fill", "rgb(0 0 0)"},
                                 {"blend", "in", "FillPaint"},
                                 {"blend", "mode", "screen"}}) {
    EXPECT_EQ(drawing.Get(id, name), value) << id << " " << name;
  }
}

TEST(SvgLoader, GathersTextByItsSyntax) {
  Drawing drawing(R"svg(<text id='plain' text='a'> b <tspan id='span'>c</tspan>  d</text>
                     <text id='html' text-syntax='html'>a<br/><font color='red'><b>b</b></font><tspan/></text>
                     <text xml:space='preserve'><tspan id='kept'> a  b</tspan></text>)svg");
  // The attribute comes first, then the element's own characters with runs of blanks collapsed.
  // The tspan becomes a child, so its text is left out here.
  EXPECT_EQ(drawing.Get("plain", "text"), "a b d");
  EXPECT_EQ(drawing.Get("plain", "SceneChilds[0].text"), "c");
  // Html content is written back as markup, with double quotes and a closing tag for the tspan,
  // and creates no child elements.
  EXPECT_EQ(drawing.Get("html", "text"), "a<br/><font color=\"red\"><b>b</b></font><tspan></tspan>");
  EXPECT_EQ(drawing.Find("html")->GetChildCount(), 0u);
  // The xml:space of the parent holds for the tspan too.
  EXPECT_EQ(drawing.Get("kept", "text"), " a  b");
}

TEST(SvgLoader, ANestedSvgNeitherScalesNorBecomesTheRoot) {
  Drawing drawing("<svg width='1' height='1'><rect x='10' y='10' width='20' height='20'/></svg>");
  EXPECT_EQ(drawing.InkedRect(), (IntRect{10, 10, 30, 30}));
  // The extent is that of the wrapping svg: 100 units of 20 twips.
  EXPECT_EQ(drawing.extent, (IntRect{0, 0, 2000, 2000}));
}

TEST(SvgLoader, MergingUpdatesKnownElementsAndAddsTheRest) {
  Drawing drawing("<g id='g'><rect id='r' width='10' height='10'/></g>");
  drawing.Merge(
      "<g id='g'><rect id='r' x='20'/><rect y='40' width='5' height='5'/></g><circle id='r' r='90'/>");
  drawing.Show();
  // The circle shares its id with a rect deeper down and is not added. That rect keeps its size
  // and moves to 20 to 30 across, and the new one ends at 40 + 5 = 45 down.
  EXPECT_EQ(drawing.root->GetChildCount(), 1u);
  EXPECT_EQ(drawing.InkedRect(), (IntRect{0, 0, 30, 45}));
  // The place the rect has left must be repainted.
  EXPECT_EQ(drawing.Pixel(5, 5), kWhite);
}

TEST(SvgLoader, AttachPlacesTheNextElement) {
  Drawing drawing("<g id='g'/>");
  drawing.Find("g")->SetName("holder");
  // The attach attribute refers to the name set above, not to the id. It governs only the element
  // after its carrier, so first and last stay at the root.
  drawing.Merge("<rect id='first' attach='holder'/><circle id='next'/><circle id='last'/>");
  EXPECT_EQ(drawing.Find("first")->GetParent(), drawing.root.Get());
  EXPECT_EQ(drawing.Find("next")->GetParent(), drawing.Find("g"));
  EXPECT_EQ(drawing.Find("last")->GetParent(), drawing.root.Get());
}

TEST(SvgLoader, DropsWhatExceedsALimitAndBuildsTheRest) {
  const int deep = kMaxSvgDepth + 1;
  // The rows go just past a limit. The animate elements fill kMaxSvgNodes by themselves, and the
  // rect in front tips the count over.
  for (auto [content, limit] :
       {std::pair{Repeat("<g>", deep) + Repeat("</g>", deep), "nesting of elements"},
        {"<text text-syntax='html'>" + Repeat("<x>", deep) + Repeat("</x>", deep) + "</text>",
         "nesting of elements"},
        {Repeat("<animate/>", kMaxSvgNodes), "elements in a drawing"},
        {Repeat("<image xlink:href='a'/>", kMaxSvgLoads + 1), "downloads of a drawing"},
        {Repeat("<rect attach='a'/>", kMaxSvgAttachSearches + 1), "attached elements"}}) {
    Drawing drawing("<rect width='9' height='9'/>" + content);
    // The list must hold a single report, even where several elements are in excess.
    EXPECT_THAT(drawing.limits, ElementsAre(limit));
    EXPECT_THAT(drawing.Pixel(5, 5), IsColor(kBlack));
  }
}

}  // namespace
}  // namespace reelpane
