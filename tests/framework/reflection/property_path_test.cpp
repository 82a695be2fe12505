/*
 * Checks how a path of names, indexes and value fields is bound to a property of a lamp. The
 * fixture links that lamp to a second one through Next and Others, so a path can cross objects
 * before it ends at a value. Binding resolves the objects along the way at once, whereas a missing
 * last item or field may show up only when the value is read.
 */
#include <cmath>

#include "framework/limits.h"
#include "framework/reflection/lamp.h"

namespace reelpane::lamps {
namespace {

class PropertyPaths : public LampTest {
 protected:
  PropertyPaths() {
    other->watts = 25;
    lamp->next = other;
    // The null entry makes "Others[0]" a valid item that no path can pass through.
    lamp->others.items = {nullptr, other};
    lamp->spots.items = {{1, 2}, {3, 4}};
    lamp->transform = Matrix34::Affine2D(1, 0, 0, 1, 5, 6);
  }

  PropertyRef Bind(const std::string& path) { return BindPropertyPath(lamp, path.c_str()); }

  RefPtr<ComObject<Lamp>> other = MakeComObject<Lamp>();
};

TEST_F(PropertyPaths, LeadThroughObjectsRelationsAndValues) {
  const std::pair<const char*, const char*> cases[] = {
      {"Next.Watts", "25"},
      {"Next.Fixture::Watts", "100"},
      {"Others[1].Level", "0.500000"},
      {"Others.count", "2.000000"},
      {"Spots[ 1]", "3.000000 4.000000"},
      {"Spots[0].y", "2.000000"},
      {"Transform.Translation.y", "6.000000"},
      {"Transform.inverse.Translation.x", "-5.000000"},
      // These bind, but have nothing to read.
      {"Spots[2]", "fails"},
      {"Spots[-1]", "fails"},
      {"Watts.x", "fails"},
      {"Watts.count", "fails"},
  };
  for (const auto& [path, expected] : cases) {
    EXPECT_TRUE(Bind(path)) << path;
    EXPECT_EQ(TextOf(Bind(path)), expected) << path;
  }
}

TEST_F(PropertyPaths, ThatLeadNowhereBindNothing) {
  // "Next.Next" stops at the second lamp, whose next is null. "Others[2].Watts" fails at once
  // because an object is needed to go on, unlike a final "Spots[2]".
  for (const char* path :
       {"", ".", "Next.", "Nothing", "Nothing.Watts", "Next.Next.Watts", "Others[0].Watts", "Others[2].Watts",
        "Others[].Watts", "Others[x].Watts", "Others1].Watts", "Spots[]", "Spots]", "Watts[0]",
        "Transform.nothing", "Transform.inverse.nothing"}) {
    EXPECT_FALSE(Bind(path)) << path;
  }
}

TEST_F(PropertyPaths, WritingAFieldWritesTheWholeValueBack) {
  EXPECT_TRUE(Bind("Spots[1].x").SetValue(String("9")));
  EXPECT_EQ(lamp->spots.items[1], (Point2{9, 4}));
  // The inverse has the translation (-5, -6, 0). Setting its x to 8 and inverting back gives (-8,
  // 6, 0).
  EXPECT_TRUE(Bind("Transform.inverse.Translation.x").SetValue(8));
  EXPECT_EQ(lamp->transform.Translation(), (Point3{-8, 6, 0}));
}

TEST_F(PropertyPaths, ACountMustBeAPossibleLength) {
  const PropertyRef count = Bind("Spots.count");
  // The check has to come before truncation, since -0.5 would otherwise become a valid 0. Accepted
  // fractions are cut off, so 3.9 gives 3.
  for (float bad : {-1.f, -0.5f, NAN, INFINITY, 1e10f, kMaxRelationCount + 1.f})
    EXPECT_FALSE(count.SetValue(bad));
  EXPECT_EQ(lamp->spots.items.size(), 2u);
  EXPECT_TRUE(count.SetValue(3.9f));
  EXPECT_EQ(lamp->spots.items.size(), 3u);
}

TEST_F(PropertyPaths, TheRestIsTriedAsOneNameUpToTheLongestPath) {
  // This is 255 characters long and still binds, while one more is refused. No member is called
  // "a", so the whole text is tried as one name.
  const std::string longest = "a." + std::string(253, 'b');
  for (const std::string& name : {longest, longest + "b"}) {
    info->GetMemberQuery()->AddValueByCode(name.c_str(), "it32"_cc);
  }
  EXPECT_TRUE(Bind(longest));
  EXPECT_FALSE(Bind(longest + "b"));

  GetObjectInfo(other)->GetMemberQuery()->AddValueByCode("a.b", "it32"_cc);
  EXPECT_TRUE(Bind("Next.a.b"));
}

TEST_F(PropertyPaths, AMethodPathLeadsThroughObjectsOnly) {
  StackMemberSink<MethodRef> sink;
  EXPECT_FALSE(PropertyPathService::Instance()->ResolveMethodPath(info, "Transform.x", sink));
  // Others[1] is the second lamp, so its Self returns the same object as lamp->next.
  ASSERT_TRUE(PropertyPathService::Instance()->ResolveMethodPath(info, "Others[1].Self", sink));
  RefPtr<ObjectInterface> self;
  EXPECT_TRUE(sink.Take().Call().MoveTo(&self));
  EXPECT_EQ(self, lamp->next);
}

}  // namespace
}  // namespace reelpane::lamps
