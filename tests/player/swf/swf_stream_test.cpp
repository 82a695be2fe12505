#include "player/swf/swf_stream.h"

#include <gmock/gmock.h>

#include <numeric>

#include "player/swf/records.h"
#include "support/swf/writer.h"

namespace reelpane {
namespace {

using testing::ElementsAreArray;

SwfStream StreamOf(const swf::Bytes& bytes) {
  SwfStream stream;
  stream.AppendData(bytes);
  return stream;
}

TEST(SwfStream, BitFieldsCrossBytesAndOtherReadsStartANewOne) {
  SwfStream stream = StreamOf({0b10000'011, 0b11'101010, 0xFF, 0xFF, 0xFF, 0b11'000000, 0x34, 0x12});
  EXPECT_EQ(stream.ReadSBits(5), -16);
  EXPECT_EQ(stream.ReadUBits(0), 0u);
  EXPECT_EQ(stream.ReadSBits(5), 15);
  EXPECT_EQ(stream.ReadUBits(32), 0xABFFFFFFu);
  EXPECT_EQ(stream.ReadU16(), 0x1234);
}

TEST(SwfStream, DoublesHaveTheirHighWordFirst) {
  EXPECT_EQ(StreamOf({0x00, 0x00, 0xF0, 0x3F, 0, 0, 0, 0}).ReadDouble(), 1.0);
}

TEST(SwfStream, ReadsStopAtTheLimit) {
  SwfStream stream = StreamOf({'a', 0, 'b', 'c', 'd', 0});
  stream.SetLimit(4);
  EXPECT_EQ(stream.ReadString(), "a");
  EXPECT_EQ(stream.ReadU32(), 0u);
  EXPECT_EQ(stream.ReadString(), "bc");
  EXPECT_EQ(stream.ReadUBits(3), 0u);

  stream.SeekFrom(2, UINT32_MAX);
  EXPECT_EQ(stream.ReadU8(), 0);
  EXPECT_EQ(stream.ReadString(), "");
}

TEST(SwfStream, AttachesOnlyWhileItHasNoDataOfItsOwn) {
  const swf::Bytes outside = {7};
  SwfStream stream;
  EXPECT_TRUE(stream.Attach(outside));
  EXPECT_EQ(stream.ReadU8(), 7);
  EXPECT_FALSE(StreamOf({1}).Attach(outside));
}

TEST(SwfStream, ReadsRectanglesMatricesAndColorTransforms) {
  swf::Writer out;
  out.Rect({-1, 2, 10, 20}).Transform({2, 0.5, -0.25, 3, 4, -5}).Transform(swf::At(1, 0));
  out.ColorTransform({.multiply = {256, 128, 0, 9}, .add = {-1, 2, 3, 9}}, false);
  SwfStream stream = StreamOf(out.Data());

  EXPECT_EQ(stream.ReadRect(), (IntRect{-20, 40, 180, 440}));
  EXPECT_EQ(ReadMatrix(stream), Matrix34::Affine2D(2, 0.5, -0.25, 3, 80, -100));
  EXPECT_EQ(ReadMatrix(stream), Matrix34::Affine2D(1, 0, 0, 1, 20, 0));
  EXPECT_EQ(ReadColorTransform(stream, false), (ColorTransform{{256, -1}, {128, 2}, {0, 3}, {255, 0}}));
}

TEST(InflateStream, InflatesPiecesOfAnySizeAndDropsWhatFollowsTheEnd) {
  swf::Bytes plain(100'000);
  std::iota(plain.begin(), plain.end(), 0);
  swf::Bytes packed = swf::Deflate(plain);
  packed.insert(packed.end(), {1, 2, 3});

  for (size_t size : {size_t{1}, size_t{7}, packed.size()}) {
    InflateStream stream;
    for (size_t at = 0; at < packed.size(); at += size) {
      ASSERT_TRUE(stream.AppendData(std::span(packed).subspan(at, std::min(size, packed.size() - at))));
      ASSERT_TRUE(stream.InflateAvailable());
    }
    EXPECT_TRUE(std::ranges::equal(stream.Bytes(), plain)) << size;
  }
}

TEST(InflateStream, KeepsWhatCameBeforeAnError) {
  const swf::Bytes plain = {1, 2, 3};
  const swf::Bytes packed = swf::Deflate(plain);
  InflateStream stream;
  stream.AppendData(std::span(packed).first(packed.size() - 4));
  ASSERT_TRUE(stream.InflateAvailable());

  stream.AppendData(swf::Bytes{9, 9, 9, 9});  // A wrong checksum.
  EXPECT_FALSE(stream.InflateAvailable());
  EXPECT_THAT(stream.Bytes(), ElementsAreArray(plain));
}

}  // namespace
}  // namespace reelpane
