// The input is a movie file.

#include "fuzz/support/content.h"
#include "fuzz/support/mutation.h"
#include "fuzz/support/script_writer.h"
#include "fuzz/support/theatre.h"
#include "support/swf/tag_codes.h"

namespace reelpane::fuzz {
namespace {

using swf::Bytes;

constexpr size_t kFileHeaderSize = 8;
// A sprite's body opens with its id and frame count, two bytes each; tags of its own follow.
constexpr size_t kSpriteHeaderSize = 4;
// Both the mask of a tag header's six length bits and the value in them that announces a 32-bit
// length.
constexpr size_t kLongForm = 0x3F;

struct Tag {
  uint16_t code;
  Bytes body;
};

/// A tag that is cut off keeps what there is of it.
std::vector<Tag> ReadTags(std::span<const uint8_t> bytes) {
  // Cuts bytes off the front of the input, at most as many as are left. Each round of the loop
  // below thus consumes something, and it ends.
  const auto take = [&](size_t count) {
    count = std::min(count, bytes.size());
    return std::exchange(bytes, bytes.subspan(count)).first(count);
  };
  const auto word = [&] {
    const auto pair = take(2);
    return pair.size() == 2 ? size_t{pair[0]} | pair[1] << 8 : 0;
  };
  std::vector<Tag> tags;
  while (!bytes.empty()) {
    const size_t header = word();
    // The upper ten bits are the code: 0x0243 is code 9 with a length of 3.
    size_t length = header & kLongForm;
    if (length == kLongForm) {
      length = word();
      length |= word() << 16;
    }
    const auto body = take(length);
    tags.push_back({static_cast<uint16_t>(header >> 6), {body.begin(), body.end()}});
  }
  return tags;
}

/// A tag that puts one of the first few characters on the stage, or runs a script.
Tag NewTag(Dice& dice) {
  const auto small = [&] { return static_cast<uint16_t>(1 + dice.Below(8)); };
  const Actions script = ScriptWriter(dice).Statement(1);
  if (dice.OneIn(3)) return {swf::kDoAction, script.Bytes()};

  swf::Placement placement{.depth = small()};
  const auto scale = [&] { return dice.Pick({1.0, 1.0, 0.0, -2.0, 0.01, 300.0, 16000.0}); };
  if (!dice.OneIn(4)) placement.id = small();
  if (dice.OneIn(2)) placement.matrix = swf::Matrix{scale(), 0.2, 0, scale(), scale(), scale()};
  if (dice.OneIn(3)) placement.name = dice.Pick({"clip", "other", "inner"});
  if (dice.OneIn(4)) placement.clipDepth = small();
  if (dice.OneIn(4)) placement.ratio = small() / 8.0;
  if (dice.OneIn(4)) placement.tint = swf::Tint{{256, -300, 100, 128}, {0, 255, -40, 0}};
  if (dice.OneIn(3)) placement.events = {{1u << dice.Below(9), script}};
  // An empty movie is a header and an end tag, so its size less two is where the placement's tag
  // begins in this one.
  const Bytes movie = MovieBuilder().Place(placement).Bytes();
  const size_t endTagSize = 2;
  return ReadTags(std::span(movie).subspan(MovieBuilder().Bytes().size() - endTagSize)).front();
}

/// Changes one of the tags that follow the header, and keeps all of their lengths right.
Bytes MutateTags(const Bytes& bytes, size_t headerSize, Dice& dice) {
  // Past this check there is at least one byte to read, hence at least one tag to choose.
  if (bytes.size() <= headerSize) return bytes;
  std::vector<Tag> tags = ReadTags(std::span(bytes).subspan(headerSize));
  const auto tag = tags.begin() + dice.Below(tags.size());
  switch (dice.Below(10)) {
    case 0:
      tags.erase(tag);
      break;
    case 1:
      tags.insert(tag, dice.Pick(tags));
      break;
    case 2:
      tag->code = dice.Below(64);
      break;
    case 3:
      tags.insert(tag, NewTag(dice));
      break;
    default:
      // Four times in five a chosen sprite has one of its inner tags changed instead of its raw
      // bytes. The recursion ends because a body is shorter than the tags that hold it.
      if (Bytes& body = tag->body; tag->code == swf::kDefineSprite && !dice.OneIn(5)) {
        body = MutateTags(body, kSpriteHeaderSize, dice);
      } else {
        const size_t size = body.size();
        // Lets the mutation grow the body by up to 16 bytes; the second resize cuts it to the size
        // returned.
        body.resize(size + 16);
        body.resize(LLVMFuzzerMutate(body.data(), size, body.size()));
      }
  }
  swf::Writer out;
  out.Raw(std::span(bytes).first(headerSize));
  for (const auto& [code, body] : tags) {
    // A body of 62 bytes fits the short form. One of 63 needs the long form, as 63 in the six bits
    // is the marker.
    out.U16(code << 6 | std::min(body.size(), kLongForm));
    if (body.size() >= kLongForm) out.U32(body.size());
    out.Raw(body);
  }
  return out.Data();
}

Bytes MutateMovie(const Bytes& movie, Dice& dice) {
  // The top five bits of the first byte after the file header give the width of four bounds
  // fields. A width of 15 makes 5 + 4 * 15 = 65 bits, or 9 bytes, so the tags start at 8 + 9 + 4 =
  // 21.
  const size_t boundsBits = 5 + 4 * (movie[kFileHeaderSize] >> 3);
  const size_t rateAndCountSize = 4;
  Bytes mutant = MutateTags(movie, kFileHeaderSize + (boundsBits + 7) / 8 + rateAndCountSize, dice);
  // Bytes 4 to 7 of the header hold the file's length, which must follow the change in size.
  std::ranges::copy(swf::Writer().U32(mutant.size()).Data(), mutant.begin() + kFileHeaderSize - 4);
  return mutant;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Theatre::Instance();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Theatre::Instance().Show(AsText({data, size}));
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  Dice dice(seed);
  // Tags can be read only from an uncompressed file, which starts with F, and MutateMovie needs a
  // byte after the file header. One input in eight still gets a plain byte mutation, which can
  // reach the header too.
  if (size <= kFileHeaderSize || data[0] != 'F' || dice.OneIn(8))
    return LLVMFuzzerMutate(data, size, maxSize);
  return Adopt(MutateMovie({data, data + size}, dice), data, size, maxSize);
}

}  // namespace reelpane::fuzz
