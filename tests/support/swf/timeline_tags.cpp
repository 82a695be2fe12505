/*
 * Builds a movie as a growing run of tags and wraps it in a file header on request. The methods
 * that write a tag append it through Tag to tags_, so the order of calls is the order in the file.
 * ShowFrame keeps the frame count that the header and DefineSprite need. Bytes changes nothing, so
 * a builder can be added to and written out again.
 */
#include <cmath>

#include "support/movie_builder.h"
#include "support/swf/tag_codes.h"

namespace reelpane {

using namespace swf;

namespace {

void WriteFaces(Writer& out, const std::vector<ButtonFace>& faces, bool withTints) {
  for (const ButtonFace& face : faces) {
    out.U8(face.states).U16(face.id).U16(face.depth).Transform(face.matrix);
    if (!withTints) continue;
    // Without a tint the zero byte is an empty colour transform: no terms and a width of zero.
    face.tint ? out.ColorTransform(*face.tint, true) : out.U8(0);
  }
  // A zero states byte ends the list, so a face with no states would cut it short.
  out.U8(0);
}

}  // namespace

// Place reads the version when it writes events, so set it before placing anything with handlers.
MovieBuilder& MovieBuilder::Version(uint8_t version) {
  version_ = version;
  return *this;
}

MovieBuilder& MovieBuilder::Origin(double x, double y) {
  originX_ = x;
  originY_ = y;
  return *this;
}

MovieBuilder& MovieBuilder::Compressed() {
  compressed_ = true;
  return *this;
}

swf::Bytes MovieBuilder::Bytes() const {
  constexpr size_t kFileHeaderSize = 8;
  Writer body;
  // The frame rate is fixed point with eight fraction bits: 12.5 becomes 3200.
  body.Rect({originX_, originY_, width_, height_}).U16(std::lround(framesPerSecond_ * 256)).U16(frameCount_);
  body.Raw(tags_.Data()).U16(kEnd);

  Writer file;
  // The size is that of the unpacked file, header included, even when the body is compressed. The
  // eight header bytes themselves stay uncompressed.
  file.Text(compressed_ ? "CWS" : "FWS").U8(version_).U32(kFileHeaderSize + body.Data().size());
  return file.Raw(compressed_ ? Deflate(body.Data()) : body.Data()).Data();
}

MovieBuilder& MovieBuilder::Tag(uint16_t code, std::span<const uint8_t> body) {
  constexpr size_t kLongForm = 0x3F;
  // The code sits above a six-bit size: code 9 with 3 bytes gives 0x0243. The value 63 means that
  // a 32-bit size follows, so a body of exactly 63 bytes needs the long form too.
  tags_.U16(code << 6 | std::min(body.size(), kLongForm));
  if (body.size() >= kLongForm) tags_.U32(body.size());
  tags_.Raw(body);
  return *this;
}

MovieBuilder& MovieBuilder::Background(Color color) {
  return Tag(kSetBackgroundColor, Writer().Rgb(color, false));
}

MovieBuilder& MovieBuilder::Place(const Placement& placement) {
  Writer out;
  // The flags go from the highest bit down, while the values below follow from the lowest up. The
  // last flag, set when there is no id, changes what is already at the depth.
  for (bool flag : {!placement.events.empty(), placement.clipDepth.has_value(), placement.name.has_value(),
                    placement.ratio.has_value(), placement.tint.has_value(), placement.matrix.has_value(),
                    placement.id.has_value(), !placement.id}) {
    out.Flag(flag);
  }
  out.U16(placement.depth);
  if (placement.id) out.U16(*placement.id);
  if (placement.matrix) out.Transform(*placement.matrix);
  if (placement.tint) out.ColorTransform(*placement.tint, true);
  // The ratio runs from 0 to 1, and 0.5 is stored as 32768.
  if (placement.ratio) out.U16(std::lround(*placement.ratio * 65535));
  if (placement.name) out.String(*placement.name);
  if (placement.clipDepth) out.U16(*placement.clipDepth);
  if (!placement.events.empty()) WriteClipEvents(out, placement.events);
  return Tag(kPlaceObject2, out);
}

void MovieBuilder::WriteClipEvents(Writer& out, const std::vector<Handler>& handlers) const {
  // Event masks have 32 bits from version 6 on and 16 before.
  auto writeEvents = [&](uint32_t events) { version_ >= 6 ? out.U32(events) : out.U16(events); };
  uint32_t allEvents = 0;
  // The union of the masks comes ahead of the handlers, so it takes a pass of its own.
  for (const Handler& handler : handlers) allEvents |= handler.events;
  out.U16(0);
  writeEvents(allEvents);
  for (const Handler& handler : handlers) {
    const swf::Bytes code = handler.actions.Bytes();
    writeEvents(handler.events);
    out.U32(code.size()).Raw(code);
  }
  // An empty mask ends the list.
  writeEvents(0);
}

MovieBuilder& MovieBuilder::Remove(uint16_t depth) { return Tag(kRemoveObject2, Writer().U16(depth)); }

MovieBuilder& MovieBuilder::PlaceById(uint16_t id, uint16_t depth, Matrix matrix, std::optional<Tint> tint) {
  Writer out;
  out.U16(id).U16(depth).Transform(matrix);
  // No flag announces the tint; a reader tells it from the length of the tag.
  if (tint) out.ColorTransform(*tint, false);
  return Tag(kPlaceObject, out);
}

MovieBuilder& MovieBuilder::RemoveById(uint16_t id, uint16_t depth) {
  return Tag(kRemoveObject, Writer().U16(id).U16(depth));
}

MovieBuilder& MovieBuilder::Label(std::string_view name) { return Tag(kFrameLabel, Writer().String(name)); }

MovieBuilder& MovieBuilder::Do(const Actions& actions) { return Tag(kDoAction, actions.Bytes()); }

MovieBuilder& MovieBuilder::DoInit(uint16_t spriteId, const Actions& actions) {
  return Tag(kDoInitAction, Writer().U16(spriteId).Raw(actions.Bytes()));
}

MovieBuilder& MovieBuilder::Trace(std::string_view text) { return Do(Actions().Trace(std::string(text))); }

MovieBuilder& MovieBuilder::ShowFrame(int count) {
  for (int i = 0; i < count; ++i) Tag(kShowFrame);
  // Only this method counts frames, so a frame added through Tag directly would be missing from
  // the header.
  frameCount_ += count;
  return *this;
}

MovieBuilder& MovieBuilder::DefineSprite(uint16_t id, const MovieBuilder& timeline) {
  // Only the tags and the frame count are taken over. The inner timeline needs its own version and
  // fonts while it is being built.
  return Tag(kDefineSprite, Writer().U16(id).U16(timeline.frameCount_).Raw(timeline.tags_.Data()).U16(kEnd));
}

MovieBuilder& MovieBuilder::Export(uint16_t id, std::string_view name) {
  return Tag(kExportAssets, Writer().U16(1).U16(id).String(name));
}

MovieBuilder& MovieBuilder::DefineButton(uint16_t id, const std::vector<ButtonFace>& faces,
                                         const std::vector<Handler>& handlers) {
  Writer records;
  WriteFaces(records, faces, true);
  Writer out;
  // The offset to the handlers counts from its own field, hence the two bytes: 30 bytes of records
  // give 32. Zero means no handlers.
  out.U16(id).U8(0).U16(handlers.empty() ? 0 : records.Data().size() + 2).Raw(records.Data());
  for (const Handler& handler : handlers) {
    const swf::Bytes code = handler.actions.Bytes();
    // The distance to the next handler includes the four bytes of size and events, so 10 bytes of
    // code give 14; the last handler has 0.
    out.U16(&handler == &handlers.back() ? 0 : code.size() + 4).U16(handler.events).Raw(code);
  }
  return Tag(kDefineButton2, out);
}

MovieBuilder& MovieBuilder::DefineSimpleButton(uint16_t id, const std::vector<ButtonFace>& faces,
                                               const Actions& onRelease) {
  Writer out;
  WriteFaces(out.U16(id), faces, false);
  return Tag(kDefineButton, out.Raw(onRelease.Bytes()));
}

}  // namespace reelpane
