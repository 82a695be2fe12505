/*
 * Runs web addresses, file paths and Windows paths through resolving, cutting, root finding and
 * the test for relative texts. Resolving drops the last part of the base after its final slash,
 * joins the relative text and then folds the dot segments. The result goes to an out parameter,
 * which may be the base itself.
 */
#include "foundation/url.h"

#include <gmock/gmock.h>

namespace reelpane {
namespace {

TEST(Url, Resolves) {
  // With a host or a root, surplus ".." segments stop at the top; the bare path "films/" has no
  // top, so climbing out is an error. A slash in the query does not count as a directory. An empty
  // base is an error too, yet the relative text is still handed over.
  const struct {
    const char* base;
    const char* relative;
    const char* expected;
    Result result = kOk;
  } cases[] = {
      {"http://h/dir/page.html", "img\\a.gif", "http://h/dir/img/a.gif"},
      {"http://h/dir/page.html?x=/y", "./x", "http://h/dir/x"},
      {"http://h/a/b/page.html", "../x", "http://h/a/x"},
      {"http://h/dir/page.html", "../../../a.gif", "http://h/a.gif"},
      {"http://h/dir/page.html", "/a.gif", "http://h/a.gif"},
      {"http://h", "/a", "http://h/a"},
      {"http://h", "../a", "http://h/a"},
      {"http://h/", "../a", "http://h/a"},
      {"http://h/dir/", "a/../b", "http://h/dir/b"},
      {"http://h/dir/", "a/./../../b", "http://h/b"},
      {"http://h/dir/", "a../b", "http://h/dir/a../b"},
      {"http://h/dir/", "ftp://other/x", "ftp://other/x"},
      {"file:///films/a.swf", "../b.swf", "file:///b.swf"},
      {"file:///home/films/a.swf", "../../../../b.swf", "file:///b.swf"},
      {"file:///home/films/a.swf", "../b.swf", "file:///home/b.swf"},
      {"/home/films", "a.swf", "/home/films/a.swf"},
      {"/home/films/", "../a.swf", "/home/a.swf"},
      // A text from the root keeps it, whether the base has a host, has none, or is a path.
      {"file:///home/films/a.swf", "/srv/b.swf", "file:///srv/b.swf"},
      {"/home/films/", "/srv/b.swf", "/srv/b.swf"},
      {"films/", "/srv/b.swf", "/srv/b.swf"},
      {"films/", "../a.swf", "", kErrBadUrl},
      {"", "b.swf", "b.swf", kErrBadArgument},
      {"http://h/", nullptr, "", kErrBadArgument},
  };
  for (const auto& test : cases) {
    String out;
    EXPECT_EQ(Url::Resolve(test.base, test.relative, out), test.result) << test.expected;
    EXPECT_EQ(out.View(), test.expected);
  }
}

TEST(Url, ResolvesIntoItsOwnBase) {
  String url("http://h/dir/page.html");
  // The base points into the text that receives the result, and the longer result may move that
  // buffer, so the base must be used up before it is overwritten.
  EXPECT_EQ(Url::Resolve(url.CStr(), "a-name-longer-than-the-buffer", url), kOk);
  EXPECT_EQ(url.View(), "http://h/dir/a-name-longer-than-the-buffer");
}

TEST(Url, CutsToTheDirectory) {
  // Query and fragment go first, so the slash in "#!b/c.d" plays no part. The slashes after the
  // scheme are no directory, and a name without any slash stays whole.
  const char* cases[][2] = {{"http://a.b", "http://a.b"},    {"http://h/a/b.swf?x=1", "http://h/a/"},
                            {"http://h/a/#", "http://h/a/"}, {"http://h/a#!b/c.d", "http://h/a"},
                            {"c:\\dir\\a.swf", "c:\\dir\\"}, {"a.swf", "a.swf"}};
  for (const auto& [text, directory] : cases) {
    String url(text);
    EXPECT_EQ(Url::CutToDirectory(url), kOk);
    EXPECT_EQ(url.View(), directory);
  }
}

TEST(Url, FindsTheRoot) {
  // A file address or a server without a share empties the root, while an address of another kind
  // leaves it as it was.
  const char* cases[][2] = {{"http://h", "http://h"}, {"HTTPS://h/x", "HTTPS://h/"},
                            {"file:///x", ""},        {"\\\\server\\share\\x", "\\\\server\\share\\"},
                            {"\\\\server", ""},       {"mailto:x", "untouched"}};
  for (const auto& [url, expected] : cases) {
    String root("untouched");
    Url::GetRoot(url, root);
    EXPECT_EQ(root.View(), expected);
  }
}

TEST(Url, TellsRelativeFromAbsolute) {
  // A colon after a slash or a question mark makes no scheme, and a drive letter without a slash
  // is relative to that drive's directory.
  for (const char* text : {"", "dir/file", "c:file", "a?http://h", "a/b://c"})
    EXPECT_TRUE(Url::IsRelative(text)) << text;
  for (const char* text : {"c:\\dir", "\\\\server", "http://h", "a::b"})
    EXPECT_FALSE(Url::IsRelative(text)) << text;
}

}  // namespace
}  // namespace reelpane
