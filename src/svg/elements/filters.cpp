/*
 * Describes the filter elements to the attribute system: which fields can be read and written by
 * name, and in what syntax. Each Class() points its descriptor at that of its base, so a blend
 * primitive lists just its own two rows. No code here computes with the values.
 */
#include "svg/elements/filters.h"

#include "svg/core/attribute_rows.h"

namespace reelpane {

using namespace svg_rows;

const SvgClass& SvgFeCommon::Class() const {
  static constexpr SvgAttribute kAttributes[] = {
      Field<Length, &SvgFeCommon::x_>("x"),
      Field<Length, &SvgFeCommon::y_>("y"),
      Field<Length, &SvgFeCommon::width_>("width"),
      Field<Length, &SvgFeCommon::height_>("height"),
      Field<Keyword<SvgFilterInput>, &SvgFeCommon::in_>("in"),
  };
  // Built on the first call. Its initializer calls the base's Class(), so the base descriptor
  // exists before this one refers to it, in whatever order the classes are first used.
  static const SvgClass kClass{kClassId, "CQX_SvgFeCommon", &SvgShape::Class(), kAttributes};
  return kClass;
}

const SvgClass& SvgFeBlend::Class() const {
  static constexpr SvgAttribute kAttributes[] = {
      Field<Keyword<SvgBlendMode>, &SvgFeBlend::mode_>("mode"),
      Field<Keyword<SvgFilterInput>, &SvgFeBlend::in2_>("in2"),
  };
  // The kClassId found here is this class's own, which hides the base's.
  static const SvgClass kClass{kClassId, "CQX_SvgFeBlend", &SvgFeCommon::Class(), kAttributes};
  return kClass;
}

const SvgClass& SvgFilter::Class() const {
  constexpr auto kReflectedOnly = SvgAttributeGroup::kReflectedOnly;
  static constexpr SvgAttribute kAttributes[] = {
      Field<Keyword<SvgUnits>, &SvgFilter::filterUnits_>("filterUnits").In(kReflectedOnly),
      Field<Keyword<SvgUnits>, &SvgFilter::primitiveUnits_>("primitiveUnits").In(kReflectedOnly),
      Field<Length, &SvgFilter::x_>("x"),
      Field<Length, &SvgFilter::y_>("y"),
      Field<Length, &SvgFilter::width_>("width"),
      Field<Length, &SvgFilter::height_>("height"),
      Field<NumberPair, &SvgFilter::filterRes_>("filterRes").In(kReflectedOnly),
  };
  static const SvgClass kClass{kClassId, "CQX_SvgFilter", &SvgShape::Class(), kAttributes};
  return kClass;
}

}  // namespace reelpane
