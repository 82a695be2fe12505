#include "framework/reflection/class_info.h"
#include "framework/reflection/property_ref.h"
#include "svg/support/drawing.h"

namespace reelpane {
namespace {

TEST(SvgNode, EachElementHasItsClassIdAndBinding) {
  for (auto [element, id, baseId, binding] :
       {std::tuple{"g", "sgrp"_cc, "stxt"_cc, "CQX_SvgText"},
        {"frame", "sfrm"_cc, "sgrp"_cc, "CQX_SvgFrame"},
        {"polygon", "ssha"_cc, "snod"_cc, "CQX_SvgShape"},
        {"tspan", "stxt"_cc, "ssha"_cc, "CQX_SvgText"},
        {"radialGradient", "srdg"_cc, "sgrd"_cc, "CQX_SvgRadialGradient"},
        {"animate", "safl"_cc, "sanm"_cc, "CQX_SvgAnimateFloat"}}) {
    Drawing drawing(std::string("<") + element + " id='e' transform='scale(2)'/>");
    SvgNode& node = *drawing.Find("e");
    EXPECT_EQ(node.GetType(), id) << element;
    EXPECT_TRUE(node.IsType(baseId) && node.IsType("vist"_cc) && !node.IsType("srot"_cc)) << element;
    EXPECT_STREQ(GetObjectInfo(&node.Interface())->GetClassInfo()->GetName(), binding);
    EXPECT_EQ(drawing.Get("e", "id"), "e");
  }
}

TEST(SvgNode, ReflectsAttributesAsText) {
  Drawing drawing("<rect id='r' x='1' y='2' width='3' height='4' onclick='go'/><linearGradient id='fade'/>");
  for (auto [name, written, read] : {std::tuple{"transform", "translate(5) scale(2)", "matrix(2 0 0 2 5 0)"},
                                     {"stroke-width", "50%", "0.5"},
                                     {"fill-opacity", "2", "2"},
                                     {"fill", "url(#fade)", "url(#fade)"},
                                     {"fill", "none", "none"},
                                     {"visibility", "collapse", "collapse"},
                                     {"onclick", "", "go"}}) {
    EXPECT_TRUE(drawing.Set("r", name, written)) << name;
    EXPECT_EQ(drawing.Get("r", name), read);
  }
  for (const char* name : {"id", "x", "stroke", "layout", "mask", "bounds", "cx"}) {
    EXPECT_FALSE(drawing.Set("r", name, "zzz")) << name;
  }
  EXPECT_EQ(drawing.Get("r", "mask"), std::nullopt);
  EXPECT_EQ(drawing.Get("r", "bounds.bottom"), "6.000000");
  EXPECT_EQ(drawing.Get("SVG", "SceneChilds.count"), "2.000000");
  EXPECT_EQ(drawing.Get("SVG", "SceneChilds[1].x2"), "1");
}

TEST(SvgIdMap, TheFirstNodeKeepsAnIdUntilItDies) {
  Drawing drawing("<rect id='a' x='1'/><rect id='a' x='2'/><rect id='A' x='3'/>");
  EXPECT_EQ(drawing.Get("a", "x"), "1");
  EXPECT_FALSE(drawing.Find("a")->SetIdText("b"));
  drawing.root->RemoveChild(drawing.root->GetChild(1));
  EXPECT_TRUE(drawing.Find("a"));
  drawing.root->RemoveChild(drawing.Find("a"));
  EXPECT_FALSE(drawing.Find("a"));
  EXPECT_EQ(drawing.Get("A", "x"), "3");
}

TEST(SvgNode, EveryChangeRepaintsAllThatItTouched) {
  const std::string content = R"svg(
      <rect id='painted' x='70' width='25' height='25' fill='url(#fade)'/>
      <linearGradient id='fade'><stop id='stop' stop-color='red'/><stop offset='1'/></linearGradient>
      <g id='group'><rect id='rect' x='20' y='20' width='10' height='10'/></g>
      <path id='path' d='M40 0h10v10z' stroke='blue'/>
      <frame id='frame' transform='translate(0 50)'>
        <rect id='top' width='9' height='9'/><rect width='20' height='9' fill='red'/>
      </frame>
      <rect x='40' y='40' width='30' height='30' mask='url(#mask)'/>
      <mask id='mask'><circle id='hole' cx='50' cy='50' r='8' fill='white'/></mask>
      <text id='text' x='40' y='88' font-size='16' stroke='red'>Tj</text>)svg";
  for (auto [id, name, value] :
       std::initializer_list<std::array<const char*, 3>>{{"rect", "x", "5"},
                                                         {"rect", "fill", "red"},
                                                         {"rect", "transform", "scale(3)"},
                                                         {"rect", "visibility", "hidden"},
                                                         {"group", "transform", "translate(30)"},
                                                         {"group", "visibility", "collapse"},
                                                         {"group", "stroke", "red"},
                                                         {"group", "fill-opacity", ".5"},
                                                         {"group", "mask", "url(#mask)"},
                                                         {"SVG", "transform", "scale(10)"},
                                                         {"path", "d", "M0 0h5v5z"},
                                                         {"path", "stroke-width", "12"},
                                                         {"stop", "stop-color", "blue"},
                                                         {"fade", "gradientUnits", "userSpaceOnUse"},
                                                         {"fade", "x2", ".5"},
                                                         {"painted", "fill", "blue"},
                                                         {"top", "height", "30"},
                                                         {"frame", "frame-order", "reverse"},
                                                         {"hole", "cx", "60"},
                                                         {"hole", "fill", "grey"},
                                                         {"text", "text", "Wqy"},
                                                         {"text", "font-size", "5"},
                                                         {"text", "font-style", "italic"},
                                                         {"text", "stroke-width", "9"}}) {
    SCOPED_TRACE(std::string(id) + " " + name);
    Drawing drawing(content);
    const TestSurface before = drawing.Surface();
    ASSERT_TRUE(drawing.Set(id, name, value));
    drawing.HitTest(25, 25);  // Draws too, and must not use the change up.
    drawing.Show(1);
    const TestSurface repainted = drawing.Surface();
    EXPECT_THAT(repainted, testing::Not(HasPixelsOf(before, 2)));
    drawing.ShowAfresh();
    EXPECT_THAT(repainted, HasPixelsOf(drawing.Surface(), 2));
  }
}

TEST(SvgNode, ASquashedStrokeLeavesNoTrail) {
  Drawing drawing(
      R"svg(<g id='g'><line x2='50' stroke='red' stroke-width='20' transform='translate(20 20) scale(1 .1)'/></g>)svg");
  drawing.Set("g", "transform", "translate(0 50)");
  drawing.Show(1);
  const TestSurface repainted = drawing.Surface();
  drawing.ShowAfresh();
  EXPECT_THAT(repainted, HasPixelsOf(drawing.Surface(), 2));
}

TEST(SvgNode, AStillDrawingAsksForNoRepaint) {
  Drawing drawing(R"svg(<g fill='url(#a)' fill-opacity='.3' mask='url(#m)'><rect width='9' height='9'/></g>
                     <linearGradient id='a'><stop/></linearGradient><mask id='m'><circle r='5'/></mask>)svg");
  drawing.doc->AdvanceClock(1);
  IntRect changed;
  EXPECT_FALSE(drawing.doc->TakeInvalidRect(changed));
}

}  // namespace
}  // namespace reelpane
