#pragma once

#include <memory>

#include "framework/com/query.h"
#include "framework/host/xml.h"
#include "host/services/transcript.h"

namespace reelpane::host {

/// The host's XML parser, over expat. It reads no external entity or DTD.
/// An option of a document is an attribute of that name.
class XmlParser : public XmlParserInterface, private XmlDocumentInterface {
 public:
  explicit XmlParser(Transcript& transcript);
  ~XmlParser();

  IUnknown* FindInterface(const Guid& id) { return FindFace<XmlParserInterface>(this, id); }
  XmlDocumentInterface* Document() override { return this; }

 private:
  class Tree;

  bool Parse(const void* text, uint32_t size, const char* title) override;
  const XmlNodeInterface* TopNode() const override;

  Transcript& transcript_;
  std::unique_ptr<Tree> tree_;
};

}  // namespace reelpane::host
