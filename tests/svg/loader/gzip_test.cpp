/*
 * Unpacks members made by the test writer, whole, cut short, damaged or oversized, and expects
 * either the exact bytes or no value.
 */
#include "svg/loader/gzip.h"

#include <gtest/gtest.h>

#include "svg/limits.h"
#include "svg/support/gzip_writer.h"

namespace reelpane {
namespace {

TEST(Gunzip, SkipsEveryOptionalHeaderField) {
  const std::string text(40'000, 'x');
  EXPECT_EQ(Gunzip(Gzip(text)), std::vector<uint8_t>(text.begin(), text.end()));
}

TEST(Gunzip, FailsWhereverTheMemberIsCutOff) {
  const std::vector<uint8_t> packed = Gzip("<svg/>");
  for (size_t size = 0; size < packed.size(); ++size) {
    EXPECT_FALSE(Gunzip(std::span(packed).first(size))) << size;
  }
}

TEST(Gunzip, ChecksMethodFlagsCrcAndLength) {
  const std::vector<uint8_t> packed = Gzip("<svg/>");
  // Bytes 2 and 3 are the method and the flags, and the last eight are CRC and length, both
  // little-endian. Flipping the top bit of the final byte turns the length 6 into 0x80000006.
  for (size_t index : {size_t{2}, size_t{3}, packed.size() - 8, packed.size() - 1}) {
    std::vector<uint8_t> damaged = packed;
    damaged[index] ^= 0x80;
    EXPECT_FALSE(Gunzip(damaged)) << index;
  }
}

TEST(Gunzip, RefusesMoreThanTheLargestDrawing) {
  // The limit applies to the unpacked size and is inclusive.
  EXPECT_TRUE(Gunzip(Gzip(std::string(kMaxSvgBytes, ' '))));
  EXPECT_FALSE(Gunzip(Gzip(std::string(kMaxSvgBytes + 1, ' '))));
}

}  // namespace
}  // namespace reelpane
