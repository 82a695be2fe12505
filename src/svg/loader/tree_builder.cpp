/*
 * Turns a parsed element tree into display nodes, depth first. BuildRoot makes the root or takes
 * over an existing one, then BuildChildren and BuildElement call each other down the markup. An
 * element's node gets its id and attributes first, then inherits from its parent, resolves its
 * references and rebuilds its geometry, and its children come last, so that they find a finished
 * parent. The counters for nodes, downloads and attach searches are members of the builder, so
 * their limits cover the whole drawing and not one branch of it.
 */
#include "svg/loader/tree_builder.h"

#include "foundation/limit_report.h"
#include "svg/animation/animate.h"
#include "svg/elements/basic_shapes.h"
#include "svg/elements/image.h"
#include "svg/elements/text.h"
#include "svg/elements/use.h"
#include "svg/limits.h"
#include "svg/loader/node_factory.h"

namespace reelpane {
namespace {

/// All nodes share one depth, so that they are drawn in document order.
constexpr int32_t kNodeDepth = 1;

// The limit itself still passes: with a limit of 10, a count of 10 is accepted and 11 is reported
// and refused.
bool IsWithin(int count, int limit, const char* name) {
  if (count > limit) ReportLimit(name);
  return count <= limit;
}

bool IsWithinDepth(int depth) { return IsWithin(depth, kMaxSvgDepth, "nesting of elements"); }

/// Sets the attributes of `level` and its bases that `xml` has, those of the bases first.
void ReadAttributes(const XmlNodeInterface& xml, std::string_view style, Flags<SvgAttributeGroup> groups,
                    const SvgClass& level, SvgNode& node) {
  if (level.base) ReadAttributes(xml, style, groups, *level.base, node);
  for (const SvgAttribute& attribute : level.attributes) {
    if (!groups.Has(attribute.group)) continue;
    // The style wins over the attribute of the same name, which is read only when the style has
    // nothing for it.
    std::string_view text = attribute.isInStyle ? SvgSyntax::FindInStyle(style, attribute.name) : "";
    if (text.empty()) text = xml.FindAttribute(attribute.name);
    // Empty text counts as absent. A reused node then keeps the value that it already had.
    if (!text.empty()) node.SetAttribute(attribute, text);
  }
}

// The style is looked up once here and handed to each level of the class chain.
void ReadAttributes(const XmlNodeInterface& xml, const SvgElement& element, SvgNode& node) {
  ReadAttributes(xml, xml.FindAttribute("style"), element.groups, node.Class(), node);
}

/// Writes the children of `xml` back as markup, without escaping.
void AppendMarkup(const XmlNodeInterface& xml, int depth, std::string& markup) {
  for (const XmlNodeInterface* child = xml.FirstChild(); child; child = child->NextSibling()) {
    // For an element this is its tag name, for text the characters themselves.
    const std::string_view text = child->Text();
    if (child->Type() == XmlNodeType::kText) markup += text;
    // The type is tested first, so that text at the limit reports nothing. Elements that lie too
    // deep are dropped with their contents, but the text beside them is kept.
    if (child->Type() != XmlNodeType::kElement || !IsWithinDepth(depth + 1)) continue;
    if (text == "br") {
      markup += "<br/>";
      continue;
    }
    markup.append("<").append(text);
    for (uint32_t i = 0; i < child->AttributeCount(); ++i) {
      markup.append(" ").append(child->AttributeName(i));
      markup.append("=\"").append(child->AttributeValue(i)).append("\"");
    }
    markup += '>';
    AppendMarkup(*child, depth + 1, markup);
    markup.append("</").append(text).append(">");
  }
}

// Takes the "text" attribute and then the direct text children: text="A" around the text "B" gives
// "AB". Text inside child elements is left out, because those are built as nodes of their own.
std::string GatherPlainText(const XmlNodeInterface& xml) {
  std::string text = xml.FindAttribute("text");
  for (const XmlNodeInterface* child = xml.FirstChild(); child; child = child->NextSibling()) {
    if (child->Type() == XmlNodeType::kText) text += child->Text();
  }
  return text;
}

/// Answers whether the children of `xml` are still to be built as nodes.
bool ReadTextContent(const XmlNodeInterface& xml, int depth, SvgText& node) {
  // The syntax is itself an attribute, so ReadAttributes must have run before. In the other syntax
  // the child elements become part of the markup string, and building them too would show them
  // twice.
  const bool isPlain = node.GetTextSyntax() == SvgTextSyntax::kSvg;
  std::string content;
  if (isPlain) {
    content = GatherPlainText(xml);
  } else {
    AppendMarkup(xml, depth, content);
  }
  if (!content.empty()) node.SetText(content);
  return isPlain;
}

}  // namespace

bool SvgTreeBuilder::BuildRoot(const XmlNodeInterface& svg) {
  if (!build_.mergeMode) {
    // The result is used without a test, so the element table must contain "svg".
    const SvgElement& element = *SvgNodeFactory::Find("svg");
    build_.root = As<SvgRoot>(CreateNode(element, nullptr).Get());
    if (!build_.root) return false;
    build_.root->SetIdText("SVG");
    ReadAttributes(svg, element, *build_.root);
    // One unit of the markup becomes kTwipsPerPixel units of the display tree. In merge mode this
    // step is skipped, as the root has its transform from the build before.
    build_.root->SetBaseTransform(
        MakeSvgTransform(SvgTransformType::kScale, {kTwipsPerPixel, kTwipsPerPixel}));
  }
  if (!build_.root) return false;
  BuildChildren(svg, *build_.root, 1);
  return true;
}

void SvgTreeBuilder::BuildChildren(const XmlNodeInterface& xml, SvgNode& parent, int depth) {
  for (const XmlNodeInterface* child = xml.FirstChild(); child; child = child->NextSibling()) {
    if (child->Type() == XmlNodeType::kElement) BuildElement(*child, parent, depth + 1);
  }
}

void SvgTreeBuilder::BuildElement(const XmlNodeInterface& xml, SvgNode& parent, int depth) {
  const SvgElement* element = SvgNodeFactory::Find(xml.Text());
  // The name is tested before the depth, so an unknown element reports no limit. Its children are
  // not visited either.
  if (!element || !IsWithinDepth(depth)) return;
  const std::string id = SvgSyntax::CollapseWhiteSpace(xml.FindAttribute("id")).value_or("");
  CountedPtr<SvgNode> node = FindReusableNode(*element, id);
  if (!node) node = CreateNode(*element, &parent);
  // Reuse goes by id alone, so the node found may be of another class than the element. The
  // element is then skipped, and the casts below rely on this test.
  if (!node || !node->IsType(element->classId)) return;

  const FourCC kind = element->classId;
  if (kind == SvgRect::kClassId || kind == SvgImage::kClassId) ReadAttach(xml);
  node->SetIdText(id);
  ReadAttributes(xml, *element, *node);
  node->InheritFromParent();
  // The target is the parent in the markup, even when another instance holds the node in the
  // display tree.
  if (auto* animation = As<SvgAnimate>(node.Get())) animation->SetTarget(&parent);
  if (kind == SvgImage::kClassId) ReadImageHref(xml, static_cast<SvgImage&>(*node));
  if (kind == SvgUse::kClassId) ReadUseHref(xml, static_cast<SvgUse&>(*node));
  // The cast relies on the element table giving the font group to text elements only.
  if (element->groups.Has(SvgAttributeGroup::kFont)) static_cast<SvgText&>(*node).SetFontKey(build_.fontKey);
  const bool hasChildNodes =
      kind != SvgText::kClassId || ReadTextContent(xml, depth, static_cast<SvgText&>(*node));
  if (auto* shape = As<SvgShape>(node.Get())) shape->RebuildGeometry();
  if (hasChildNodes) BuildChildren(xml, *node, depth);
}

SvgNode* SvgTreeBuilder::FindReusableNode(const SvgElement& element, std::string_view id) const {
  return build_.mergeMode && element.classId != SvgUse::kClassId ? build_.idMap->Find(id) : nullptr;
}

// The count rises before anything can fail, so refused nodes count too, while reused nodes do not
// pass through here. A null `parent` hangs the node in the document's root.
CountedPtr<SvgNode> SvgTreeBuilder::CreateNode(const SvgElement& element, SvgNode* parent) {
  if (!IsWithin(++nodeCount_, kMaxSvgNodes, "elements in a drawing") || !DisplayInstance::CanCreate())
    return nullptr;
  Doc& doc = *build_.rootDoc;
  CountedPtr<SvgNode> node = element.create();
  node->SetIdMap(build_.idMap.Get());
  node->SetOwningDoc(&doc);
  node->SetDictionary(&doc.GetCharacters());
  node->SetFlag(CharFlag::kPlacedCharacter);
  node->SetDepth(kNodeDepth);

  // Reading the target also clears it, so it serves a single node. If the instance has gone in the
  // meantime, the weak pointer yields null and the parent holds the node as usual.
  DisplayInstance* holder = std::exchange(attachTarget_, {}).Get();
  if (!holder) holder = parent ? parent : doc.GetRoot();
  if (!holder->AddChild(node.Get())) return nullptr;

  if (auto* root = As<SvgRoot>(node.Get()); root && parent) root->SetNested();
  // The character id advances only for nodes that take a shape record. The counter lives in the
  // build, so it outlasts this builder.
  if (auto* shape = As<SvgShape>(node.Get()); shape && element.classId != SvgUse::kClassId) {
    shape->AttachShapeRecord(doc.GetCharacters(), build_.nextCharacterId++);
  }
  return node;
}

void SvgTreeBuilder::ReadAttach(const XmlNodeInterface& xml) {
  const std::string_view name = xml.FindAttribute("attach");
  if (name.empty() || !IsWithin(++attachCount_, kMaxSvgAttachSearches, "attached elements")) return;
  attachTarget_ = build_.rootDoc->GetRoot()->FindDescendant(name);
}

void SvgTreeBuilder::ReadImageHref(const XmlNodeInterface& xml, SvgImage& image) {
  const char* href = xml.FindAttribute("xlink:href");
  if (*href == '\0' || !build_.services) return;
  const std::optional<String> url = SvgSyntax::ResolveHref(build_.baseUrl.c_str(), href);
  // Only an address that could be resolved uses up a download. The count is shared with
  // ReadUseHref, where symbols are free because they load nothing.
  if (url && IsWithin(++loadCount_, kMaxSvgLoads, "downloads of a drawing"))
    image.StartLoad(*build_.services, url->Text());
}

void SvgTreeBuilder::ReadUseHref(const XmlNodeInterface& xml, SvgUse& use) {
  const std::optional<SvgMovieHref> href = SvgSyntax::ParseMovieHref(xml.FindAttribute("xlink:href"));
  if (href && (href->isSymbol || IsWithin(++loadCount_, kMaxSvgLoads, "downloads of a drawing")))
    use.SetHref(*href);
}

}  // namespace reelpane
