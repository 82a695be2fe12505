/*
 * Tests two ways of reaching property values without their C++ types. The PropertyBytes tests move
 * a lamp's reflected members through a raw buffer and a size, and check who owns what the bytes
 * refer to. The ElementProperties tests bind values that an element offers through its
 * PropertyType, GetProperty and SetProperty overrides, keyed by four-character codes, and read or
 * write them through the same PropertyRef as reflected members.
 */
#include "framework/reflection/element_property.h"

#include "framework/elements/element_object.h"
#include "framework/elements/time_base.h"
#include "framework/reflection/lamp.h"
#include "framework/values/test_types.h"

namespace reelpane::lamps {
namespace {

using PropertyBytes = LampTest;

TEST_F(PropertyBytes, TextNeedsRoomForItsEndAndIsReadNoFurtherThanItsSize) {
  const PropertyRef label = Find("Label");
  const char unterminated[] = {'a', 'b', 'c'};
  // The array has no closing zero, so the size alone ends the text. The stored "abc" then reports
  // 4 bytes, because its own closing zero is counted.
  ASSERT_TRUE(SetPropertyBytes(label, unterminated, sizeof unterminated));
  EXPECT_EQ(PropertyByteSize(label), 4u);

  char buffer[] = "....";
  EXPECT_FALSE(GetPropertyBytes(label, buffer, 3));
  EXPECT_STREQ(buffer, "....");
  EXPECT_TRUE(GetPropertyBytes(label, buffer, 4));
  EXPECT_STREQ(buffer, "abc");

  // For text, a null buffer means the empty text whatever the size says, so one byte is then
  // enough to read it back.
  EXPECT_TRUE(SetPropertyBytes(label, nullptr, 9));
  EXPECT_TRUE(GetPropertyBytes(label, buffer, 1));
  EXPECT_STREQ(buffer, "");
}

TEST_F(PropertyBytes, OtherValuesNeedABufferOfTheirSizeAtAnyAddress) {
  alignas(8) char buffer[9] = {};
  // The buffer is aligned to 8, so buffer + 1 is certainly misaligned for an int32_t. Values must
  // be copied bytewise, not read through a cast pointer.
  StoreValue(75, buffer + 1);
  EXPECT_FALSE(SetPropertyBytes(Find("Watts"), nullptr, 4) || SetPropertyBytes(Find("Watts"), buffer, 8));
  EXPECT_TRUE(SetPropertyBytes(Find("Watts"), buffer + 1, 4));
  EXPECT_EQ(lamp->watts, 75);

  EXPECT_FALSE(GetPropertyBytes(Find("Serial"), buffer, 3));
  EXPECT_TRUE(GetPropertyBytes(Find("Serial"), buffer + 1, 4));
  EXPECT_EQ(LoadValue<int32_t>(buffer + 1), 42);

  // On a little-endian machine this byte is the 42 left by the serial, yet the bool reads back as
  // 1.
  EXPECT_TRUE(SetPropertyBytes(Find("Lit"), buffer + 1, 1));
  EXPECT_EQ(TextOf(Find("Lit")), "1");
}

TEST_F(PropertyBytes, WhatABufferHeldIsNeverReleased) {
  const RefPtr<ObjectInterface> object = MakeComObject<PlainObject>();
  IUnknown* pointer = Query<IUnknown>(object.Get()).Get();
  ASSERT_TRUE(SetPropertyBytes(Find("Next"), &pointer, sizeof pointer));
  EXPECT_EQ(lamp->next, object);

  // The pattern is no valid pointer, so a read that released the old contents would crash here.
  std::memset(&pointer, 0x55, sizeof pointer);
  ASSERT_TRUE(GetPropertyBytes(Find("Next"), &pointer, sizeof pointer));
  EXPECT_EQ(pointer, object.Get());
  // Three references exist by now: object, lamp->next and the one the read handed out. Releasing
  // the last leaves 2.
  EXPECT_EQ(pointer->Release(), 2u);

  lamp->spots.items.resize(3);
  ArrayValue array{&pointer, nullptr, 0, true};
  ASSERT_TRUE(GetPropertyBytes(Find("Spots"), &array, sizeof array));
  EXPECT_EQ(array.count, 3u);
}

/// An element with a point and a value of an unknown type, neither of them reflected.
struct Marker : KVQ_TimeBase {
  FourCC PropertyType(FourCC id) override {
    return id == "spot"_cc ? "2dpt"_cc : id == "blob"_cc ? "what"_cc : KVQ_TimeBase::PropertyType(id);
  }
  bool HasProperty(FourCC id, uint32_t) override { return PropertyType(id) != 0; }
  bool GetProperty(FourCC id, void* buffer, uint32_t size) override {
    if (id != "spot"_cc) return KVQ_TimeBase::GetProperty(id, buffer, size);
    // The size must match exactly. The comma expression copies the point and then yields true.
    return size == sizeof spot && (StoreValue(spot, buffer), true);
  }
  bool SetProperty(FourCC id, const void* buffer, uint32_t size) override {
    if (id != "spot"_cc) return KVQ_TimeBase::SetProperty(id, buffer, size);
    return size == sizeof spot && (spot = LoadValue<Point2>(buffer), true);
  }

  Point2 spot{1, 2};
};

TEST(ElementProperties, APathReachesThemByTheirFourCharacters) {
  const auto marker = MakeElement<Marker>();
  const PropertyRef name = BindPropertyPath(marker, "name");
  EXPECT_TRUE(name.SetValue(12));
  EXPECT_EQ(*marker->NameString(), "12");
  EXPECT_EQ(TextOf(name), "12");
  EXPECT_TRUE(name.SetValue(String()));
  EXPECT_EQ(TextOf(name), "");
  EXPECT_EQ(name.member->GetFlags(), 1u);

  // The point is read whole, y is replaced, and the point is written back, so x keeps its 1.
  EXPECT_TRUE(BindPropertyPath(marker, "spot.y").SetValue(String("5")));
  EXPECT_EQ(marker->spot, (Point2{1, 5}));

  const PropertyRef blob = BindPropertyPath(marker, "blob");
  EXPECT_EQ(blob.Type()->TypeCode(), "what"_cc);
  EXPECT_FALSE(blob.SetValue(1));
  // "names" is five characters long and so is no code, while "none" is one but has type 0.
  EXPECT_FALSE(BindPropertyPath(marker, "names") || BindPropertyPath(marker, "none"));
}

TEST(ElementProperties, AReflectedMemberWithTheIdComesFirst) {
  const auto marker = MakeElement<Marker>();
  EXPECT_STREQ(ReflectBindProperty(marker, "spot"_cc).member->GetName(), "spot");
  ReflectAddMember(marker, CreateDynamicValue("Own", TypeOf<float>(), 0, "spot"_cc).Get());
  EXPECT_STREQ(ReflectBindProperty(marker, "spot"_cc).member->GetName(), "Own");
  EXPECT_FALSE(ReflectBindProperty(marker, "none"_cc));
}

TEST(ElementProperties, ReadingAnInterfaceReleasesWhatTheDestinationHeld) {
  struct Holder : KVQ_TimeBase {
    FourCC PropertyType(FourCC) override { return "unkn"_cc; }
    bool GetProperty(FourCC, void* buffer, uint32_t) override {
      StoreValue(Query<IUnknown>(OwnerFace()).Detach(), buffer);
      return true;
    }
  };
  const auto holder = MakeElement<Holder>();
  const PropertyRef property{CreateElementPropertyAccessor("self"_cc, holder.Get(), "self")};
  RefPtr<IUnknown> value;
  ASSERT_TRUE(property.GetValue(&value));
  // The first read left one counted reference in value. The second adds another and must drop the
  // old one, or the count would rise by one.
  const uint32_t references = holder->GetRefCount();
  ASSERT_TRUE(property.GetValue(&value));
  EXPECT_EQ(holder->GetRefCount(), references);
}

}  // namespace
}  // namespace reelpane::lamps
