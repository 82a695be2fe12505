#pragma once

#include <optional>
#include <span>
#include <string>

#include "foundation/flags.h"
#include "foundation/four_cc.h"
#include "foundation/string.h"

namespace reelpane {

class SvgNode;
struct ClassDefinition;

/// The attributes that a node takes from its parent until they are set on it.
enum class SvgInherited : uint32_t {
  kVisibility = 1 << 1,
  kFill = 1 << 2,
  kFillOpacity = 1 << 3,
  kStroke = 1 << 4,
  kStrokeOpacity = 1 << 5,
  kStrokeWidth = 1 << 6,
  kFontFamily = 1 << 7,
  kFontStyle = 1 << 8,
  kFontWeight = 1 << 9,
  kFontSize = 1 << 10,
  kXmlSpace = 1 << 11,
};

/// An element reads only some groups of its class's attributes from the markup. Reflection sees them all.
enum class SvgAttributeGroup : uint32_t {
  kReflectedOnly = 0,
  kOwn = 1 << 0,
  kTransform = 1 << 1,
  kPresentation = 1 << 2,  ///< Visibility, paint, mask and event handlers.
  kLayout = 1 << 3,
  kFont = 1 << 4,
  kTextLayout = 1 << 5,
};

/// One attribute of a class, as the loader and reflection see it. attribute_rows.h makes these.
struct SvgAttribute {
  constexpr SvgAttribute In(SvgAttributeGroup newGroup) const {
    return {name, get, set, newGroup, inherited, isInStyle};
  }
  constexpr SvgAttribute Inherited(SvgInherited bit) const { return {name, get, set, group, bit, isInStyle}; }
  constexpr SvgAttribute Styled() const { return {name, get, set, group, inherited, true}; }

  const char* name;
  std::optional<std::string> (*get)(SvgNode& node);
  /// False, with nothing changed, when the text does not parse.
  bool (*set)(SvgNode& node, TextView text);
  SvgAttributeGroup group = SvgAttributeGroup::kOwn;
  Flags<SvgInherited> inherited;
  bool isInStyle = false;  ///< A declaration in the "style" attribute goes first.
};

/// One class of nodes: what IsType accepts, what reflection registers and what the loader reads.
struct SvgClass {
  FourCC id;
  const char* binding;  ///< Null for a class that is reflected as its base.
  const SvgClass* base;
  std::span<const SvgAttribute> attributes;
  /// Adds the reflected members that are not texts.
  void (*addMembers)(SvgNode& first, ClassDefinition& definition) = nullptr;
};

}  // namespace reelpane
