/*
 * Fills the dictionary with shapes, morph shapes and bitmaps: each definition reads its id, adds
 * an empty character, and passes the rest of the tag to a decoder along with the loader's
 * allowance. JPEGTables and DefineBits share one decoder, so tables have to be loaded before the
 * images that lean on them; DefineBitsJPEG2 works apart from it.
 */
#include "player/swf/jpeg_decoder.h"
#include "player/swf/movie_loader.h"
#include "player/swf/shape_decoder.h"

namespace reelpane {

DefinitionSource MovieLoader::Source() { return {stream_, Dictionary(), allowance_}; }

void MovieLoader::DefineShape(int version) {
  Shape* shape = AddDefinition<Shape>(stream_.ReadU16());
  if (!shape) return;
  stream_.ReadRect();  // The bounds, which are computed from the outlines instead.
  DecodeShape(Source(), *shape, version >= 3);
}

void MovieLoader::DefineMorphShape() {
  MorphShape* morph = AddDefinition<MorphShape>(stream_.ReadU16());
  if (!morph) return;
  // The two bounds and the offset of the end edges all follow from the edges.
  stream_.ReadRect();
  stream_.ReadRect();
  stream_.ReadU32();
  DecodeMorphShape(Source(), *morph);
}

JpegDecoder& MovieLoader::JpegTables() {
  if (!jpegTables_.decoder) jpegTables_.decoder = std::make_unique<JpegDecoder>();
  return *jpegTables_.decoder;
}

void MovieLoader::JPEGTables() {
  const uint32_t start = stream_.Position();
  const std::span<const uint8_t> tables = stream_.ReadRest();
  // The range is kept only when the load succeeds, so that DefineBits can load the same bytes
  // again; after a failed load the earlier range stands.
  if (JpegTables().LoadTables(tables)) jpegTables_.bytes = {start, static_cast<uint32_t>(tables.size())};
}

void MovieLoader::DefineBits() {
  Bitmap* bitmap = AddDefinition<Bitmap>(stream_.ReadU16());
  if (!bitmap) return;
  // An image that brings tables of its own leaves them in the decoder, where they must not serve the next.
  const auto [start, length] = jpegTables_.bytes;
  if (length != 0 && SpendWork(length)) JpegTables().LoadTables(stream_.Bytes().subspan(start, length));
  bitmap->DecodeJpeg(stream_.ReadRest(), JpegTables(), allowance_);
}

void MovieLoader::DefineBitsJPEG2(bool withAlpha) {
  Bitmap* bitmap = AddDefinition<Bitmap>(stream_.ReadU16());
  if (!bitmap) return;
  // With alpha, a 32-bit length comes before the JPEG data, and the alpha data fills what is left
  // of the tag.
  const std::span<const uint8_t> jpeg = withAlpha ? stream_.ReadBytes(stream_.ReadU32()) : stream_.ReadRest();
  JpegDecoder decoder;
  if (bitmap->DecodeJpeg(jpeg, decoder, allowance_) && withAlpha)
    bitmap->DecodeAlpha(stream_.ReadRest(), allowance_);
}

void MovieLoader::DefineBitsLossless(bool withAlpha) {
  constexpr uint8_t kColorMapped = 3;
  constexpr uint8_t kDirectColor = 5;
  Bitmap* bitmap = AddDefinition<Bitmap>(stream_.ReadU16());
  const uint8_t kind = stream_.ReadU8();
  if (!bitmap || (kind != kColorMapped && kind != kDirectColor)) return;

  Bitmap::LosslessFormat format{.withAlpha = withAlpha};
  format.width = stream_.ReadU16();
  format.height = stream_.ReadU16();
  // The byte holds the count less one, so 255 means 256 colours; the sum is an int and does not
  // wrap.
  if (kind == kColorMapped) format.colorCount = stream_.ReadU8() + 1;
  bitmap->DecodeLossless(stream_.ReadRest(), format, allowance_);
}

}  // namespace reelpane
