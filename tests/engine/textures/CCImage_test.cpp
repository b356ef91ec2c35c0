/*
 * Checks image decoding on real PNG files in a temporary folder: the exact bytes of a good file,
 * and the failure of unusable ones. It needs no engine fixture, so images are made with new and
 * given back with release().
 */
#include "engine/textures/CCImage.h"

#include <gtest/gtest.h>

#include "tests/engine/support/TestImages.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace cc;
using testing_support::Rgba;

TEST(CCImage, DecodesToRgbaRowsFromTheTopWithAlphaPremultiplied) {
  testing_support::TempFolder folder;
  const std::string path = folder.file("two.png");
  ASSERT_TRUE(testing_support::writePng(path, 2, 2, [](int x, int y) {
    if (y == 0) return x == 0 ? Rgba{255, 0, 0, 128} : Rgba{10, 200, 30, 255};
    return x == 0 ? Rgba{255, 255, 255, 0} : Rgba{100, 50, 200, 51};
  }));
  CCImage* image = new CCImage();
  ASSERT_TRUE(image->initWithImageFile(path.c_str()));
  EXPECT_EQ(image->getWidth(), 2u);
  EXPECT_EQ(image->getHeight(), 2u);
  EXPECT_TRUE(image->hasAlpha());
  EXPECT_TRUE(image->isPremultipliedAlpha());
  const unsigned char* data = image->getData();
  // Colours are scaled by alpha / 255: 100, 50, 200 at alpha 51 become 20, 10, 40, and white at
  // alpha 0 becomes 0. These products divide evenly, so the rounding method does not matter.
  const unsigned char expected[16] = {128, 0, 0, 128, 10, 200, 30, 255, 0, 0, 0, 0, 20, 10, 40, 51};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(data[i], expected[i]) << "byte " << i;
  image->release();
}

TEST(CCImage, AMissingEmptyOrCorruptFileFailsWithOneLogLine) {
  testing_support::TempFolder folder;
  const std::string empty = folder.write("empty.png", "");
  // Starts with the valid eight-byte PNG signature, so the failure comes from what follows it.
  const std::string corrupt = folder.write("corrupt.png", "\x89PNG\r\n\x1a\n this is not the rest of a PNG");
  for (const std::string& path : {folder.file("missing.png"), empty, corrupt}) {
    SCOPED_TRACE(path);
    // One capture per path, so the count of one holds for each file separately.
    testing_support::LogCapture capture;
    CCImage* image = new CCImage();
    EXPECT_FALSE(image->initWithImageFile(path.c_str()));
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.text().find(path), std::string::npos);
    // A failed load leaves the size at zero, and the object still has to be released.
    EXPECT_EQ(image->getWidth(), 0u);
    image->release();
  }
}
