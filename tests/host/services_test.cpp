/*
 * Runs file downloads against a scratch folder and the XML parser against documents built in
 * memory. A stream reports to its sink, which turns the pieces and the final status into one
 * string to compare; the XML tests walk the parsed tree from its root element. Both share a
 * fixture whose transcript writes into one string stream, so that a test can check what was
 * logged.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <sstream>

#include "framework/com/com_object.h"
#include "host/services/downloads.h"
#include "host/services/file_url.h"
#include "host/services/xml_parser.h"
#include "support/scratch_folder.h"

namespace reelpane::host {
namespace {

using testing::HasSubstr;

class Services : public testing::Test {
 protected:
  std::ostringstream errors_;
  Transcript transcript_{errors_, errors_};
};

/// Writes down each piece in brackets, and how the stream ended.
struct Recorder : StreamSinkInterface {
  IUnknown* FindInterface(const Guid&) { return nullptr; }
  void OnData(uint32_t count) override {
    // The '?' filling stays visible in the record if the stream reads fewer bytes than it
    // announced.
    std::string piece(count, '?');
    stream->Read(piece.data(), count);
    record += "[" + piece + "]";
  }
  void OnEnd(Result status) override { record += status == kOk ? "done" : "failed"; }

  // Not owned: the test holds the reference and must set this before any data comes, since OnData
  // uses it unchecked.
  StreamInterface* stream = nullptr;
  std::string record;
};

TEST_F(Services, StreamsServeOnlyRegularFilesInsideTheFolder) {
  const ScratchFolder scratch;
  const auto content = scratch.Write("content/sub/a b", "12345").parent_path().parent_path();
  // This folder's name begins with "content" too, so comparing paths as plain text prefixes would
  // take the file for one inside.
  const auto secret = scratch.Write("content-private/secret", "secret");
  std::filesystem::create_symlink(secret, content / "escape");
  std::filesystem::create_symlink("/dev/zero", content / "device");
  std::filesystem::create_symlink("sub/a b", content / "alias");
  // Opening a pipe to read normally blocks until a writer comes, and none does here.
  mkfifo((content / "pipe").c_str(), 0600);

  Downloads downloads(transcript_);
  downloads.SetFolder(content);
  downloads.SetPieceSize(3);
  const auto fetch = [&](const std::string& url) {
    errors_.str("");
    const auto sink = MakeComObject<Recorder>();
    const RefPtr<StreamInterface> stream = downloads.NewStream();
    sink->stream = stream.Get();
    stream->SetSink(sink.Get());
    // Opening succeeds even for a URL that is then refused; the failure reaches the sink through
    // OnEnd.
    EXPECT_EQ(stream->Open(url.c_str()), kOk);
    downloads.DeliverEverything();
    return sink->record;
  };

  const std::string base = FileUrl(content) + "/";
  for (const std::string& url : {base + "sub/a%20b?query", base + "sub/../alias", std::string("sub/a b")}) {
    EXPECT_EQ(fetch(url), "[123][45]done") << url;
  }
  // An escaped ".." has to count as a step up, and "%00" must not cut the name down to "alias",
  // which exists.
  for (const std::string& url :
       {FileUrl(secret), secret.string(), base + "../content-private/secret",
        base + "%2E%2E/content-private/secret", base + "escape", base + "device", base + "pipe", base + "sub",
        base + "absent", base + "alias%00x", "file://elsewhere" + (content / "alias").string(),
        std::string("http://example.com/alias")}) {
    EXPECT_EQ(fetch(url), "failed") << url;
    EXPECT_THAT(errors_.str(), HasSubstr(url));
  }
}

class Xml : public Services {
 protected:
  /// The root element, or null.
  const XmlNodeInterface* Parse(const std::string& text) {
    XmlDocumentInterface& document = *parser_->Document();
    return document.Parse(text.data(), text.size(), "text") ? document.TopNode()->FirstChild()->FirstChild()
                                                            : nullptr;
  }

  RefPtr<XmlParserInterface> parser_ = MakeComObject<XmlParser>(transcript_);
};

TEST_F(Xml, GivesElementsAttributesAndWholeTexts) {
  // The internal entity expands, the external one adds nothing, and the comment does not split the
  // text, so one node holds "1&E2".
  const XmlNodeInterface* root = Parse(
      "\n<?xml version='1.0'?><!DOCTYPE a [<!ENTITY e 'E'><!ENTITY x SYSTEM '/etc/passwd'>]>"
      "<a p:q='&e;'>1&amp;&e;&x;<!-- -->2<b/></a>");
  ASSERT_TRUE(root);
  EXPECT_STREQ(root->FindAttribute("p:q"), "E");
  EXPECT_STREQ(root->FindAttribute("absent"), "");
  EXPECT_STREQ(root->FirstChild()->Text(), "1&E2");
  EXPECT_EQ(root->FirstChild()->NextSibling()->Type(), XmlNodeType::kElement);
}

TEST_F(Xml, RefusesEntityBombsAndChains) {
  // Twelve levels of ten copies would grow to 10^12 times "boom"; the chain gives it only once but
  // nests 100,000 deep, so a limit on size alone would not stop it.
  for (const auto& [levels, copies] : {std::pair(12, 10), std::pair(100000, 1)}) {
    std::string text = "<!DOCTYPE a [<!ENTITY e0 'boom'>";
    for (int level = 1; level <= levels; ++level) {
      text += "<!ENTITY e" + std::to_string(level) + " '";
      for (int copy = 0; copy < copies; ++copy) text += "&e" + std::to_string(level - 1) + ";";
      text += "'>";
    }
    EXPECT_FALSE(Parse(text + "]><a>&e" + std::to_string(levels) + ";</a>")) << levels;
  }
}

TEST_F(Xml, DropsWhatIsNestedTooDeeplyAndKeepsTheRest) {
  std::string opening, closing;
  for (int level = 0; level < 100000; ++level) {
    opening += "<g>";
    closing += "</g>";
  }
  const XmlNodeInterface* root = Parse("<a>" + opening + closing + "<b/></a>");
  ASSERT_TRUE(root);
  size_t depth = 0;
  for (const XmlNodeInterface* node = root; node; node = node->FirstChild()) ++depth;
  EXPECT_LE(depth, kMaxXmlDepth);
  // The closing tags of dropped elements must still be paired up, or 'b' would not end up as the
  // sibling of the first 'g'.
  EXPECT_STREQ(root->FirstChild()->NextSibling()->Text(), "b");
  EXPECT_THAT(errors_.str(), HasSubstr("XML nesting"));
}

}  // namespace
}  // namespace reelpane::host
