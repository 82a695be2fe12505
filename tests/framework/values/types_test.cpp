/*
 * Checks how type descriptors are looked up, compared and copied, and how long a Variant keeps
 * what it was given. Descriptors from TypeOf are set against locally built ones with the same
 * contents, so a comparison by address would fail. The ownership tests look at data pointers or
 * count references after each step.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/values/test_types.h"

namespace reelpane {
namespace {

TEST(Types, HostCodesLeadToTheBuiltInTypes) {
  EXPECT_EQ(TypeFromCode("real"_cc), TypeOf<float>());
  EXPECT_EQ(TypeFromCode("path"_cc)->Size(), sizeof(String));
  EXPECT_EQ(*InterfaceIdOf(TypeFromCode("unkn"_cc)), IUnknown::kId);
  // BuiltinType does know boo_ and char, as the converter tests show, but this lookup must still
  // refuse them.
  for (FourCC code : {"boo_"_cc, "char"_cc, "ptr_"_cc, "Ary_"_cc, "what"_cc})
    EXPECT_FALSE(TypeFromCode(code));
}

TEST(Types, AreComparedByWhatTheyDescribe) {
  ValueType otherRect("rect"_cc, sizeof(FloatRect));
  PointerType otherRectPointer(&otherRect), voidPointer(&foreignVoidType);
  InterfaceType otherObject(ObjectInterface::kId);
  ArrayType reals(TypeOf<float>()), rects(TypeOf<FloatRect>()), otherRects(&otherRect);
  // In each case forward assigns a to b and backward b to a. Adding const, or widening to void or
  // IUnknown, works one way; an equal code and size, interface id or element type works both ways.
  const struct {
    TypeDescriptor *a, *b;
    bool forward, backward;
  } cases[] = {
      {TypeOf<FloatRect*>(), &otherRectPointer, true, true},
      {TypeOf<String*>(), TypeOf<const String*>(), true, false},
      {TypeOf<float*>(), &voidPointer, true, false},
      {TypeOf<RefPtr<ObjectInterface>>(), &otherObject, true, true},
      {&otherObject, TypeOf<IUnknown*>(), true, false},
      {&rects, &otherRects, true, true},
      {&rects, &reals, false, false},
      {TypeOf<String>(), BuiltinType("path"_cc), false, false},
      {TypeOf<float>(), nullptr, false, false},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(IsTypeAssignable(test.a, test.b), test.forward) << &test - cases;
    EXPECT_EQ(IsTypeAssignable(test.b, test.a), test.backward) << &test - cases;
  }
}

TEST(Types, AnOutputMustBeWritableAndMustNotPointIntoTheSource) {
  auto classify = [](TypeDescriptor* output) { return ClassifyConversion(TypeOf<String>(), &output); };
  EXPECT_EQ(classify(TypeOf<String*>()), Conversion::kDirect);
  EXPECT_EQ(classify(TypeOf<float*>()), Conversion::kConverted);
  ArrayType texts(TypeOf<String>());
  EXPECT_EQ(classify(&texts), Conversion::kImpossible);
  for (auto* output :
       {TypeOf<String>(), TypeOf<const String*>(), TypeOf<String**>(), TypeOf<const char**>()}) {
    EXPECT_EQ(classify(output), Conversion::kImpossible);
  }
}

TEST(Types, CopyingAnArraySharesBorrowedDataAndMovesOwnedData) {
  ArrayType type(TypeOf<float>());
  float elements[2] = {};
  ArrayValue borrowed{elements, TypeOf<float>(), 2};
  ArrayValue owned{std::malloc(sizeof elements), TypeOf<float>(), 2, true};
  ArrayValue copy;

  type.Copy(&owned, &copy);
  EXPECT_FALSE(owned.data);
  EXPECT_TRUE(copy.data);

  // The elements are a local array, so the copy must give up the ownership it took from the
  // previous source.
  type.Copy(&borrowed, &copy);
  EXPECT_EQ(borrowed.data, elements);
  EXPECT_EQ(copy.data, elements);
  EXPECT_FALSE(copy.ownsData);
}

TEST(Variant, OwnsItsValueUntilItIsHandedOver) {
  RefPtr<ObjectInterface> object = MakeComObject<PlainObject>();
  Variant first;
  ASSERT_TRUE(first.Assign(&object, TypeOf<RefPtr<ObjectInterface>>()));
  // The source lies inside the variant itself, so its old value must survive until the new one has
  // been taken.
  ASSERT_TRUE(first.Assign(first.Value(), first.Type()));
  Variant second = std::move(first);
  EXPECT_EQ(ReferencesTo(object.Get()), 2u);

  RefPtr<ObjectInterface> out = object;
  // The count is 3 before this call. MoveTo releases what out held and hands over the variant's
  // own reference, leaving object and out.
  EXPECT_TRUE(second.MoveTo(&out));
  EXPECT_EQ(ReferencesTo(object.Get()), 2u);
  EXPECT_FALSE(second.MoveTo(&out));
}

TEST(Variant, KeepsItsValueWhenItHandsOverAConversionAndRefusesLargeOnes) {
  const float number = 2.5f;
  Variant variant;
  variant.Assign(&number, TypeOf<float>());
  int32_t whole = 0;
  // Turning 2.5 into 2 makes a new value, so nothing is handed over and the variant stays filled.
  EXPECT_TRUE(variant.MoveTo(&whole));
  EXPECT_EQ(whole, 2);
  EXPECT_FALSE(variant.IsEmpty());

  const char large[Variant::kCapacity + 1] = {};
  EXPECT_FALSE(variant.Assign(large, &oversizedType));
  EXPECT_TRUE(variant.IsEmpty());
}

}  // namespace
}  // namespace reelpane
