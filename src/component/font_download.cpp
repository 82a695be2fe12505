/*
 * Turns a downloaded file into a font of the font manager: it unpacks the file if need be, parses
 * it, and then either fills a font that has the same description or adds a new one.
 */
#include "component/font_download.h"

#include "component/content_type.h"
#include "framework/com/query.h"
#include "framework/host/converter.h"
#include "graphics/text/font_file_reader.h"
#include "graphics/text/font_manager.h"

namespace reelpane {
namespace {

// Detection looks at three bytes, and here the fourth must be zero as well. The size is tested
// first so that file[3] exists.
bool IsPacked(std::span<const uint8_t> file) {
  return file.size() >= 4 && DetectContentType(file) == ContentType::kHostPacked && file[3] == 0;
}

bool Unpack(DynArray<uint8_t>& file, HostObjectInterface* host) {
  const auto service = Query<ConverterServiceInterface>(host);
  FormatConverterInterface* converter = service ? service->Converter() : nullptr;
  uint32_t size = 0;
  DynArray<uint8_t> plain;
  // The first call has no destination and only yields the size; the second fills the buffer of
  // that size. The file is replaced after both have succeeded, so a failure leaves it packed.
  if (!converter || !converter->Convert(nullptr, file.Data(), file.Count(), &size) || !plain.SetSize(size) ||
      !converter->Convert(plain.Data(), file.Data(), file.Count(), &size)) {
    return false;
  }
  file = std::move(plain);
  return true;
}

}  // namespace

bool RegisterFont(const String& key, DynArray<uint8_t> file, HostObjectInterface* host) {
  FontManager* fonts = FontManager::Instance();
  if (file.IsEmpty() || !fonts) return false;
  if (fonts->HasFontNamed(key)) return true;
  if (IsPacked(file) && !Unpack(file, host)) return false;
  std::unique_ptr<OutlineFont> font = FontFileReader::Load(file, key);
  if (!font) return false;

  // Text that asked for the font before it arrived points at a stand-in, which now becomes the font.
  OutlineFont* standIn = fonts->FindFont(font->Description());
  return standIn ? standIn->SwapContents(*font) : fonts->AddFont(std::move(font));
}

}  // namespace reelpane
