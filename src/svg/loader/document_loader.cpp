/*
 * Collects the bytes of a drawing and turns them into a tree of nodes in a document. Load picks an
 * unpacking step by the first bytes, and each step replaces data_, so the parser only ever gets
 * plain markup. All settings gather in build_, which the tree builder works on, so the services,
 * document and any existing root have to be set before loading. BuildFromXml can also be entered
 * directly with markup that is already parsed.
 */
#include "svg/loader/document_loader.h"

#include "foundation/limit_report.h"
#include "foundation/text.h"
#include "framework/com/query.h"
#include "framework/host/converter.h"
#include "player/core/work_budget.h"
#include "player/script/script_context.h"
#include "svg/limits.h"
#include "svg/loader/gzip.h"

namespace reelpane {
namespace {

using namespace std::string_view_literals;

constexpr size_t kSniffedBytes = 3;

std::string_view AsText(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool IsGzip(std::string_view data) { return data.starts_with("\x1F\x8B"); }
bool IsHostFormat(std::string_view data) {
  // The literal needs its sv suffix: as a plain C string it would end at the first zero byte and
  // match on a single byte.
  return data.size() > kSniffedBytes && data.starts_with("\1\0\0"sv);
}

/// Whether `data` is worth handing to the parser.
bool IsSvgMarkup(std::string_view data) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (data.starts_with(kByteOrderMark)) data.remove_prefix(kByteOrderMark.size());
  if (data.size() < kSniffedBytes || (data.front() != '<' && !IsSpace(data.front()))) return false;
  // Leaves the last byte out of the search, so the tag's opening counts only with something after
  // it. The size check above guarantees that there is a byte to remove.
  data.remove_suffix(1);
  return data.find("<svg") != std::string_view::npos;
}

bool FitsDrawing(size_t size) {
  if (size > kMaxSvgBytes) ReportLimit("drawing size");
  return size <= kMaxSvgBytes;
}

const XmlNodeInterface* FindSvgElement(const XmlNodeInterface& document) {
  const XmlNodeInterface* node = document.FirstChild();
  // Passes over whatever precedes the element, such as comments, and looks at siblings only, never
  // deeper.
  while (node && (node->Type() != XmlNodeType::kElement || node->Text() != "svg"sv))
    node = node->NextSibling();
  return node;
}

}  // namespace

SvgDocumentLoader::SvgDocumentLoader() {
  // The temporary reference ends with this statement; build_.rootDoc keeps the document alive from
  // then on.
  SetRootDoc(MakeCounted<SpriteDoc>().Get());
  build_.rootDoc->SetChildMode(PlayMode::kContinuous);
  build_.idMap = MakeCounted<SvgIdMap>();
}

void SvgDocumentLoader::SetRootDoc(Doc* doc) {
  build_.rootDoc = doc;
  // A document that already has a context keeps it. Null is accepted here, but BuildFromXml then
  // fails.
  if (!doc || doc->GetScriptContext()) return;
  const auto context = MakeCounted<ScriptContext>();
  // What the property "_root" reads, in the movies that the drawing uses.
  context->DefineNamedValue("root", doc->GetRoot()->GetSelfValue());
  doc->SetScriptContext(context.Get());
}

void SvgDocumentLoader::SetExistingRoot(SvgRoot* root) {
  build_.root = root;
  // Sharing the root's map lets a merge find the nodes that already have ids. A root without a map
  // leaves the loader's own in use.
  if (root && root->GetIdMap()) build_.idMap = root->GetIdMap();
}

bool SvgDocumentLoader::SetData(std::span<const uint8_t> bytes) {
  // Once set, the flag stays: later pieces are refused without being measured or reported again,
  // and Load fails.
  isTooLarge_ = isTooLarge_ || !FitsDrawing(data_.size() + bytes.size());
  if (!isTooLarge_) data_.insert(data_.end(), bytes.begin(), bytes.end());
  return !isTooLarge_;
}

LoadStatus SvgDocumentLoader::Load() {
  if (isTooLarge_) return LoadStatus::kBadFile;
  if (data_.empty()) return LoadStatus::kNeedsMoreData;
  // The services are tested first because ParseAndBuild uses them unchecked.
  return build_.services && Unpack() && ParseAndBuild() ? LoadStatus::kComplete : LoadStatus::kBadFile;
}

bool SvgDocumentLoader::Unpack() {
  if (IsHostFormat(AsText(data_))) return Convert();
  if (!IsGzip(AsText(data_))) return true;
  std::optional<std::vector<uint8_t>> markup = Gunzip(data_);
  if (markup) data_ = std::move(*markup);
  // Moving the vector out leaves the optional engaged, so this still tells whether unpacking
  // succeeded.
  return markup.has_value();
}

bool SvgDocumentLoader::Convert() {
  ConverterServiceInterface* service = QueryInterfaceNoRef<ConverterServiceInterface>(build_.services.Get());
  FormatConverterInterface* converter = service ? service->Converter() : nullptr;
  const auto inputSize = static_cast<uint32_t>(data_.size());
  uint32_t size = 0;
  // The first call has no output buffer and only asks for the size, which is checked against the
  // limit before any memory is reserved for it.
  if (!converter || !converter->Convert(nullptr, data_.data(), inputSize, &size) || !FitsDrawing(size))
    return false;
  std::vector<uint8_t> markup(size);
  if (!converter->Convert(markup.data(), data_.data(), inputSize, &size)) return false;
  // The second call may report another size. With 1000 bytes reserved, 900 shortens the markup,
  // while 1200 leaves it at 1000.
  markup.resize(std::min<size_t>(size, markup.size()));
  data_ = std::move(markup);
  return true;
}

bool SvgDocumentLoader::ParseAndBuild() {
  RefPtr<XmlParserInterface> parser;
  if (!IsSvgMarkup(AsText(data_)) || Failed(build_.services->Create(parser)) || !parser) return false;
  XmlDocumentInterface* document = parser->Document();
  if (!document->Parse(data_.data(), static_cast<uint32_t>(data_.size()), title_.c_str())) return false;
  const bool built = document->TopNode() && BuildFromXml(document->TopNode()->FirstChild());
  // Charged by the unpacked size and even when the build failed: 10,000 bytes cost 160,000.
  WorkBudget::SpendLoading(kLoadingPerSvgByte * std::ssize(data_));
  return built;
}

bool SvgDocumentLoader::BuildFromXml(const XmlNodeInterface* document) {
  if (!build_.rootDoc || !document) return false;
  const XmlNodeInterface* svg = FindSvgElement(*document);
  if (!svg) return true;
  // Lives until the function returns, so it covers the build and the first time step together.
  const WorkBudget::Scope budget;
  if (!SvgTreeBuilder(build_).BuildRoot(*svg)) return false;
  build_.root->ResetAnimations();
  return build_.root->AnimateTo(0);
}

bool SvgDocumentLoader::GetExtentTwips(IntRect& twips) const {
  if (!build_.rootDoc || !build_.root) return false;
  Point2 extent = build_.root->GetSize() * kTwipsPerPixel;
  // One missing dimension is enough to measure both from the content. Only the far corner counts,
  // so the extent starts at the origin. With neither a size nor bounds it is 0 by 0, and the
  // answer is still true.
  if (extent.x <= 0 || extent.y <= 0) {
    Box bounds;
    extent = build_.rootDoc->GetBounds(bounds) ? Point2{bounds.max.x, bounds.max.y} : Point2();
  }
  twips = {0, 0, TruncToInt(extent.x), TruncToInt(extent.y)};
  return true;
}

}  // namespace reelpane
