// Usage: make-seeds FOLDER
// Writes FOLDER/NAME/* and the dictionary FOLDER/NAME.dict for each fuzzer.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>

#include "fuzz/seeds/movie_seeds.h"
#include "fuzz/support/content.h"
#include "fuzz/support/script_writer.h"
#include "fuzz/support/svg_writer.h"
#include "svg/support/gzip_writer.h"

namespace reelpane::fuzz {
namespace {

using Seeds = std::vector<std::string>;

// Builds four lists of byte strings, for action code, SVG, marked-up text and whole movies. Some
// seeds are fixed, while others come from writers driven by a Dice with the constant seed 1, so
// that the draws repeat from run to run. main pairs each list with the words that suit it and
// hands both to Write, which replaces the old folder. This constant is the number of generated
// seeds in each list that has them.
constexpr int kMadeUpSeeds = 40;

std::string Text(const swf::Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

Seeds Movies() {
  Seeds seeds;
  for (const MovieBuilder& movie : MovieSeeds()) seeds.push_back(Text(movie.Bytes()));
  return seeds;
}

Seeds Scripts() {
  // Callback for the sort below. It answers b minus c, so 3 and 1 give 2, and the sign tells sort
  // which of the two comes first.
  const Actions byDifference = Actions().Return(Apply(Op::kSubtract, Var("b"), Var("c")));
  const Actions preludes[] = {
      Actions()
          .Set("a", ArrayOf({3, "two", 1.5}))
          .Set("b", "ab,c")
          .Set("c", New("Date"))
          .Set("d", New("Color", {Var("clip")})),
      Actions()
          .Function("f", {"b", "c"}, byDifference)
          .Set("d", ArrayOf({3, 1, 2}))
          .Run(MethodOf(Var("d"), "sort", {Var("f")})),
      Actions()
          .Set("__TabEventCallBackName__", "g")
          .Run(MethodOf(Var("clip"), "duplicateMovieClip", {"copy", 1})),
      Actions().GetUrl2("child.swf", "other").Set("b", ObjectOf({{"x", 1}, {"y", 2}, {"ra", 50}})),
  };
  Dice dice(1);
  Seeds seeds;
  for (int i = 0; i < kMadeUpSeeds; ++i) {
    Actions script = Actions(preludes[i % std::size(preludes)]).Then(ScriptWriter(dice).Statements(6));
    // Only an index that 3 divides uses the pool. As 3 and the 4 preludes share no factor, each
    // prelude comes both with and without it: prelude 0 has it at index 0 and lacks it at 4.
    seeds.push_back(Text((i % 3 ? script : script.UsePool()).Bytes()));
  }
  return seeds;
}

Seeds Drawings() {
  const std::string pictures[] = {
      R"svg(<linearGradient id="a"><stop offset="0" stop-color="red"></stop><stop offset="1" stop-opacity="0.5"></stop></linearGradient>
<rect id="b" width="60" height="40" rx="5" fill="url(#a)" stroke="blue" onclick="go(a=1)" onmouseover="go"></rect>)svg",
      R"svg(<radialGradient id="a"><stop offset="0" stop-color="white"></stop><stop offset="1"></stop></radialGradient>
<mask id="b"><circle cx="30" cy="30" r="30" fill="url(#a)"></circle></mask>
<g id="c" mask="url(#b)"><image id="d" width="60" height="60" xlink:href="photo.jpg"></image></g>)svg",
      R"svg(<frame id="a"><text id="b" font-size="20" font-family="Mine" wrap-width="60">ab c<tspan id="c">abc</tspan></text>
<use id="d" xlink:href="child.swf"></use><frame-anchor x="5" y="5"></frame-anchor></frame>)svg",
      R"svg(<path id="a" d="M5 5L60 9Q70 70 9 60z" stroke="red" stroke-width="4">
<animateTransform attributeName="transform" type="rotate" values="0;90 5 5" dur="1s"></animateTransform>
<animateColor attributeName="fill" values="red;blue" dur="2s" fill="freeze"></animateColor>
<animate attributeName="stroke-width" values="0;9;1" keyTimes="0;0.2;1" dur="0.5s" repeatCount="3"></animate></path>)svg",
  };
  const auto drawing = [](const std::string& content) {
    return R"(<svg width="100" height="100">)" + content + "</svg>";
  };
  // These two need a wrapping of their own: one is packed as gzip, and the other has a DOCTYPE
  // before the root, so that its entity e stands for ab.
  Seeds seeds = {Text(Gzip(drawing(pictures[0]))),
                 R"(<!DOCTYPE svg [<!ENTITY e "ab">]>)" + drawing(R"(<text y="20">&e;</text>)")};
  for (const std::string& picture : pictures) seeds.push_back(drawing(picture));
  Dice dice(1);
  SvgWriter writer(dice);
  for (int i = 0; i < kMadeUpSeeds; ++i) {
    seeds.push_back(drawing(pictures[i % std::size(pictures)] + writer.Element() + writer.Element()));
  }
  return seeds;
}

Seeds Texts() {
  const std::string texts[] = {
      "\1\2 \3\t\1\r\n\2  \3\1\2 \1", "<b>\1<i>\2</i></b><br>\3<tab>&#1;&amp;&eacute;&#x2;",
      "<p align=\"JUSTIFY\">ab c \xC3\xA9 \xE2\x82\xAC d</p><font face='Mine' color=\"#FF8000\">\1</font>"};
  Dice dice(1);
  Seeds seeds;
  for (int i = 0; i < kMadeUpSeeds; ++i) {
    // Three of four seeds start with a font file, joined to the text by ~~~~. The 4 here and the 3
    // texts share no factor, so each text turns up with and without a font. SmallFontFile(4) draws
    // the codes 0 to 3, and the texts use the bytes 1 to 3.
    std::string seed = (i % 4 ? Text(SmallFontFile(4)) + "~~~~" : "") + texts[i % std::size(texts)];
    for (int option = 0; option < 8; ++option) seed += static_cast<char>(dice.Below(256));
    seeds.push_back(seed);
  }
  return seeds;
}

void Write(const std::filesystem::path& folder, const Seeds& seeds, const Words& words) {
  // A shorter list would otherwise leave old files with high numbers among the new ones. Anything
  // else kept in this folder is lost too.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // The index in the list becomes the file name, and binary mode keeps line ends as they are.
  for (size_t i = 0; i < seeds.size(); ++i)
    std::ofstream(folder / std::to_string(i), std::ios::binary) << seeds[i];

  std::ofstream dictionary(folder.string() + ".dict");
  for (const std::string& word : words) {
    if (word.empty() || word.size() >= 64) continue;
    dictionary << '"';
    for (const char ch : word) {
      if (ch >= ' ' && ch <= '~' && ch != '"' && ch != '\\') {
        dictionary << ch;
      } else {
        // Goes through uint8_t because a signed char would widen to a negative int, and the byte
        // C3 would print as ffffffc3. The width lasts for one output, so it is set again for each
        // byte.
        dictionary << "\\x" << std::hex << std::setw(2) << std::setfill('0') << int{static_cast<uint8_t>(ch)}
                   << std::dec;
      }
    }
    dictionary << "\"\n";
  }
}

}  // namespace
}  // namespace reelpane::fuzz

int main(int count, char** arguments) {
  using namespace reelpane::fuzz;
  if (count != 2) return 2;
  const std::filesystem::path folder = arguments[1];
  // Split at bars because some of the words end in a space, which has to stay.
  const Words markup = Split(
      "<b>|</b>|<i>|</i>|<br>|<tab>|<p |</p>|<font "
      "|</font>|align=|face=|color=|\"RIGHT\"|'CENTER'|&#|&#x|&nbsp;|~~~~",
      '|');
  // The markers of files, compressed streams and images inside a movie.
  using namespace std::string_view_literals;
  Words movieWords = ScriptWriter::Vocabulary();
  // The sv suffix keeps the full length of each literal, as some hold a zero byte at which a plain
  // C string would end.
  for (const std::string_view marker :
       {"FWS\5"sv, "CWS\6"sv, "\x78\x9C"sv, "\xFF\xD8"sv, "\xFF\xD9\xFF\xD8"sv, "\xFF\xD9"sv,
        "\xFF\xC0\0\x11\x08"sv, "\xFF\xC2"sv, "\xFF\xC4"sv, "\xFF\xDA"sv, "\xFF\xDB\0\x43"sv,
        "\xFF\xDD\0\4"sv})
    movieWords.emplace_back(marker);
  Write(folder / "actions", Scripts(), ScriptWriter::Vocabulary());
  Write(folder / "svg", Drawings(), SvgWriter::Vocabulary());
  Write(folder / "text", Texts(), markup);
  Write(folder / "movie", Movies(), movieWords);
}
