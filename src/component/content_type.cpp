/*
 * Tells movies, drawings and packed files apart by matching their leading bytes against a small
 * table, then takes leading white space as the sign of a drawing.
 */
#include "component/content_type.h"

#include <string_view>

#include "foundation/text.h"

namespace reelpane {
namespace {

using namespace std::string_view_literals;

struct Signature {
  std::string_view start;
  ContentType type;
};

// The row with zero bytes needs the sv suffix: without it the literal would end at its first zero
// and match on one byte.
constexpr Signature kSignatures[] = {
    {"FWS", ContentType::kMovie},
    {"CWS", ContentType::kCompressedMovie},
    {"\x1F\x8B", ContentType::kGzipDrawing},
    {"\1\0\0"sv, ContentType::kHostPacked},
    {"<", ContentType::kDrawing},
    {"\xEF\xBB\xBF", ContentType::kDrawing},  // The byte-order mark with which UTF-8 text may begin.
};

}  // namespace

ContentType DetectContentType(std::span<const uint8_t> bytes) {
  if (bytes.size() < 3) return ContentType::kUnknown;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  for (const Signature& signature : kSignatures) {
    if (text.starts_with(signature.start)) return signature.type;
  }
  return IsSpace(text.front()) ? ContentType::kDrawing : ContentType::kUnknown;
}

}  // namespace reelpane
