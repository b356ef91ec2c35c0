#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/support/TempFolder.h"
#include "tools/artgen/Art.h"
#include "tools/artgen/ArtSet.h"
#include "tools/artgen/IconFile.h"
#include "tools/common/Image.h"

using tools::ArtSet;
using tools::Image;

namespace {

// Mean absolute RGBA difference between column a of one picture and column b of another.
double columnDifference(const Image& left, int a, const Image& right, int b) {
  double sum = 0;
  for (int y = 0; y < left.height(); ++y) {
    for (int i = 0; i < 4; ++i) sum += std::abs(left.pixel(a, y)[i] - right.pixel(b, y)[i]);
  }
  return sum / (left.height() * 4.0);
}

}  // namespace

TEST(ArtGen, BackgroundLayersJoinSideBySideWithoutASeam) {
  ArtSet set;
  tools::art::drawBackgrounds(set);
  ASSERT_EQ(set.entries().size(), 3u);
  for (const ArtSet::Entry& entry : set.entries()) {
    SCOPED_TRACE(entry.name);
    const Image& image = entry.image;
    const int w = image.width();
    // The step from the last column to the first (the join) is no larger than the ordinary steps
    // between neighbouring columns.
    double worstInside = 0;
    for (int x = 1; x < w; x += 7) worstInside = std::max(worstInside, columnDifference(image, x - 1, image, x));
    EXPECT_LE(columnDifference(image, w - 1, image, 0), worstInside + 0.5);
  }
  EXPECT_EQ(set.find("background_sky")->alphaAt(480, 700), 255);  // the sky is opaque
  EXPECT_EQ(set.find("background_hills")->alphaAt(480, 0), 0);    // the hills leave the sky above
}

TEST(ArtGen, LightMapFallsOffFromTheCentreToNothingAtTheBorder) {
  ArtSet set;
  tools::art::drawEffects(set);
  const Image* light = set.find("light_map");
  ASSERT_NE(light, nullptr);
  const int size = light->width();
  EXPECT_EQ(light->height(), size);
  EXPECT_GT(light->alphaAt(size / 2, size / 2), 240);
  int previous = 256;
  for (int x = size / 2; x < size; x += 4) {
    const int alpha = light->alphaAt(x, size / 2);
    EXPECT_LE(alpha, previous) << "at x " << x;
    previous = alpha;
  }
  for (int i = 0; i < size; ++i) {
    EXPECT_EQ(light->alphaAt(i, 0), 0);
    EXPECT_EQ(light->alphaAt(0, i), 0);
    EXPECT_EQ(light->alphaAt(i, size - 1), 0);
    EXPECT_EQ(light->alphaAt(size - 1, i), 0);
  }
  // The trail strip fades along its length and is strongest along its middle.
  const Image* trail = set.find("trail_map");
  ASSERT_NE(trail, nullptr);
  const int middle = trail->height() / 2;
  EXPECT_GT(trail->alphaAt(0, middle), trail->alphaAt(trail->width() / 2, middle));
  EXPECT_GT(trail->alphaAt(trail->width() / 2, middle), trail->alphaAt(trail->width() - 1, middle));
  EXPECT_GT(trail->alphaAt(4, middle), trail->alphaAt(4, 2));
}

TEST(ArtGen, AnimationFramesShareOneSize) {
  ArtSet set;
  tools::art::drawCharacters(set);
  tools::art::drawCreatures(set);
  tools::art::drawPickups(set);
  tools::art::drawWorld(set);
  // Frames of one animation are NAME_0, NAME_1, ...: every one of them has the first one's size.
  for (const ArtSet::Entry& entry : set.entries()) {
    const size_t underscore = entry.name.rfind('_');
    const std::string stem = entry.name.substr(0, underscore);
    const Image* first = set.find(stem + "_0");
    if (first == nullptr || entry.name.find_first_not_of("0123456789", underscore + 1) != std::string::npos) continue;
    EXPECT_EQ(entry.image.width(), first->width()) << entry.name;
    EXPECT_EQ(entry.image.height(), first->height()) << entry.name;
  }
  EXPECT_NE(set.find("hero_ember_run_5"), nullptr);
  EXPECT_NE(set.find("hero_frost_death_3"), nullptr);
  EXPECT_NE(set.find("coin_7"), nullptr);
}

TEST(IconFile, SdlImageReadsTheLargestEntryWithItsColoursAndTransparency) {
  const std::vector<Image> sizes = tools::art::drawIcon();
  ASSERT_EQ(sizes.size(), 3u);
  EXPECT_EQ(sizes[0].width(), 48);
  EXPECT_EQ(sizes[1].width(), 32);
  EXPECT_EQ(sizes[2].width(), 16);
  const std::string bytes = tools::IconFile::encode(sizes);
  testing_support::TempFolder folder;
  const std::string path = folder.write("icon.ico", bytes);

  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->w, 48);
  EXPECT_EQ(surface->h, 48);
  const Image& expected = sizes[0];
  int mismatches = 0;
  for (int y = 0; y < 48; ++y) {
    const std::uint8_t* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < 48; ++x) {
      const std::uint8_t* want = expected.pixel(x, y);
      // Where the colour is visible it must match; transparent pixels only need to stay transparent.
      if (want[3] == 0) {
        mismatches += row[x * 4 + 3] == 0 ? 0 : 1;
      } else {
        for (int i = 0; i < 4; ++i) mismatches += row[x * 4 + i] == want[i] ? 0 : 1;
      }
    }
  }
  SDL_FreeSurface(surface);
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(expected.alphaAt(0, 0), 0);  // rounded corners: the icon is not a square
}
