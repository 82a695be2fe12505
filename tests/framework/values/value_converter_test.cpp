/*
 * Checks conversions between values, texts, interfaces, pointers and variants. Two helpers carry
 * the tests: Convert writes straight into a typed destination, while Through goes by way of a
 * ConvertedValue and reads the result back as text. An expected string from Through therefore
 * reflects two conversions, and a failure in either gives "fails". The last test swaps in a
 * converter of its own to see which side's converter is chosen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/values/converted_value.h"
#include "framework/values/test_types.h"

namespace reelpane {
namespace {

template <typename T>
bool Convert(TypedRef source, T& destination) {
  return ConvertByConverters(source.value, source.type, &destination, TypeOf<T>());
}

/// The text form of `source` after it has been converted to the type `code`, or "fails".
std::string Through(TypedRef source, FourCC code) {
  ConvertedValue converted;
  // The result may point into the temporary, which therefore has to live until the text has been
  // made.
  const void* value = converted.Convert(source, BuiltinType(code));
  String text;
  return value && Convert({value, BuiltinType(code)}, text) ? text.Text() : "fails";
}

// A bool is true for a number other than zero, so 0.5 gives 1 while the word true is no number.
// 200 does not fit a signed byte and wraps to 200 - 256 = -56. A sign can start the next number
// without a space, so "1-2" is a point, but a comma is no separator. Three numbers for a
// quaternion are angles in degrees: 90 about z gives sin 45 = cos 45 = 0.707107. Four are taken as
// they stand.
TEST(ValueConverter, ReadsAndWritesTextForms) {
  const struct {
    const char* text;
    FourCC code;
    const char* expected;
  } cases[] = {
      {"0.5", "bool"_cc, "1"},
      {"0", "boo_"_cc, "0"},
      {"true", "bool"_cc, "fails"},
      {"200", "char"_cc, "-56"},
      {"-3.9", "it32"_cc, "-3"},
      {"-1", "ui32"_cc, "-1"},
      {"0.1", "real"_cc, "0.100000"},
      {"1x", "real"_cc, "fails"},
      {"1", "dble"_cc, "fails"},
      {" 1.5\t-2\r\n", "2dpt"_cc, "1.500000 -2.000000"},
      {"1-2", "2dpt"_cc, "1.000000 -2.000000"},
      {"1,2", "2dpt"_cc, "fails"},
      {"1 2 3", "2dpt"_cc, "fails"},
      {"", "2dpt"_cc, "fails"},
      {"1 2 3", "3dpt"_cc, "1.000000 2.000000 3.000000"},
      {"0 0 90", "quat"_cc, "0.000000 0.000000 0.707107 0.707107"},
      {"1 2 3 4", "quat"_cc, "1.000000 2.000000 3.000000 4.000000"},
      {"1 2 3 4e1", "rect"_cc, "1.000000 2.000000 3.000000 40.000000"},
      {"1.9 2.9 -3.9 4.9", "4int"_cc, "1 2 -3 4"},
      {"1 2 3 4 5 6 7 8 9 10 11 12", "mx34"_cc,
       "1.000000 2.000000 3.000000 4.000000 5.000000 6.000000 7.000000 8.000000 9.000000 10.000000 11.000000 "
       "12.000000"},
      {"a/b c", "path"_cc, "a/b c"},
      {"1", "pixb"_cc, "fails"},
  };
  for (const auto& test : cases) {
    // Each text is tried as a plain C string and as a String, which must read alike.
    EXPECT_EQ(Through(test.text, test.code), test.expected) << test.text;
    EXPECT_EQ(Through(String(test.text), test.code), test.expected) << test.text;
  }
}

TEST(ValueConverter, SpreadsCutsAndTruncatesNumbers) {
  // Held in a byte because a C++ bool cannot hold 2. A number keeps the 2, and boo_ reduces it to
  // 1.
  const uint8_t two = 2;
  EXPECT_EQ(Through({&two, TypeOf<bool>()}, "it32"_cc), "2");
  EXPECT_EQ(Through({&two, TypeOf<bool>()}, "boo_"_cc), "1");
  EXPECT_EQ(Through(0xFFFFFFFFu, "dble"_cc), "4294967295.000000");
  // 4294967298.5 is 2^32 + 2.5; the fraction is cut and the low 32 bits leave 2.
  EXPECT_EQ(Through(4294967298.5, "it32"_cc), "2");
  // A single number is repeated in each component, whereas a point with too few components is
  // padded with zeros, as 1 3 0 0 below shows.
  EXPECT_EQ(Through(2.7f, "4int"_cc), "2 2 2 2");
  EXPECT_EQ(Through(NAN, "bool"_cc), "0");
  // The first component is 0, so the 3 in the second must count too.
  EXPECT_EQ(Through(Point2{0, 3}, "bool"_cc), "1");
  EXPECT_EQ(Through(Point2{1.5, 3}, "4int"_cc), "1 3 0 0");
  EXPECT_EQ(Through(IntRect{7, 8, 9, 10}, "3dpt"_cc), "7.000000 8.000000 9.000000");
  EXPECT_EQ(Through(Quaternion{1, 2, 3, 4}, "4int"_cc), "1 2 3 4");
  EXPECT_EQ(Through(IntRect{1, 2, 3, 4}, "quat"_cc), "1.000000 2.000000 3.000000 4.000000");

  EXPECT_EQ(Through(1.f, "quat"_cc), "fails");
  EXPECT_EQ(Through(Quaternion{}, "real"_cc), "fails");
  EXPECT_EQ(Through(1.f, "mx34"_cc), "fails");
  EXPECT_EQ(Through(1.f, "path"_cc), "fails");
}

TEST(ValueConverter, EulerAnglesSurviveAQuaternion) {
  Quaternion rotation;
  String text;
  Point3 angles;
  // The text holds the four quaternion components, so reading it as a Point3 has to turn them back
  // into angles. The tolerance covers the rounding to six decimals on the way.
  ASSERT_TRUE(Convert(Point3{10, -20, 30}, rotation) && Convert(rotation, text) && Convert(text, angles));
  EXPECT_NEAR(angles.x, 10, 0.01);
  EXPECT_NEAR(angles.y, -20, 0.01);
  EXPECT_NEAR(angles.z, 30, 0.01);
}

TEST(ValueConverter, AFailureLeavesTheDestinationAlone) {
  Point2 point{8, 9};
  // The 1 is read before the x is reached, so the numbers must not be stored until the whole text
  // has been accepted.
  EXPECT_FALSE(Convert(String("1 x"), point));
  EXPECT_EQ(point, (Point2{8, 9}));

  String readOnly;
  readOnly.AttachReadOnly("kept");
  EXPECT_FALSE(Convert(1.f, readOnly));
  EXPECT_EQ(readOnly, "kept");
}

TEST(ValueConverter, QueriesInterfacesAndTakesZeroForNull) {
  RefPtr<ObjectInterface> object = MakeComObject<PlainObject>();
  const RefPtr<IUnknown> unknown = Query<IUnknown>(object.Get());
  RefPtr<ObjectInterface> out;
  RefPtr<TypeDescriptor> otherInterface;

  EXPECT_TRUE(Convert(unknown, out));
  EXPECT_EQ(out, object);
  EXPECT_FALSE(Convert(unknown, otherInterface));
  // Zero is the one number here that stands for a null interface; 1 is refused and leaves out
  // unchanged.
  EXPECT_FALSE(Convert(1, out));
  EXPECT_TRUE(Convert(0, out));
  EXPECT_FALSE(out);
  // The object is held by object and unknown. The reference that out took must be gone once zero
  // has replaced it.
  EXPECT_EQ(ReferencesTo(object.Get()), 2u);
}

TEST(ValueConverter, APointerToAConvertedValueLeadsIntoTheTemporary) {
  ConvertedValue temporary;
  const char* text = "1 2 3 4";
  EXPECT_EQ(*LoadValue<const String*>(temporary.Convert(text, TypeOf<const String*>())), text);
  EXPECT_EQ(*LoadValue<const String*>(temporary.Convert(7, TypeOf<const String*>())), "7");
  EXPECT_EQ(LoadValue<const FloatRect*>(temporary.Convert(text, TypeOf<const FloatRect*>()))->bottom, 4);
  // A pointer to a writable String is refused, since writes through it would end in the temporary
  // and not in the source.
  EXPECT_FALSE(temporary.Convert(7, TypeOf<String*>()));

  // A bare pointer has no room behind it.
  const String* bare = nullptr;
  EXPECT_FALSE(Convert(7, bare));
  const String own("own");
  // A source that already is a String needs no room: its own address is handed out, so it has to
  // outlive the pointer.
  EXPECT_TRUE(Convert(own, bare));
  EXPECT_EQ(bare, &own);
  EXPECT_TRUE(Convert(0, bare));
  EXPECT_FALSE(bare);
}

TEST(ValueConverter, FillsAndUnwrapsVariantsAndReferences) {
  const float number = 4.5f;
  Variant variant;
  TypedRef reference;
  // The variant is still empty here and has nothing to convert.
  EXPECT_EQ(Through({&variant, &foreignVariantType}, "it32"_cc), "fails");
  ASSERT_TRUE(ConvertByConverters(&number, TypeOf<float>(), &variant, &foreignVariantType));
  ASSERT_TRUE(ConvertByConverters(&number, TypeOf<float>(), &reference, &foreignReferenceType));
  // The reference holds the address of number and no copy, so number must outlive it.
  EXPECT_EQ(reference.value, &number);
  EXPECT_EQ(Through({&variant, &foreignVariantType}, "it32"_cc), "4");
  EXPECT_EQ(Through({&reference, &foreignReferenceType}, "it32"_cc), "4");
}

/// A 'real' of another module, whose converter makes 99 of everything.
struct ForeignReal : ValueType {
  struct Converter : EmbeddedObject<TypeConverter> {
    uint32_t* GetId(Guid* outId, uint32_t* outVersion) override {
      *outId = id;
      *outVersion = version;
      return outVersion;
    }
    bool Convert(const void*, TypeDescriptor*, void* destination, TypeDescriptor*) override {
      StoreValue(99.f, destination);
      return true;
    }
    Guid id;
    uint32_t version = 0;
  } converter;

  ForeignReal() : ValueType("real"_cc, sizeof(float)) {}
  TypeConverter* GetConverter() override { return &converter; }
};

TEST(ValueConverter, GivesWayToANewerVersionAndToTheDestinationsConverter) {
  ForeignReal foreign;
  auto convert = [&] {
    const int32_t one = 1;
    // Neither converter produces 0 from 1, so a result of 0 would mean that nothing was written.
    float out = 0;
    ConvertByConverters(&one, TypeOf<int32_t>(), &out, &foreign);
    return out;
  };
  EXPECT_EQ(convert(), 99);
  // With the built-in converter's id and version copied, the two count as the same converter and
  // the source's side does the work. The default id before it made the destination's win, and so
  // does the higher version after it.
  TypeOf<float>()->GetConverter()->GetId(&foreign.converter.id, &foreign.converter.version);
  EXPECT_EQ(convert(), 1);
  ++foreign.converter.version;
  EXPECT_EQ(convert(), 99);
}

}  // namespace
}  // namespace reelpane
