/*
 * Checks elements that show outside content: images and movies fetched through the host, and a
 * symbol exported by a movie loaded into the same document. Building the Drawing opens the
 * downloads but moves no data, so a test fills host->files, calls Deliver and then Show to paint
 * the result.
 */
#include "player/swf/movie_loader.h"
#include "support/movie_builder.h"
#include "support/swf/jpeg.h"
#include "svg/support/drawing.h"

namespace reelpane {
namespace {

/// Red on the left, blue on the right.
swf::Bytes Flag() {
  swf::Picture picture = swf::Picture::Plain(32, 16, kRed);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    // Pixels run row by row, 32 to a row, so i % 32 is the column.
    if (i % 32 >= 16) picture.pixels[i] = kBlue;
  }
  return swf::EncodeJpeg(picture);
}

TEST(SvgImage, ShowsItsFillUntilTheFileIsStretchedOverIt) {
  Drawing drawing(R"(<image id='i' x='10' width='80' height='20' xlink:href='pics/flag.jpg'/>
                     <image y='50' width='20' height='20' xlink:href='other.txt'/>)");
  drawing.host->files = {{"http://site/art/pics/flag.jpg", Flag()}, {"http://site/art/other.txt", {1, 2, 3}}};
  // Nothing has been delivered yet, so the default black fill shows.
  EXPECT_THAT(drawing.Pixel(30, 10), IsColor(kBlack));
  drawing.host->Deliver();
  drawing.Show(1);
  // The flag spans x = 10 to 90, and its colours meet at 50.
  EXPECT_THAT(drawing.Pixel(40, 10), IsColor(kRed, 8));
  EXPECT_THAT(drawing.Pixel(60, 10), IsColor(kBlue, 8));
  // Three bytes that are no picture leave the fill in place.
  EXPECT_THAT(drawing.Pixel(10, 60), IsColor(kBlack));

  drawing.Set("i", "width", "40");
  drawing.Show(2);
  // The flag now spans 10 to 50 and its colours meet at 30, so x = 40 has turned from red to blue.
  EXPECT_THAT(drawing.Pixel(40, 10), IsColor(kBlue, 8));
}

TEST(SvgImage, ADownloadMayOutliveItsImage) {
  Drawing drawing("<image id='i' width='80' height='20' xlink:href='flag.jpg'/>");
  drawing.host->files["http://site/art/flag.jpg"] = Flag();
  // The host's list still holds the open stream, so Deliver reaches it after the image has left
  // the tree.
  drawing.root->RemoveChild(drawing.Find("i"));
  drawing.host->Deliver();
  drawing.Show(1);
  EXPECT_TRUE(drawing.InkedRect().IsEmpty());
}

/// A red square that moves from 0 to 50 in the second of two frames.
MovieBuilder& AddSlide(MovieBuilder& timeline) {
  // The second Place gives no id, so it moves the character already there instead of adding one.
  // Returning the builder passed in lets the same steps fill a main timeline or a sprite.
  return timeline.Place({.id = 1}).ShowFrame().Place({.matrix = swf::At(50, 0)}).ShowFrame();
}

TEST(SvgUse, PlaysAMovieAtItsPosition) {
  Drawing drawing("<use id='u' xlink:href='swfs/slide.swf' transform='translate(0 30)'/>");
  MovieBuilder movie(100, 100, 1);
  drawing.host->files["http://site/art/swfs/slide.swf"] =
      AddSlide(movie.DefineBox(1, {0, 0, 10, 10}, kRed)).Bytes();
  drawing.host->Deliver();
  drawing.Set("u", "x", "5");
  drawing.Show(0.1);
  // The x of 5, set after the delivery, adds to the translate of 30 down. The second frame then
  // adds its 50 to the right.
  EXPECT_EQ(drawing.InkedRect(), (IntRect{5, 30, 15, 40}));
  drawing.Show(1.1);
  EXPECT_EQ(drawing.InkedRect(), (IntRect{55, 30, 65, 40}));
}

TEST(SvgUse, IsMaskedInUserUnits) {
  // The mask is declared after the element that names it, so the reference points forward.
  Drawing drawing(R"svg(<use xlink:href='box.swf' mask='url(#m)'/>
                        <mask id='m'><rect x='10' y='10' width='20' height='20' fill='white'/></mask>)svg");
  drawing.host->files["http://site/art/box.swf"] =
      MovieBuilder().DefineBox(1, {0, 0, 50, 50}, kRed).Place({.id = 1}).ShowFrame().Bytes();
  drawing.host->Deliver();
  drawing.Show(0.1);
  EXPECT_EQ(drawing.InkedRect(), (IntRect{10, 10, 30, 30}));
}

TEST(SvgUse, ItsMovieFindsTheDrawingAsItsRoot) {
  Drawing drawing("<use xlink:href='script.swf'/>");
  drawing.host->files["http://site/art/script.swf"] =
      MovieBuilder().Do(Actions().SetMember(Var("_root"), "_name", "renamed")).ShowFrame().Bytes();
  drawing.host->Deliver();
  drawing.Show(0.1);
  // The script renames _root, and the name turns up on the drawing's root rather than on one
  // belonging to the movie.
  EXPECT_EQ(drawing.doc->GetRoot()->GetName(), "renamed");
}

TEST(SvgUse, WaitsForItsSymbolToBeExported) {
  Drawing drawing("<use xlink:href='swf#slide' transform='translate(0 30)'/>");
  MovieBuilder movie(100, 100, 1), sprite;
  movie.DefineBox(1, {0, 0, 10, 10}, kRed).DefineSprite(2, AddSlide(sprite)).Export(2, "slide").ShowFrame();
  // The movie is parsed into the document after the drawing was built, so the use element has to
  // pick up the symbol later. The movie places nothing on its own timeline; the ink comes from the
  // use element.
  const auto loader = MakeCounted<MovieLoader>();
  loader->Attach(drawing.doc.Get());
  loader->AppendData(movie.Bytes());
  loader->Parse();
  drawing.Show(0.1);
  EXPECT_EQ(drawing.InkedRect(), (IntRect{0, 30, 10, 40}));
}

}  // namespace
}  // namespace reelpane
