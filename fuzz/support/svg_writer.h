#pragma once

#include "fuzz/support/dice.h"
#include "fuzz/support/vocabulary.h"

namespace reelpane::fuzz {

/// Makes up well-formed pieces of a drawing, which refer to each other by the ids a to d.
class SvgWriter {
 public:
  /// What begins an instruction such as `<?set a.x=5?>`, which stands for a script that sets a property.
  static constexpr std::string_view kSetInstruction = "<?set ";

  explicit SvgWriter(Dice& dice) : dice_(dice) {}

  std::string Element(int depth = 2);
  /// With the space before it.
  std::string Attribute();
  std::string Number();

  static Words Vocabulary();

 private:
  std::string Value(const std::string& attribute);

  Dice& dice_;
};

}  // namespace reelpane::fuzz
