#pragma once

#include <cstdint>

#include "foundation/unknown.h"

namespace reelpane {

enum class XmlNodeType : int32_t { kOther = 0, kText = 1, kElement = 2 };

/// A node of a parsed document. Nodes and their texts belong to the document and live until it
/// parses again or is destroyed. Texts are UTF-8, end in a NUL, and are never null.
class XmlNodeInterface {
 public:
  virtual XmlNodeType Type() const = 0;
  /// Null when there is none.
  virtual const XmlNodeInterface* FirstChild() const = 0;
  virtual const XmlNodeInterface* NextSibling() const = 0;
  /// An element's name with its prefix, or a text node's text.
  virtual const char* Text() const = 0;

  virtual uint32_t AttributeCount() const = 0;
  virtual const char* AttributeName(uint32_t index) const = 0;
  virtual const char* AttributeValue(uint32_t index) const = 0;
  /// The value of the attribute called `name`; empty when there is none.
  virtual const char* FindAttribute(const char* name) const = 0;

  /// Reads a setting of the host's from a document that it hands to AttachRenderer.
  virtual bool GetOption(const char* name, int32_t* out) const = 0;

 protected:
  ~XmlNodeInterface() = default;
};

/// The document of one parser, which owns it.
class XmlDocumentInterface {
 public:
  /// Replaces the document by what `size` bytes of untrusted text hold. `title` is for messages.
  virtual bool Parse(const void* text, uint32_t size, const char* title) = 0;
  /// Null before a successful Parse. The first child of this node stands for the whole text: its
  /// children are the text's top-level elements.
  virtual const XmlNodeInterface* TopNode() const = 0;

 protected:
  ~XmlDocumentInterface() = default;
};

/// Made by HostObjectInterface::Create.
class XmlParserInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("1102695C-688C-4D3E-8196-B687F55EA0EC");
  static constexpr Guid kClassId = MakeGuid("00887108-6F7B-47F1-A207-4C304F04CCD0");

  /// Borrowed; never null.
  virtual XmlDocumentInterface* Document() = 0;

 protected:
  ~XmlParserInterface() = default;
};

}  // namespace reelpane
