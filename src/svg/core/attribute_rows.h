#pragma once

#include <functional>

#include "svg/core/svg_node.h"
#include "svg/syntax/svg_format.h"

// The rows of an SvgClass's attribute table:
//
//     static constexpr SvgAttribute kAttributes[] = {
//         Field<Length, &SvgCircle::radius_, SvgChange::kGeometryDirty>("r"),
//         Accessor<Paint, &SvgShape::GetStroke, &SvgShape::SetStroke>("stroke").Styled(),
//     };

namespace reelpane::svg_rows {

/// How one type of value is read from a text and written as one.
template <auto kParser, auto kFormatter>
struct Syntax {
  static constexpr auto kParse = kParser;
  static constexpr auto kFormat = kFormatter;
};

using Length = Syntax<SvgSyntax::ParseLength, SvgFormat::FormatNumber>;
using Number = Syntax<SvgSyntax::ParseFloat, SvgFormat::FormatNumber>;
using NumberPair = Syntax<SvgSyntax::ParsePoint2, SvgFormat::FormatPoint2>;
using Color = Syntax<SvgSyntax::ParseColor, SvgFormat::FormatColor>;
using Paint = Syntax<SvgSyntax::ParsePaint, SvgFormat::FormatPaint>;
using Transform = Syntax<SvgSyntax::ParseTransformList, SvgFormat::FormatMatrix>;
template <typename Enum>
using Keyword = Syntax<SvgSyntax::ParseKeyword<Enum>, SvgFormat::FormatKeyword<Enum>>;

/// `node` as the class that declares a member.
template <typename Member, typename Class>
Class& Owner(Member Class::*, SvgNode& node) {
  return static_cast<Class&>(node);
}

/// Calls a setter; one without a result cannot fail.
template <auto kSetter, typename Value>
bool Store(SvgNode& node, Value value) {
  auto& owner = Owner(kSetter, node);
  if constexpr (std::is_void_v<decltype((owner.*kSetter)(value))>) {
    (owner.*kSetter)(value);
    return true;
  } else {
    return (owner.*kSetter)(value);
  }
}

template <typename ValueSyntax, auto kMember>
std::optional<std::string> FormatMember(SvgNode& node) {
  return ValueSyntax::kFormat(std::invoke(kMember, Owner(kMember, node)));
}

/// A data member. A new value notes `kChanges` on the node.
template <typename ValueSyntax, auto kField, SvgChange... kChanges>
constexpr SvgAttribute Field(const char* name) {
  return {name, FormatMember<ValueSyntax, kField>, [](SvgNode& node, TextView text) {
            const auto value = ValueSyntax::kParse(text);
            if (value) node.Assign(Owner(kField, node).*kField, *value, {kChanges...});
            return value.has_value();
          }};
}

/// A value behind a setter; `kGetter` is a function or a data member.
template <typename ValueSyntax, auto kGetter, auto kSetter>
constexpr SvgAttribute Accessor(const char* name) {
  return {name, FormatMember<ValueSyntax, kGetter>, [](SvgNode& node, TextView text) {
            const auto value = ValueSyntax::kParse(text);
            return value && Store<kSetter>(node, *value);
          }};
}

/// An attribute whose getter and setter deal in text themselves.
template <auto kGetter, auto kSetter>
constexpr SvgAttribute Text(const char* name) {
  return {
      name,
      [](SvgNode& node) -> std::optional<std::string> { return std::invoke(kGetter, Owner(kGetter, node)); },
      Store<kSetter, TextView>};
}

}  // namespace reelpane::svg_rows
