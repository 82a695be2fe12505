// The input is a font file, the separator "~~~~", a marked-up text, and eight bytes that choose how it is
// drawn. Without the separator the text has a system font.

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/support/content.h"
#include "graphics/render_device.h"
#include "graphics/text/font_file_reader.h"
#include "graphics/text/font_manager.h"
#include "graphics/text/text_style.h"
#include "host/services/surface.h"

namespace reelpane::fuzz {
namespace {

constexpr std::string_view kSeparator = "~~~~";
// Draw makes eight small choices, and the provider spends a byte on each. Once the bytes run out
// it gives the lowest value, so a further choice needs a larger count.
constexpr size_t kOptionBytes = 8;

void Draw(std::string_view text, FontInterface* font, FuzzedDataProvider options) {
  // Each switch is one bit. 137 is 128 + 8 + 1: one line is skipped, the line spacing is 1 and the
  // text is read as HTML.
  const auto switches = options.ConsumeIntegral<uint8_t>();
  TextStyle style;
  style.font = font;
  style.html = switches & 1;
  style.spacesToNbsp = switches & 2;
  style.paintFollowsText = switches & 4;
  style.linesToSkip = switches >> 7;
  // Initializers in braces run in the order written, so moving these lines changes which byte
  // decides what, and with it the meaning of saved inputs.
  const TextFormat format{
      .lineSpacing = switches & 8 ? 1 : -0.25f,
      .wrapWidth = options.PickValueInArray({0.0f, 0.01f, 2.0f, 5.0f}),
      .encoding =
          options.PickValueInArray({TextEncoding::kBytes, TextEncoding::kUtf8, TextEncoding::kUnits16}),
      .align =
          static_cast<TextAlign>(options.ConsumeIntegralInRange(0, static_cast<int>(TextAlign::kJustify)))};

  host::Surface surface({70, 40, options.PickValueInArray({8, 16, 32})});
  RenderDevice device;
  device.SetTarget(*surface.Pixels());
  device.SetFillPipeline(
      options.PickValueInArray({FillPipeline::kReference, FillPipeline::kAvx2, FillPipeline::kAvx512}));
  device.SetAntialiasDisabled(switches & 16);
  device.SetStrokeWidth(0.05f);
  device.ScaleUniform(options.PickValueInArray({0.5f, 12.0f, 30.0f, 4000.0f}));
  device.RotateZ(switches & 32 ? 0.5f : 0);
  device.Translate(2, 20);

  // The layout runs on a copy of the style, so nothing that it may change there reaches DrawText.
  // It needs the finished matrix and so follows the transformations.
  TextStyle(style).LayoutText(text, device.GetMatrix(), format);
  style.DrawText(text, &device,
                 options.PickValueInArray({DrawMode::kFill, DrawMode::kStroke, DrawMode::kHairline}), format);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kOptionBytes) return 0;
  // From here on `size` leaves out the options, which begin at data + size.
  size -= kOptionBytes;
  // The first separator counts: "F~~~~T" gives the file "F" and the text "T".
  const size_t separator = AsText({data, size}).find(kSeparator);
  const bool hasFile = separator != std::string_view::npos;
  // Each is a block of its own, so that reading past its end is noticed.
  const swf::Bytes file(data, data + (hasFile ? separator : 0));
  const swf::Bytes text(data + (hasFile ? separator + kSeparator.size() : 0), data + size);

  const FontManager::Use fonts;
  std::unique_ptr<OutlineFont> font = FontFileReader::Load(file, "");
  // The pointer is taken before the move empties `font`, and is used only if AddFont accepts the
  // font.
  OutlineFont* const loaded = font.get();
  Draw(AsText(text), FontManager::Instance()->AddFont(std::move(font)) ? loaded : nullptr,
       {data + size, kOptionBytes});
  return 0;
}

}  // namespace reelpane::fuzz
