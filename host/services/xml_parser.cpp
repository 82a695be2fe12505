/*
 * Parses XML with expat into a tree of linked nodes, within limits on size, depth, declarations
 * and entity expansion. Parse gives the text to a new Tree, whose handlers hang each node under
 * the innermost open element. Breaking a limit stops the parse and leaves no tree, except that
 * elements nested too deeply are at first just left out. The tree owns its nodes, so pointers from
 * TopNode last until the next Parse or the parser's end.
 */
#include "host/services/xml_parser.h"

// expat declares its guard against entity bombs only with this.
#define XML_DTD
#include <expat.h>

#include <charconv>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "host/services/limits.h"

namespace reelpane::host {
namespace {

struct Attribute {
  std::string name;
  std::string value;
};

// Text is the name for an element and the content for a run of text. The links do not own their
// targets.
struct Node final : XmlNodeInterface {
  XmlNodeType Type() const override { return type; }
  const XmlNodeInterface* FirstChild() const override { return firstChild; }
  const XmlNodeInterface* NextSibling() const override { return nextSibling; }
  const char* Text() const override { return text.c_str(); }
  uint32_t AttributeCount() const override { return static_cast<uint32_t>(attributes.size()); }
  const char* AttributeName(uint32_t index) const override {
    return index < attributes.size() ? attributes[index].name.c_str() : "";
  }
  const char* AttributeValue(uint32_t index) const override {
    return index < attributes.size() ? attributes[index].value.c_str() : "";
  }
  // A missing attribute gives the same empty string as an empty one.
  const char* FindAttribute(const char* name) const override {
    const std::string_view wanted = name;
    for (const Attribute& attribute : attributes) {
      if (attribute.name == wanted) return attribute.value.c_str();
    }
    return "";
  }
  // Reads the leading decimal number, so "12px" gives 12. With "", "abc" or a number too large for
  // 32 bits it answers false and leaves `out` alone.
  bool GetOption(const char* name, int32_t* out) const override {
    const std::string_view value = FindAttribute(name);
    return std::from_chars(value.data(), value.data() + value.size(), *out).ec == std::errc();
  }

  XmlNodeType type = XmlNodeType::kOther;
  std::string text;
  std::vector<Attribute> attributes;
  Node* firstChild = nullptr;
  // Lets AddNode append without walking along the siblings.
  Node* lastChild = nullptr;
  Node* nextSibling = nullptr;
};

}  // namespace

/// The nodes of one text. They lie side by side, so that freeing them does not recurse.
class XmlParser::Tree {
 public:
  // The top node is made by hand because AddNode needs an open parent. The second node stays open
  // beneath it and becomes the parent of the document's outermost element.
  Tree() {
    open_.push_back(&nodes_.emplace_back());
    open_.push_back(&AddNode(XmlNodeType::kOther));
  }

  /// Answers what is wrong with the text, or nothing.
  std::string Read(const char* text, int size) {
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr),
                                                                              XML_ParserFree);
    if (!parser) return "out of memory";
    parser_ = parser.get();
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &Call<&Tree::StartElement>, &Call<&Tree::EndElement>);
    XML_SetCharacterDataHandler(parser_, &Call<&Tree::AddText>);
    const auto countDeclaration = [](void* tree, auto...) { static_cast<Tree*>(tree)->CountDeclaration(); };
    XML_SetEntityDeclHandler(parser_, countDeclaration);
    XML_SetAttlistDeclHandler(parser_, countDeclaration);
    // expat compares all bytes processed with those of the text itself, so this factor allows
    // about kMaxXmlExpansion bytes beyond the text, whatever its size. If that limit were 1000, a
    // text of 500 bytes would get the factor 3, or 1500 bytes in total. The max avoids a division
    // by zero for an empty text.
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(
        parser_, 1 + static_cast<float>(kMaxXmlExpansion) / static_cast<float>(std::max(size, 1)));
    if (XML_Parse(parser_, text, size, XML_TRUE) == XML_STATUS_OK) return {};
    if (XML_GetErrorCode(parser_) == XML_ERROR_AMPLIFICATION_LIMIT_BREACH) exceededLimit_ = "XML entities";
    // A stop by Refuse reaches expat as an aborted parse, so the limit is reported ahead of
    // expat's own message.
    if (exceededLimit_) return std::string("limit exceeded: ") + exceededLimit_;
    return "line " + std::to_string(XML_GetCurrentLineNumber(parser_)) + ": " +
           XML_ErrorString(XML_GetErrorCode(parser_));
  }

  const Node& Top() const { return nodes_.front(); }
  bool DroppedElements() const { return droppedElements_; }

 private:
  // Makes a plain function of a member function, as expat's C interface needs; the user data set
  // in Read is the tree.
  template <auto kHandler, typename... Arguments>
  static void Call(void* tree, Arguments... arguments) {
    (static_cast<Tree*>(tree)->*kHandler)(arguments...);
  }

  void StartElement(const char* name, const char** attributes) {
    // open_ already holds two nodes at the outermost element, so kMaxXmlDepth - 1 levels of
    // elements are kept. A dropped element is not pushed, so whatever lies inside it is dropped as
    // well.
    if (open_.size() > kMaxXmlDepth) {
      droppedElements_ = true;
      if (++droppedDepth_ > kMaxXmlOpenElements) Refuse("XML nesting");
      return;
    }
    Node& element = AddNode(XmlNodeType::kElement);
    // Pushed before anything is charged, because expat may still report the end of an empty
    // element after a stop, and EndElement then pops it.
    open_.push_back(&element);
    if (Charge(std::strlen(name))) element.text = name;
    // expat passes names and values in turn, with a null pointer at the end.
    for (const char** pair = attributes; *pair; pair += 2) {
      if (!Charge(2 * sizeof(Attribute) + std::strlen(pair[0]) + std::strlen(pair[1]))) return;
      element.attributes.push_back({pair[0], pair[1]});
    }
  }

  void EndElement(const char*) {
    // Elements close in reverse order, so while dropped ones are open, an end belongs to one of
    // them and open_ must stay as it is.
    if (droppedDepth_ > 0) {
      --droppedDepth_;
    } else {
      open_.pop_back();
    }
  }

  /// expat hands over one run of text in several pieces.
  void AddText(const char* text, int length) {
    if (droppedDepth_ > 0 || !Charge(2 * static_cast<size_t>(length))) return;
    Node* last = open_.back()->lastChild;
    // Only a text node that is still the last child is extended, so a<b/>c becomes text, element,
    // text.
    if (!last || last->type != XmlNodeType::kText) last = &AddNode(XmlNodeType::kText);
    last->text.append(text, length);
  }

  void CountDeclaration() {
    if (++declarations_ > kMaxXmlDeclarations) Refuse("XML declarations");
  }

  Node& AddNode(XmlNodeType type) {
    // The answer is ignored: the node is added even over the limit, so that callers get a valid
    // reference while the parser stops.
    Charge(sizeof(Node));
    Node& parent = *open_.back();
    Node& node = nodes_.emplace_back();
    node.type = type;
    (parent.lastChild ? parent.lastChild->nextSibling : parent.firstChild) = &node;
    parent.lastChild = &node;
    return node;
  }

  // Adds to a running total for the whole tree. It answers false once any limit has been broken,
  // not only this one, and callers then skip the copying.
  bool Charge(size_t bytes) {
    bytes_ += bytes;
    if (bytes_ > kMaxXmlBytes) Refuse("XML size");
    return !exceededLimit_;
  }

  void Refuse(const char* limit) {
    exceededLimit_ = limit;
    XML_StopParser(parser_, XML_FALSE);
  }

  XML_Parser parser_ = nullptr;  ///< Only during Read.
  // A deque keeps its elements in place as it grows at the end. The links between nodes and the
  // pointers in open_ depend on that.
  std::deque<Node> nodes_;
  std::vector<Node*> open_;
  // How many dropped elements are open now, not how many were dropped in total.
  size_t droppedDepth_ = 0;
  size_t bytes_ = 0;
  size_t declarations_ = 0;
  bool droppedElements_ = false;
  const char* exceededLimit_ = nullptr;
};

XmlParser::XmlParser(Transcript& transcript) : transcript_(transcript) {}

XmlParser::~XmlParser() = default;

bool XmlParser::Parse(const void* text, uint32_t size, const char* title) {
  // The old tree goes first, so after a failure TopNode answers null and not the previous
  // document.
  tree_.reset();
  // expat refuses anything before an XML declaration, but drawings often begin with a blank line.
  std::string_view rest(static_cast<const char*>(text), size);
  // For a text of nothing but blanks the search finds no position, and min turns that into the
  // full length, leaving an empty text.
  rest.remove_prefix(std::min(rest.find_first_not_of(" \t\r\n"), rest.size()));

  auto tree = std::make_unique<Tree>();
  // A text that is too large never reaches expat.
  const std::string problem = size > kMaxXmlBytes ? "limit exceeded: XML size"
                                                  : tree->Read(rest.data(), static_cast<int>(rest.size()));
  if (!problem.empty()) {
    transcript_.Complain(std::string(title) + ": " + problem);
    return false;
  }
  // Left-out elements bring a complaint, but the rest of the tree is kept and Parse succeeds.
  if (tree->DroppedElements()) transcript_.Complain("limit exceeded: XML nesting");
  tree_ = std::move(tree);
  return true;
}

const XmlNodeInterface* XmlParser::TopNode() const { return tree_ ? &tree_->Top() : nullptr; }

}  // namespace reelpane::host
