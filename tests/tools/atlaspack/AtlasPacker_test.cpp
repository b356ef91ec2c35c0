/*
 * Packs small synthetic pictures into an atlas and checks placement, trimming, the copied texels
 * and the two text outputs, then checks PNG reading and writing separately. Most tests take the
 * same path: set Options, hand pictures to addFrame, call pack, then read frames(), texture(),
 * propertyList() or frameTable(). Placement results are read only after pack has succeeded, which
 * is why its result is asserted first. The pictures carry their own coordinates as colours, so
 * expected values come from the source picture instead of stored reference files. The property
 * list is read back through the engine's own dictionary reader, which ties the written format to
 * what the engine parses.
 */
#include "tools/atlaspack/AtlasPacker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "tests/support/TempFolder.h"

using tools::AtlasPacker;
using tools::Image;

namespace {

// A w x h picture, transparent except for an opaque block whose colour encodes each pixel's place,
// so a misplaced or mirrored copy shows.
Image pictureWithBlock(int w, int h, int bx, int by, int bw, int bh) {
  Image picture(w, h);
  for (int y = by; y < by + bh; ++y) {
    for (int x = bx; x < bx + bw; ++x) {
      std::uint8_t* p = picture.pixel(x, y);
      // Red depends on the column and green on the row, and blue carries the picture's size. The
      // cast keeps the low eight bits: column 40 gives 281, stored as 25. As 7 and 11 are odd,
      // values repeat only after 256 columns or rows, far beyond the sizes used here.
      p[0] = static_cast<std::uint8_t>(x * 7 + 1);
      p[1] = static_cast<std::uint8_t>(y * 11 + 1);
      p[2] = static_cast<std::uint8_t>(w + h);
      p[3] = 255;
    }
  }
  return picture;
}

// With the block covering the whole picture there is nothing to trim, so the packed size equals w
// x h and tests can reason with the sizes they pass in.
Image opaque(int w, int h) { return pictureWithBlock(w, h, 0, 0, w, h); }

// Half-open rectangle: x2 and y2 are the first column and row past the area.
struct Box {
  int x1, y1, x2, y2;
};

// Each frame's stored area grown by the padding; none may overlap another or leave the atlas.
void expectDisjointAndInside(const AtlasPacker& packer, int padding) {
  std::vector<Box> boxes;
  for (const AtlasPacker::Frame& frame : packer.frames()) {
    // Padding is added on the right and bottom only, which is enough to keep a gap between
    // neighbours: a frame 40 wide at x 0 with padding 2 ends at 42, where the next may start. The
    // stored size is used because a turned frame occupies its sides swapped.
    Box box{frame.x, frame.y, frame.x + frame.storedWidth() + padding, frame.y + frame.storedHeight() + padding};
    EXPECT_GE(box.x1, 0) << frame.name;
    EXPECT_GE(box.y1, 0) << frame.name;
    EXPECT_LE(box.x2, packer.width()) << frame.name;
    EXPECT_LE(box.y2, packer.height()) << frame.name;
    for (const Box& other : boxes) {
      // Two boxes are apart when one ends at or before the start of the other on either axis, so
      // touching edges are allowed.
      const bool apart = box.x2 <= other.x1 || other.x2 <= box.x1 || box.y2 <= other.y1 || other.y2 <= box.y1;
      EXPECT_TRUE(apart) << frame.name << " overlaps a frame placed before it";
    }
    // Added after the comparison, so a box is never tested against itself and each pair is tested
    // once.
    boxes.push_back(box);
  }
}

class AtlasPackerTest : public ::testing::Test {
 protected:
  // Empties the engine's autorelease pools after each test, since the dictionaries read in the
  // property list test are not released there by hand.
  void TearDown() override { cc::CCPoolManager::sharedPoolManager()->finalize(); }
  testing_support::TempFolder m_folder;
};

}  // namespace

TEST_F(AtlasPackerTest, ManyFramesOfMixedSizesNeverOverlapAndStayInside) {
  struct Case {
    AtlasPacker::SizeMode mode;
    int padding;
    bool rotation;
  };
  // Both size modes run with and without rotation, and the paddings include 0, where frames may
  // touch.
  const Case cases[] = {
      {AtlasPacker::SizeMode::kPowerOfTwo, 2, false},
      {AtlasPacker::SizeMode::kPowerOfTwo, 0, true},
      {AtlasPacker::SizeMode::kFitted, 3, false},
      {AtlasPacker::SizeMode::kFitted, 1, true},
  };
  for (const Case& c : cases) {
    AtlasPacker::Options options;
    options.sizeMode = c.mode;
    options.padding = c.padding;
    options.allowRotation = c.rotation;
    AtlasPacker packer(options);
    // The seed restarts for each case, so every option set packs the same 60 sizes and a failure
    // can be repeated.
    std::uint32_t seed = 12345;
    std::string error;
    for (int i = 0; i < 60; ++i) {
      // Unsigned arithmetic wraps modulo 2^32, so the overflow is well defined.
      seed = seed * 1664525u + 1013904223u;
      // Widths range from 4 to 93 and heights from 4 to 123. The shifts skip the lowest bits,
      // which repeat with short periods in this kind of generator.
      const int w = 4 + static_cast<int>((seed >> 8) % 90);
      const int h = 4 + static_cast<int>((seed >> 20) % 120);
      ASSERT_TRUE(packer.addFrame("f" + std::to_string(i), "", opaque(w, h), &error)) << error;
    }
    ASSERT_TRUE(packer.pack(&error)) << error;
    SCOPED_TRACE(testing::Message() << "padding " << c.padding << " rotation " << c.rotation);
    expectDisjointAndInside(packer, c.padding);
    if (c.mode == AtlasPacker::SizeMode::kPowerOfTwo) {
      // A power of two shares no bit with the number below it: 128 & 127 is 0, while 96 & 95 is
      // 64.
      EXPECT_EQ(packer.width() & (packer.width() - 1), 0);
      EXPECT_EQ(packer.height() & (packer.height() - 1), 0);
    }
    if (c.rotation) {
      for (const AtlasPacker::Frame& frame : packer.frames()) {
        // Rotation is decided by shape alone: a frame is turned exactly when its trimmed area is
        // taller than wide, so squares stay upright.
        EXPECT_EQ(frame.rotated, frame.trimmed.height > frame.trimmed.width) << frame.name;
      }
    }
  }
}

// Frames are placed by falling height, and equal heights keep the order in which they were added.
// The short frame is added first here to show that insertion order alone does not decide the
// position.
TEST_F(AtlasPackerTest, TallestFirstTreePlacement) {
  AtlasPacker::Options options;
  options.sizeMode = AtlasPacker::SizeMode::kFixed;
  options.fixedWidth = 128;
  options.fixedHeight = 128;
  options.padding = 0;
  AtlasPacker packer(options);
  std::string error;
  ASSERT_TRUE(packer.addFrame("short", "", opaque(40, 30), &error));
  ASSERT_TRUE(packer.addFrame("tall1", "", opaque(40, 50), &error));
  ASSERT_TRUE(packer.addFrame("tall2", "", opaque(40, 50), &error));
  ASSERT_TRUE(packer.addFrame("short2", "", opaque(40, 30), &error));
  ASSERT_TRUE(packer.pack(&error)) << error;
  // frames() keeps the order of the addFrame calls, not of placement, so f[0] is "short" although
  // it is placed third.
  const auto& f = packer.frames();
  EXPECT_EQ(f[1].x, 0);
  EXPECT_EQ(f[1].y, 0);
  EXPECT_EQ(f[2].x, 40);
  EXPECT_EQ(f[2].y, 0);
  // The two tall frames use 80 of the 128 columns. The remaining 48 take this 40 wide frame and
  // leave 8.
  EXPECT_EQ(f[0].x, 80);
  EXPECT_EQ(f[0].y, 0);
  // Eight columns are too few for another 40, so the last frame goes to the left edge under the 50
  // high "tall1".
  EXPECT_EQ(f[3].x, 0);
  EXPECT_EQ(f[3].y, 50);
}

TEST_F(AtlasPackerTest, RefusesWhatCannotBePacked) {
  std::string error;
  {
    AtlasPacker::Options options;
    options.maxSize = 256;
    AtlasPacker packer(options);
    // addFrame accepts a picture wider than the limit; the size is only judged in pack, whose
    // message names the largest atlas allowed.
    ASSERT_TRUE(packer.addFrame("wide", "", opaque(300, 10), &error));
    EXPECT_FALSE(packer.pack(&error));
    EXPECT_NE(error.find("256x256"), std::string::npos) << error;
  }
  {
    AtlasPacker::Options options;
    options.sizeMode = AtlasPacker::SizeMode::kFixed;
    options.fixedWidth = 128;
    options.fixedHeight = 128;
    AtlasPacker packer(options);
    // Each picture fits alone, but beside or below the first only 28 texels remain.
    ASSERT_TRUE(packer.addFrame("a", "", opaque(100, 100), &error));
    ASSERT_TRUE(packer.addFrame("b", "", opaque(100, 100), &error));
    EXPECT_FALSE(packer.pack(&error));
  }
  AtlasPacker packer{AtlasPacker::Options{}};
  // Packing with no frames is an error, yet the packer still accepts frames afterwards.
  EXPECT_FALSE(packer.pack(&error));
  ASSERT_TRUE(packer.addFrame("same", "", opaque(4, 4), &error));
  // Names must be unique because they are the keys of the property list. A picture without any
  // pixels is refused at this stage too.
  EXPECT_FALSE(packer.addFrame("same", "", opaque(4, 4), &error));
  EXPECT_FALSE(packer.addFrame("empty", "", Image(), &error));
}

TEST_F(AtlasPackerTest, TrimKeepsTheOpaqueBoxAndOffsetsItsCentreWithYUp) {
  struct Case {
    int w, h, bx, by, bw, bh;
    double offsetX, offsetY;
  };
  // The offset runs from the centre of the source to the centre of the trimmed box, with y turned
  // upwards: offsetX = bx + bw/2 - w/2 and offsetY = h/2 - (by + bh/2). For the 6 x 6 picture with
  // a 3 x 2 block at (1, 0) this gives 1 + 1.5 - 3 = -0.5 and 3 - (0 + 1) = 2.
  const Case cases[] = {
      {10, 10, 0, 0, 10, 10, 0, 0},       // nothing to trim
      {10, 10, 2, 2, 6, 6, 0, 0},         // centred block
      {10, 10, 0, 0, 4, 4, -3, 3},        // top-left: left and up
      {10, 10, 6, 6, 4, 4, 3, -3},        // bottom-right: right and down
      {6, 6, 1, 0, 3, 2, -0.5, 2},        // odd difference: half a texel
      {7, 5, 6, 4, 1, 1, 3, -2},          // one corner pixel
  };
  for (const Case& c : cases) {
    AtlasPacker packer{AtlasPacker::Options{}};
    std::string error;
    ASSERT_TRUE(packer.addFrame("f", "", pictureWithBlock(c.w, c.h, c.bx, c.by, c.bw, c.bh), &error));
    ASSERT_TRUE(packer.pack(&error));
    const AtlasPacker::Frame& frame = packer.frames()[0];
    SCOPED_TRACE(testing::Message() << "block at " << c.bx << "," << c.by << " size " << c.bw << "x" << c.bh);
    EXPECT_EQ(frame.trimmed.x, c.bx);
    EXPECT_EQ(frame.trimmed.y, c.by);
    EXPECT_EQ(frame.trimmed.width, c.bw);
    EXPECT_EQ(frame.trimmed.height, c.bh);
    EXPECT_DOUBLE_EQ(frame.offsetX(), c.offsetX);
    EXPECT_DOUBLE_EQ(frame.offsetY(), c.offsetY);
    EXPECT_EQ(frame.sourceWidth(), c.w);
    EXPECT_EQ(frame.sourceHeight(), c.h);
  }
  // A fully transparent picture keeps one pixel, so the frame still has a size.
  const AtlasPacker::Rect blank = AtlasPacker::opaqueBounds(Image(8, 6));
  // The kept pixel is the one at half the width and height, (4, 3) for 8 x 6.
  EXPECT_EQ(blank.width, 1);
  EXPECT_EQ(blank.height, 1);
  EXPECT_EQ(blank.x, 4);
  EXPECT_EQ(blank.y, 3);
}

TEST_F(AtlasPackerTest, TextureHoldsEachTrimmedFrameAtItsPlaceUprightOrTurnedClockwise) {
  for (bool rotation : {false, true}) {
    AtlasPacker::Options options;
    options.allowRotation = rotation;
    AtlasPacker packer(options);
    std::string error;
    // The block is 6 x 17, taller than wide, so it is turned whenever rotation is allowed. Its
    // margins also make the trimmed origin (3, 5) differ from the picture's origin.
    const Image source = pictureWithBlock(20, 30, 3, 5, 6, 17);
    ASSERT_TRUE(packer.addFrame("tall", "", source, &error));
    ASSERT_TRUE(packer.addFrame("square", "", opaque(9, 9), &error));
    ASSERT_TRUE(packer.pack(&error));
    const AtlasPacker::Frame& frame = packer.frames()[0];
    ASSERT_EQ(frame.rotated, rotation);
    const Image atlas = packer.texture();
    for (int y = 0; y < frame.trimmed.height; ++y) {
      for (int x = 0; x < frame.trimmed.width; ++x) {
        // Clockwise: the top-left source pixel lands at the stored area's top-right.
        const int ax = rotation ? frame.x + frame.trimmed.height - 1 - y : frame.x + x;
        // A turned source row runs down the atlas, and the stored area is 17 x 6. The block's last
        // pixel, (5, 16), therefore lands at (frame.x, frame.y + 5).
        const int ay = rotation ? frame.y + x : frame.y + y;
        const std::uint8_t* expected = source.pixel(frame.trimmed.x + x, frame.trimmed.y + y);
        const std::uint8_t* actual = atlas.pixel(ax, ay);
        // Comparing whole vectors makes a failure print all four channels of both pixels.
        ASSERT_EQ(std::vector<std::uint8_t>(actual, actual + 4), std::vector<std::uint8_t>(expected, expected + 4))
            << "source pixel " << x << "," << y << (rotation ? " rotated" : "");
      }
    }
  }
}

TEST_F(AtlasPackerTest, PropertyListReadsBackThroughTheEngineReader) {
  AtlasPacker::Options options;
  options.allowRotation = true;
  AtlasPacker packer(options);
  std::string error;
  // This frame has a half-texel offset that must survive being written as text. The next one has a
  // name with characters that XML must escape, and a shape that gets turned.
  ASSERT_TRUE(packer.addFrame("KXModelSprite_ID7", "hero", pictureWithBlock(6, 6, 1, 0, 3, 2), &error));
  ASSERT_TRUE(packer.addFrame("a<&>b", "", pictureWithBlock(10, 40, 0, 0, 10, 40), &error));
  ASSERT_TRUE(packer.pack(&error));
  const std::string path = m_folder.write("atlas_ID3.plist", packer.propertyList("atlas_ID3.png"));

  cc::CCDictionary* root = cc::CCDictionary::createWithContentsOfFile(path.c_str());
  ASSERT_NE(root, nullptr);
  // The cast gives null when the key is absent or holds another type, so the assertions below
  // cover both.
  cc::CCDictionary* frames = dynamic_cast<cc::CCDictionary*>(root->objectForKey("frames"));
  cc::CCDictionary* metadata = dynamic_cast<cc::CCDictionary*>(root->objectForKey("metadata"));
  ASSERT_NE(frames, nullptr);
  ASSERT_NE(metadata, nullptr);
  EXPECT_EQ(frames->count(), 2u);
  EXPECT_EQ(metadata->valueForKey("format")->intValue(), 2);
  EXPECT_EQ(metadata->valueForKey("textureFileName")->m_sString, "atlas_ID3.png");
  const cc::CCPoint size = metadata->valueForKey("size")->pointValue();
  EXPECT_EQ(size.x, static_cast<float>(packer.width()));
  EXPECT_EQ(size.y, static_cast<float>(packer.height()));

  for (const AtlasPacker::Frame& frame : packer.frames()) {
    SCOPED_TRACE(frame.name);
    // Looking up the unescaped name shows that escaping is undone on reading.
    cc::CCDictionary* entry = dynamic_cast<cc::CCDictionary*>(frames->objectForKey(frame.name));
    ASSERT_NE(entry, nullptr);
    const cc::CCRect rect = entry->valueForKey("frame")->rectValue();
    EXPECT_EQ(rect.origin.x, frame.x);
    EXPECT_EQ(rect.origin.y, frame.y);
    // The rectangle lists the upright size even for a turned frame: 10 x 40 here, although it
    // covers 40 x 10 in the atlas. A reader needs the rotated flag to swap the sides.
    EXPECT_EQ(rect.size.width, frame.trimmed.width);
    EXPECT_EQ(rect.size.height, frame.trimmed.height);
    const cc::CCPoint offset = entry->valueForKey("offset")->pointValue();
    EXPECT_FLOAT_EQ(offset.x, static_cast<float>(frame.offsetX()));
    EXPECT_FLOAT_EQ(offset.y, static_cast<float>(frame.offsetY()));
    EXPECT_EQ(entry->valueForKey("rotated")->boolValue(), frame.rotated);
    const cc::CCRect colour = entry->valueForKey("sourceColorRect")->rectValue();
    EXPECT_EQ(colour.origin.x, frame.trimmed.x);
    EXPECT_EQ(colour.origin.y, frame.trimmed.y);
    EXPECT_EQ(colour.size.width, frame.trimmed.width);
    const cc::CCPoint source = entry->valueForKey("sourceSize")->pointValue();
    EXPECT_EQ(source.x, frame.sourceWidth());
    EXPECT_EQ(source.y, frame.sourceHeight());
  }
  // Confirms that the loop really met a turned frame and a fractional offset.
  EXPECT_TRUE(packer.frames()[1].rotated);
  EXPECT_FLOAT_EQ(packer.frames()[0].offsetX(), -0.5f);
}

TEST_F(AtlasPackerTest, FrameTableHasOneRowPerFrameWithTheSpriteNumbers) {
  AtlasPacker packer{AtlasPacker::Options{}};
  std::string error;
  ASSERT_TRUE(packer.addFrame("KXModelSprite_ID7", "coin_0", pictureWithBlock(12, 10, 2, 1, 8, 8), &error));
  ASSERT_TRUE(packer.pack(&error));
  const AtlasPacker::Frame& frame = packer.frames()[0];
  // After the position come the size 8 x 8, the rotated flag, the two offsets, the trimmed box 2,
  // 1, 8, 8 and the source size 12 x 10. Both offsets are 0 because the block is centred: 2 + 4 -
  // 6 and 5 - (1 + 4).
  const std::string expected = "KXModelSprite_ID7\tcoin_0\t" + std::to_string(frame.x) + "\t" +
                               std::to_string(frame.y) + "\t8\t8\t0\t0\t0\t2\t1\t8\t8\t12\t10\n";
  const std::string table = packer.frameTable("atlas_ID1.plist", "atlas_ID1.png");
  // Searching backwards from position 0 can only match at the start, so this is a prefix test. The
  // numbers show what default options give for one small frame.
  EXPECT_EQ(table.rfind("# atlas\tatlas_ID1.plist\ttexture\tatlas_ID1.png\twidth\t128\theight\t128\tpadding\t2\n", 0), 0u)
      << table;
  EXPECT_NE(table.find("\nframe\tlabel\tx\ty\twidth\theight\trotated\t"), std::string::npos);
  EXPECT_EQ(table.substr(table.size() - expected.size()), expected);
}

TEST_F(AtlasPackerTest, PngRoundTripKeepsEveryByte) {
  const Image picture = pictureWithBlock(13, 7, 2, 1, 9, 5);
  std::string error;
  const std::string path = m_folder.file("p.png");
  ASSERT_TRUE(tools::writePng(path, picture, &error)) << error;
  Image back;
  ASSERT_TRUE(tools::readPng(path, &back, &error)) << error;
  EXPECT_EQ(back.width(), 13);
  EXPECT_EQ(back.height(), 7);
  // Comparing the raw bytes covers the transparent margin as well as the coloured block.
  EXPECT_EQ(back.bytes(), picture.bytes());
  EXPECT_FALSE(tools::readPng(m_folder.file("missing.png"), &back, &error));
  EXPECT_NE(error.find("missing.png"), std::string::npos);
  // The text is longer than the eight-byte PNG signature, so its content is what sets it apart,
  // not its length.
  const std::string notPng = m_folder.write("text.png", "plain text, long enough");
  EXPECT_FALSE(tools::readPng(notPng, &back, &error));
  EXPECT_NE(error.find("not a PNG"), std::string::npos);
}
