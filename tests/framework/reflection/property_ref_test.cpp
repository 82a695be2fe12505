/*
 * Checks what a reference to a property or method does once it has been found. Values pass through
 * a conversion to the member's type before a setter or method sees them, and a failed conversion
 * leaves the object as it was. Relations are handled item by item through At and InsertAt, or
 * whole as an ArrayValue. Method results come back in a Variant, which is empty when the call was
 * not made.
 */
#include <gmock/gmock.h>

#include "framework/reflection/class_registry.h"
#include "framework/reflection/lamp.h"
#include "framework/values/test_types.h"

namespace reelpane::lamps {
namespace {

using testing::ElementsAre;
using MemberReferences = LampTest;

TEST_F(MemberReferences, ValuesAreConvertedBothWays) {
  // The text becomes a number and loses its fraction, so 75.9 is stored as 75.
  EXPECT_TRUE(Find("Watts").SetValue(String("75.9")));
  EXPECT_TRUE(Find("Level").SetValue(1));
  EXPECT_TRUE(Find("Label").SetValue(Point2{1, 2}));
  EXPECT_EQ(lamp->watts, 75);
  EXPECT_EQ(lamp->dimmer.level, 1);
  EXPECT_EQ(lamp->label, "1.000000 2.000000");

  IntRect spread;
  // A single number fills all four edges of the rectangle.
  EXPECT_TRUE(Find("Serial").GetValue(&spread));
  EXPECT_EQ(spread, (IntRect{42, 42, 42, 42}));
}

TEST_F(MemberReferences, ARefusedWriteChangesNothing) {
  EXPECT_FALSE(Find("Watts").SetValue(String("bright")));
  // This converts well and is turned down by Lamp::SetWatts, whereas "bright" above fails in the
  // conversion.
  EXPECT_FALSE(Find("Watts").SetValue(-1));
  EXPECT_FALSE(Find("Watts").SetValue(Matrix34()));
  EXPECT_FALSE(Find("Serial").SetValue(1));
  EXPECT_FALSE(Find("Nothing").SetValue(1));
  EXPECT_FALSE(Find("Watts").SetCount(1) || Find("Watts").InsertAt(1, 0) || Find("Watts").At(0).SetValue(1));
  EXPECT_EQ(lamp->watts, 60);
}

TEST_F(MemberReferences, AValueTooLargeForATemporaryOnlyMovesUnconverted) {
  // The type is one byte larger than a Variant can hold. A value of the same type is passed
  // straight through, but converting it or reading a field needs a temporary.
  ASSERT_TRUE(info->GetMemberQuery()->AddValue("Huge", &oversizedType));
  const char bytes[Variant::kCapacity + 1] = {};
  EXPECT_TRUE(Find("Huge").SetValue({bytes, &oversizedType}));
  EXPECT_FALSE(Find("Huge").SetValue(1));
  EXPECT_EQ(TextOf(Find("Huge")), "fails");
  EXPECT_EQ(TextOf(BindPathRef(info, "Huge.x")), "fails");
}

TEST_F(MemberReferences, OnlyPropertiesKeepFlags) {
  const PropertyRef own{CreateDynamicValue("Own", TypeOf<bool>())};
  EXPECT_TRUE(Query<FlagsFace>(own.member.Get())->SetFlags(7));
  EXPECT_EQ(own.member->GetFlags(), 7u);
  // The method answers for FlagsFace as well, but its SetFlags refuses.
  EXPECT_FALSE(Query<FlagsFace>(FindMethodRef(info, "Mark").member.Get())->SetFlags(7));
}

TEST_F(MemberReferences, ARelationGrowsByOneAtItsEndAndNoFurther) {
  const PropertyRef spots = Find("Spots");
  // The relation is empty, so item 0 lies just past its end and writing to it appends.
  EXPECT_TRUE(spots.At(0).SetValue(String("1 2")));
  EXPECT_TRUE(spots.InsertAt(3, 0));
  EXPECT_TRUE(spots.At(0).SetValue(Point2{5, 6}));
  // With two items, index 2 would still append, but 3 would leave a gap.
  EXPECT_FALSE(spots.At(3).SetValue(1) || spots.InsertAt(1, 3));
  EXPECT_THAT(lamp->spots.items, ElementsAre(Point2{5, 6}, Point2{1, 2}));

  float x = 0;
  // Reading does not extend the relation, so the position just past the end fails.
  EXPECT_FALSE(spots.At(2).GetValue(&x));
  EXPECT_TRUE(spots.At(1).GetValue(&x));
  EXPECT_EQ(x, 1);
}

TEST_F(MemberReferences, AWholeRelationTravelsAsABorrowedArray) {
  const PropertyRef spots = Find("Spots");
  PointerType pointer(spots.Type());
  ArrayValue array;
  // List::Data() returns null while there are no items, and the read fails.
  EXPECT_FALSE(spots.GetValue({&array, &pointer}));

  Point2 points[] = {{1, 2}, {3, 4}};
  array = {points, TypeOf<String>(), 2};
  // The data really are points, but the array claims to hold String, and the claim is what counts.
  EXPECT_FALSE(spots.SetValue({&array, spots.Type()}));
  array.elementType = TypeOf<Point2>();
  EXPECT_TRUE(spots.SetValue({&array, spots.Type()}));
  EXPECT_TRUE(spots.GetValue({&array, &pointer}));
  // The array points into the vector itself, so it must not be freed or used after the relation
  // changes.
  EXPECT_EQ(array.data, lamp->spots.items.data());
  EXPECT_EQ(array.count, 2u);
}

TEST_F(MemberReferences, ACallConvertsItsArgumentsOrIsNotMade) {
  const MethodRef mark = FindMethodRef(info, "Mark");
  const int32_t number = 7;
  const char* text = "at";
  const String point("1 2");
  using Arguments = std::vector<TypedRef>;

  EXPECT_TRUE(mark.Invoke(Arguments{number, text}).IsEmpty());
  // The number of arguments is right here, but "at" cannot be converted to a point.
  EXPECT_TRUE(mark.Invoke(Arguments{number, text, text}).IsEmpty());
  EXPECT_TRUE(mark.Invoke(Arguments{number, text, point, point, point}).IsEmpty());
  EXPECT_TRUE(lamp->label.IsEmpty());

  bool result = false;
  // The number 7 becomes the prefix "7" and "1 2" becomes a point whose y is 2, hence "7 at 2".
  EXPECT_TRUE(mark.Invoke(Arguments{number, text, point}).MoveTo(&result) && result);
  EXPECT_EQ(lamp->label, "7 at 2");

  const String empty;
  mark.Invoke(Arguments{empty, text, point});
  EXPECT_EQ(lamp->label, " at 2") << "an empty text is no null pointer";
}

TEST_F(MemberReferences, ACallReachesOverridesAndItsResultIsOwned) {
  String description;
  EXPECT_TRUE(FindMethodRef(info, "Describe").Call().MoveTo(&description));
  EXPECT_EQ(description, "lamp");

  Variant self = FindMethodRef(info, "Self").Call();
  // The result holds a counted reference to the lamp until it is destroyed.
  EXPECT_EQ(ReferencesTo(info), 2u);
  self.Destroy();
  EXPECT_EQ(ReferencesTo(info), 1u);
}

TEST_F(MemberReferences, AVariadicMethodGetsTypedReferences) {
  struct Variadic final : EmbeddedObject<MethodSignature> {
    uint32_t ParamCount() override { return kVariadic; }
    TypeDescriptor* ParamType(uint32_t) override { return nullptr; }
    TypeDescriptor* ResultType() override { return TypeOf<int32_t>(); }
    void Invoke(void* object, const BoundMethod* method, void** block) override { (*method)(object, block); }
  };
  static Variadic signature;
  auto sum = [](void*, void** block) {
    int32_t total = 0;
    // The block holds a pointer for each argument, then one for the result, then null. Looking one
    // slot ahead stops the loop on the result: four threes are added, and *block is then where the
    // 12 goes.
    for (; block[1]; ++block) total += LoadValue<int32_t>(static_cast<TypedRef*>(*block)->value);
    StoreValue(total, const_cast<void*>(static_cast<TypedRef*>(*block)->value));
  };
  info->GetDynamicMethods().Add(CreateMethodMember("Sum", sum, &signature).Get());

  const int32_t three = 3;
  int32_t total = 0;
  EXPECT_TRUE(FindMethodRef(info, "Sum").Invoke(std::vector<TypedRef>(4, three)).MoveTo(&total));
  EXPECT_EQ(total, 12);
  // Four arguments are accepted above, and a fifth is refused even though the signature is
  // variadic.
  EXPECT_TRUE(FindMethodRef(info, "Sum").Invoke(std::vector<TypedRef>(5, three)).IsEmpty());
}

}  // namespace
}  // namespace reelpane::lamps
