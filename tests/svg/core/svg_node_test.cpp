/*
 * Checks SVG nodes from outside: their class ids, their attributes as text, the lookup by id and
 * the repainting after a change. Most tests load markup into a Drawing and use Set and Get by node
 * id and attribute name. The repaint tests compare a surface updated after a change with one drawn
 * afresh, so that a stale area shows up as a difference in pixels.
 */
#include "framework/reflection/class_info.h"
#include "framework/reflection/property_ref.h"
#include "svg/support/drawing.h"

namespace reelpane {
namespace {

// Each case gives an element, its own class id, the id of a class it derives from and the name of
// its reflected class. The g element counts as a kind of text, which is why it shares its binding
// with tspan.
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
    // The last check guards against a type test that says yes to any id: these nodes are not the
    // root.
    EXPECT_TRUE(node.IsType(baseId) && node.IsType("vist"_cc) && !node.IsType("srot"_cc)) << element;
    EXPECT_STREQ(GetObjectInfo(&node.Interface())->GetClassInfo()->GetName(), binding);
    EXPECT_EQ(drawing.Get("e", "id"), "e");
  }
}

TEST(SvgRoot, ASizeInPercentLeavesTheExtentToTheContent) {
  Drawing drawing;
  drawing.Load("<svg width='100%' height='50%'><rect x='10' width='20' height='40'/></svg>");
  // The content reaches 30 across and 40 down from the origin, and the expected extent has the
  // same proportions, 600 by 800. The percentages in the markup don't enter into it.
  EXPECT_EQ(drawing.extent, (IntRect{0, 0, 600, 800}));
  // A percentage reads back as a fraction, so 50% becomes 0.5.
  EXPECT_EQ(drawing.Get("SVG", "height"), "0.5");
}

TEST(SvgNode, ReflectsAttributesAsText) {
  Drawing drawing("<rect id='r' x='1' y='2' width='3' height='4' onclick='go'/><linearGradient id='fade'/>");
  // What is read need not be what was written. The two transforms merge into one matrix, a
  // percentage becomes a fraction, and an opacity of 2 is kept without clamping. The empty onclick
  // is accepted but leaves the old handler in place.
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
  // The refusals cover values that don't parse, such as zzz for x, as well as names that a rect
  // doesn't have, such as cx.
  for (const char* name : {"id", "x", "stroke", "layout", "mask", "bounds", "cx"}) {
    EXPECT_FALSE(drawing.Set("r", name, "zzz")) << name;
  }
  // A refused value must leave nothing behind, so the mask still reads as unset.
  EXPECT_EQ(drawing.Get("r", "mask"), std::nullopt);
  // The bottom is y plus height, 2 + 4. The scale of 2 set above would make it 12, so these bounds
  // are the node's own, before its transform.
  EXPECT_EQ(drawing.Get("r", "bounds.bottom"), "6.000000");
  EXPECT_EQ(drawing.Get("SVG", "SceneChilds.count"), "2.000000");
  // The index counts from zero, so this is the gradient, and 1 is the default of its x2.
  EXPECT_EQ(drawing.Get("SVG", "SceneChilds[1].x2"), "1");
}

// Checks that each listed attribute starts at its default, accepts another value and reads it back
// unchanged. One drawing serves a whole list, so earlier changes are still in force when a later
// default is checked. Two attributes that shared storage would fail there, as the second would no
// longer have its default.
TEST(SvgNode, EachAttributeHasItsDefaultAndItsOwnStorage) {
  struct Case {
    const char* element;
    // Values can't contain an equals sign or a comma, since these split the list. Nothing between
    // two equals signs means that the default is empty text. The other value has to be spelled the
    // way Get returns it, so a list of key times has a space after each semicolon.
    const char* attributes;  // name=default=other, ...
  };
  for (auto [element, attributes] : {
           Case{"svg", "width=-1=2,height=-1=3"},
           {"polygon",
            "display=inline=none,visibility=visible=hidden,fill=rgb(0 0 0)=rgb(1 2 3),fill-opacity=1=0.2,"
            "stroke=none=rgb(4 5 "
            "6),stroke-opacity=1=0.4,stroke-width=1=3,onclick==a,onmousedown==b,onmouseup==c,"
            "onmouseover==d,onmousemove==e,onmouseout==f,layout=tile=free,tile-width=-1=4,tile-height=-1=5"},
           {"rect", "x=0=1,y=0=2,width=0=3,height=0=4,rx=0=5,ry=0=6"},
           {"circle", "cx=0=2,cy=0=3,r=1=4"},
           {"ellipse", "cx=0=2,cy=0=3,rx=1=4,ry=1=5"},
           {"line", "x1=0=1,y1=0=2,x2=0=3,y2=0=4"},
           {"linearGradient", "gradientUnits=objectBoundingBox=userSpaceOnUse,x1=0=2,y1=0=3,x2=1=4,y2=0=5"},
           {"radialGradient",
            "gradientTransform=matrix(1 0 0 1 0 0)=matrix(1 2 3 4 5 6),cx=0.5=1,cy=0.5=2,r=0.5=3"},
           {"stop", "offset=0=0.5,stop-color=rgb(0 0 0)=rgb(1 2 3),stop-opacity=1=0.25"},
           {"text",
            "x=0=1,y=0=2,font-family==A B,font-style=normal=oblique,font-weight=normal=700,font-size=10=3,"
            "wrap-width=0=4,line-spacing=1.2=5,text-align=none=justify,text-encoding=utf8=ascii,"
            "text-syntax=svg=html,xml:space=default=preserve,text== a  b"},
           {"frame", "frame-style=vertical=horizontal,frame-order=normal=reverse"},
           {"frame-anchor", "x=0=1,y=0=2"},
           {"mask",
            "x=-0.1=1,y=-0.1=2,width=1.2=3,height=1.2=4,maskUnits=objectBoundingBox=userSpaceOnUse,"
            "maskContentUnits=userSpaceOnUse=objectBoundingBox"},
           {"image", "x=0=1,y=0=2,width=0=3,height=0=4"},
           {"use", "x=0=1,y=0=2,width=0=3,height=0=4,href==#logo"},
           {"filter",
            "filterUnits=objectBoundingBox=userSpaceOnUse,primitiveUnits=objectBoundingBox=userSpaceOnUse,"
            "x=-0.1=1,y=-0.1=2,width=1.2=3,height=1.2=4,filterRes=-1=5 6"},
           {"feBlend",
            "x=-0.1=1,y=-0.1=2,width=1.2=3,height=1.2=4,in=SourceGraphic=FillPaint,mode=normal=screen,"
            "in2=SourceGraphic=SourceAlpha"},
           {"animate",
            "attributeName==in2,begin=0=2,dur=0=3,repeatCount=1=4,fill=freeze=remove,keyTimes==0; 1,"
            "values==5; 6"},
           {"animateColor", "values==rgb(1 2 3); rgb(4 5 6)"},
           {"animateTransform", "type==rotate,additive=replace=sum,values==30; 45 5 5"},
       }) {
    Drawing drawing(std::string("<") + element + " id='e'/>");
    std::istringstream list(attributes);
    // The first two parts end at an equals sign and the third at a comma or the end of the text.
    // For x=0=1 the loop gets x, 0 and 1.
    for (std::string name, initial, other;
         getline(list, name, '=') && getline(list, initial, '=') && getline(list, other, ',');) {
      SCOPED_TRACE(element + (" " + name));
      EXPECT_EQ(drawing.Get("e", name.c_str()), initial);
      EXPECT_TRUE(drawing.Set("e", name.c_str(), other.c_str()));
      EXPECT_EQ(drawing.Get("e", name.c_str()), other);
    }
  }
}

TEST(SvgIdMap, TheFirstNodeKeepsAnIdUntilItDies) {
  Drawing drawing("<rect id='a' x='1'/><rect id='a' x='2'/><rect id='A' x='3'/>");
  // With two nodes called a, the lookup finds the first, whose x is 1. The node called A is a
  // separate entry, as case matters.
  EXPECT_EQ(drawing.Get("a", "x"), "1");
  // A node that already has an id can't be given another.
  EXPECT_FALSE(drawing.Find("a")->SetIdText("b"));
  // Child 1 is the second a, which never held the id. Removing it must not take away the entry of
  // the first.
  drawing.root->RemoveChild(drawing.root->GetChild(1));
  EXPECT_TRUE(drawing.Find("a"));
  drawing.root->RemoveChild(drawing.Find("a"));
  // Both nodes called a are gone by now, so no other node could answer to the id.
  EXPECT_FALSE(drawing.Find("a"));
  EXPECT_EQ(drawing.Get("A", "x"), "3");
}

TEST(SvgNode, EveryChangeRepaintsAllThatItTouched) {
  // The scene links nodes in ways that carry a change beyond the node itself: a fill that refers
  // to a gradient, a mask with a shape inside, a group that hands down its paint and a frame with
  // two children.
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
  // Several changes show somewhere other than in the node they are made on. The stop and the
  // gradient fade alter the rect called painted, and the circle called hole alters the rect that
  // uses the mask. A repaint limited to the changed node would miss those places.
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
    // A new drawing for each case keeps one change from hiding the faults of the next.
    Drawing drawing(content);
    // This has to be a copy, since the drawing goes on to repaint.
    const TestSurface before = drawing.Surface();
    ASSERT_TRUE(drawing.Set(id, name, value));
    drawing.HitTest(25, 25);  // Draws too, and must not use the change up.
    drawing.Show(1);
    const TestSurface repainted = drawing.Surface();
    // The change must be visible at all; otherwise a repaint that did nothing would also pass the
    // comparison below.
    EXPECT_THAT(repainted, testing::Not(HasPixelsOf(before, 2)));
    drawing.ShowAfresh();
    // Old pixels left outside the repainted area, or new ones cut off at its edge, make the two
    // surfaces differ.
    EXPECT_THAT(repainted, HasPixelsOf(drawing.Surface()));
  }
}

TEST(SvgNode, ASquashedStrokeLeavesNoTrail) {
  // The vertical scale of .1 makes the stroke 2 pixels thick instead of 20, from 19 to 21 down.
  // The group then moves it to 69 to 71, so both the place it left and the one it reached need a
  // repaint.
  Drawing drawing(
      R"svg(<g id='g'><line x2='50' stroke='red' stroke-width='20' transform='translate(20 20) scale(1 .1)'/></g>)svg");
  drawing.Set("g", "transform", "translate(0 50)");
  drawing.Show(1);
  const TestSurface repainted = drawing.Surface();
  drawing.ShowAfresh();
  EXPECT_THAT(repainted, HasPixelsOf(drawing.Surface()));
}

TEST(SvgNode, AStillDrawingAsksForNoRepaint) {
  // A gradient, an opacity and a mask are combined because drawing any of them could wrongly mark
  // the scene as changed.
  Drawing drawing(R"svg(<g fill='url(#a)' fill-opacity='.3' mask='url(#m)'><rect width='9' height='9'/></g>
                     <linearGradient id='a'><stop/></linearGradient><mask id='m'><circle r='5'/></mask>)svg");
  // The clock moves on but no attribute changes and nothing is animated, so there must be no area
  // to repaint.
  drawing.doc->AdvanceClock(1);
  IntRect changed;
  EXPECT_FALSE(drawing.doc->TakeInvalidRect(changed));
}

}  // namespace
}  // namespace reelpane
