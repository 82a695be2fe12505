/*
 * Checks the reader of bytes, bit fields, strings and records, and the stream that inflates
 * compressed input. Fixed byte patterns pin down bit order, byte order and behavior at the limit,
 * and a long pseudo-random run compares the bit reader with a plain model that keeps its own
 * position. The inflating tests feed packed data in pieces and look at the plain bytes gathered so
 * far.
 */
#include "player/swf/swf_stream.h"

#include <gmock/gmock.h>

#include <numeric>
#include <optional>
#include <random>

#include "player/swf/records.h"
#include "support/swf/writer.h"

namespace reelpane {
namespace {

using testing::ElementsAreArray;

// Callers often pass a temporary that is gone before the first read, so they depend on the stream
// holding the bytes itself.
SwfStream StreamOf(const swf::Bytes& bytes) {
  SwfStream stream;
  stream.AppendData(bytes);
  return stream;
}

TEST(SwfStream, BitFieldsCrossBytesAndOtherReadsStartANewOne) {
  SwfStream stream = StreamOf({0b10000'011, 0b11'101010, 0xFF, 0xFF, 0xFF, 0b11'000000, 0x34, 0x12});
  EXPECT_EQ(stream.ReadSBits(5), -16);
  EXPECT_EQ(stream.ReadUBits(0), 0u);
  // This field takes the last three bits of the first byte and two of the second: 01111.
  EXPECT_EQ(stream.ReadSBits(5), 15);
  // Six bits are left in the second byte, three whole bytes follow, and two bits come from the
  // sixth: 101010, 24 ones and 11 make 0xABFFFFFF.
  EXPECT_EQ(stream.ReadUBits(32), 0xABFFFFFFu);
  // The six unread bits of the sixth byte are skipped, as whole-byte reads start on a byte
  // boundary.
  EXPECT_EQ(stream.ReadU16(), 0x1234);
}

// Fields of every width from every bit, among byte reads and moved limits, against a cursor over the bits: a
// field that fits takes the bytes that hold it and no more, and one that does not answers 0, takes every byte
// up to the limit and leaves the next read aligned.
TEST(SwfStream, BitFieldsTakeTheirBytesAndNoMoreUpToTheLimit) {
  // The fixed seed makes every run repeat the same steps, so the run and step in a failure message
  // are enough to find it again.
  std::mt19937 random(7);
  swf::Bytes bytes(64);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  // Bits count from the highest of each byte, so index 0 is the top bit of the first byte.
  const auto bitAt = [&](uint64_t index) { return bytes[index / 8] >> (7 - index % 8) & 1; };
  // The limits include zero, the exact data size of 64 and one beyond the data.
  const uint32_t limits[] = {0, 1, 3, 4, 5, 8, 9, 17, 40, 63, 64, SwfStream::kNoLimit};

  for (int run = 0; run < 200; ++run) {
    SwfStream stream = StreamOf(bytes);
    uint32_t limit = limits[run % std::size(limits)];
    stream.SetLimit(limit);
    uint64_t position = 0;  // In bytes, and the bits still to read in the byte before it.
    uint64_t left = 0;
    for (int step = 0; step < 60; ++step) {
      // The end is worked out anew for each step because a step may move the limit, even to a
      // place before the current position.
      const uint64_t end = std::min<uint64_t>(limit, bytes.size());
      const uint32_t choice = random() % 16;
      if (choice == 0) {
        limit = limits[random() % std::size(limits)];
        // Moving the limit leaves the half-read byte as it is, so the model does not clear its
        // leftover bits here.
        stream.SetLimit(limit);
        continue;
      }
      if (choice == 1) {
        // A byte read at the end gives 0 and does not advance, but it still drops the leftover
        // bits.
        const int wanted = position < end ? bytes[position++] : 0;
        left = 0;
        ASSERT_EQ(stream.ReadU8(), wanted) << "run " << run << ", step " << step;
        ASSERT_EQ(stream.Position(), position) << "run " << run << ", step " << step;
        continue;
      }
      if (choice == 2) {
        stream.Align();
        left = 0;
      }
      // A run of fields reads as the stream does, and hands its place back.
      const int fields = choice == 3 ? 1 + static_cast<int>(random() % 6) : 1;
      std::optional<SwfStream::BitRun> sequence;
      if (choice == 3) sequence.emplace(stream);
      for (int field = 0; field < fields; ++field) {
        const int count = static_cast<int>(random() % 33);
        const bool isSigned = random() % 2 == 0;
        // With position 3 and 5 bits left, the next bit is number 19.
        const uint64_t first = position * 8 - left;
        // A field fits if the leftover bits cover it or if the last byte it touches is before the
        // end. Ten bits from bit 19 need byte count (19 + 10 + 7) / 8 = 4, after which 3 bits are
        // left. A field of no bits fits even past the limit.
        const bool fits = left >= static_cast<uint64_t>(count) || (first + count + 7) / 8 <= end;
        if (left >= static_cast<uint64_t>(count)) {
          left -= count;
        } else if (fits) {
          position = (first + count + 7) / 8;
          left = position * 8 - first - count;
        } else {
          // The limit may have moved behind the position, and a failed read must not take the
          // position back to it.
          position = std::max(position, end);
          left = 0;
        }
        int64_t wanted = 0;
        for (int i = 0; fits && i < count; ++i) wanted = wanted << 1 | bitAt(first + i);
        // A set top bit makes the value negative: 10000 in 5 bits is 16, less 32 gives -16.
        if (isSigned && count > 0 && (wanted >> (count - 1) & 1)) wanted -= int64_t{1} << count;
        const int64_t got =
            sequence ? (isSigned ? sequence->ReadSBits(count) : int64_t{sequence->ReadUBits(count)})
                     : (isSigned ? stream.ReadSBits(count) : int64_t{stream.ReadUBits(count)});
        ASSERT_EQ(got, wanted) << "run " << run << ", step " << step << ", " << count << " bits";
      }
      // The run has to end before the stream is asked for its position, since that is when the
      // stream gets its place back.
      sequence.reset();
      ASSERT_EQ(stream.Position(), position) << "run " << run << ", step " << step;
      ASSERT_EQ(stream.Available(), position < end ? end - position : 0)
          << "run " << run << ", step " << step;
    }
  }
}

TEST(SwfStream, DoublesHaveTheirHighWordFirst) {
  // The high word of 1.0 is 0x3FF00000. It comes first, with its own bytes still lowest first.
  EXPECT_EQ(StreamOf({0x00, 0x00, 0xF0, 0x3F, 0, 0, 0, 0}).ReadDouble(), 1.0);
}

TEST(SwfStream, ReadsStopAtTheLimit) {
  SwfStream stream = StreamOf({'a', 0, 'b', 'c', 'd', 0});
  stream.SetLimit(4);
  EXPECT_EQ(stream.ReadString(), "a");
  // Two bytes are left before the limit. The read gives 0 and takes neither, so the next string
  // still finds both.
  EXPECT_EQ(stream.ReadU32(), 0u);
  // No zero comes before the limit, so the limit ends the string.
  EXPECT_EQ(stream.ReadString(), "bc");
  EXPECT_EQ(stream.ReadUBits(3), 0u);

  // In 32 bits, 2 plus this offset would wrap round to 1. The byte there is 0 as well, so it is
  // the empty string below, not "bc", that shows the seek went to the end.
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

  // The rectangle is written as corner and size in pixels and read back as edges in twips: -1 + 10
  // gives 9 pixels, or 180.
  EXPECT_EQ(stream.ReadRect(), (IntRect{-20, 40, 180, 440}));
  // Only the translation is scaled to twips; the other four numbers come back as written.
  EXPECT_EQ(ReadMatrix(stream), Matrix34::Affine2D(2, 0.5, -0.25, 3, 80, -100));
  EXPECT_EQ(ReadMatrix(stream), Matrix34::Affine2D(1, 0, 0, 1, 20, 0));
  // The transform is written without alpha, so the two nines are lost and alpha reads as 255 and
  // 0.
  EXPECT_EQ(ReadColorTransform(stream, false), (ColorTransform{{256, -1}, {128, 2}, {0, 3}, {255, 0}}));
}

TEST(InflateStream, InflatesPiecesOfAnySizeAndDropsWhatFollowsTheEnd) {
  swf::Bytes plain(100'000);
  std::iota(plain.begin(), plain.end(), 0);
  swf::Bytes packed = swf::Deflate(plain);
  // These bytes follow the end of the packed data. Taking them must not count as an error, even
  // when they arrive in pieces of their own.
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
  // The last four bytes of the packed data are its checksum, so all the content is there while the
  // stream still waits for more.
  stream.AppendData(std::span(packed).first(packed.size() - 4));
  ASSERT_TRUE(stream.InflateAvailable());

  stream.AppendData(swf::Bytes{9, 9, 9, 9});  // A wrong checksum.
  EXPECT_FALSE(stream.InflateAvailable());
  // The failure comes after the content was inflated, and what had been inflated stays readable.
  EXPECT_THAT(stream.Bytes(), ElementsAreArray(plain));
}

}  // namespace
}  // namespace reelpane
