// The input is an SVG file. Its instructions to set properties are followed once it has been drawn.

#include "fuzz/support/content.h"
#include "fuzz/support/mutation.h"
#include "fuzz/support/svg_writer.h"
#include "fuzz/support/theatre.h"

namespace reelpane::fuzz {
namespace {

// Turns `<?set a.x=5?>` into the setting "SVG.a.x" with the value "5". Only the first '='
// separates, so a value may contain more of them.
std::vector<host::Setting> FindSettings(std::string_view text) {
  std::vector<host::Setting> settings;
  for (size_t at; (at = text.find(SvgWriter::kSetInstruction)) != text.npos;) {
    text.remove_prefix(at + SvgWriter::kSetInstruction.size());
    const std::string instruction(text.substr(0, text.find('?')));
    const size_t equals = instruction.find('=');
    settings.push_back({"SVG." + instruction.substr(0, equals), instruction.substr(equals + 1)});
  }
  return settings;
}

/// Changes the text at the first suitable place after a random one, so that it mostly stays well-formed.
std::string Mutate(std::string text, Dice& dice) {
  constexpr const char* kDigits = "0123456789";
  SvgWriter writer(dice);
  // The text must not be empty here; LLVMFuzzerCustomMutator sees to that.
  const size_t from = dice.Below(text.size());
  // An empty result means that no suitable place was found: a failed search gives npos, which
  // cannot pass both comparisons as an end.
  const auto replace = [&](size_t begin, size_t end, const std::string& with) {
    return begin <= end && end < text.size() ? text.replace(begin, end - begin, with) : std::string();
  };
  const size_t tag = text.find('<', from + 1);
  switch (dice.Below(6)) {
    case 0: {
      const size_t number = text.find_first_of(kDigits, text.find('"', from));
      // Only one run of digits is replaced, so "12.5" with -1 becomes "-1.5".
      return replace(number, text.find_first_not_of(kDigits, number), writer.Number());
    }
    case 1: {
      const size_t space = text.find(' ', tag);
      // An equal begin and end insert without removing. The new attribute brings its own space and
      // goes before the existing one.
      return replace(space, space, writer.Attribute());
    }
    case 2: {
      const size_t end = text.find('>', text.find("</", tag));
      // Removes from the tag before a closing tag to the end of that closing tag. In
      // `<g><rect></rect></g>` this can take out the whole rect and leave `<g></g>`.
      return replace(text.rfind('<', text.rfind('<', end) - 1), end + 1, "");
    }
    // Three of the six cases land here, so half of these changes insert an element.
    default:
      return replace(tag, tag, writer.Element(dice.Below(3)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Theatre::Instance();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = AsText({data, size});
  Theatre::Instance().Show(text, FindSettings(text));
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  Dice dice(seed);
  if (size == 0 || dice.OneIn(4)) return LLVMFuzzerMutate(data, size, maxSize);
  return Adopt(Mutate({data, data + size}, dice), data, size, maxSize);
}

}  // namespace reelpane::fuzz
