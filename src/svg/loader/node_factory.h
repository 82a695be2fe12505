#pragma once

#include <string_view>

#include "svg/core/svg_node.h"

namespace reelpane {

/// One element that documents may use.
struct SvgElement {
  std::string_view name;
  FourCC classId;
  /// A new node that is attached to nothing.
  CountedPtr<SvgNode> (*create)();
  /// Which of the class's attributes are read from the markup.
  Flags<SvgAttributeGroup> groups;
};

struct SvgNodeFactory {
  /// Null for a name that is not an element's; case matters.
  static const SvgElement* Find(std::string_view name);
};

}  // namespace reelpane
