/*
 * Feeds generated plist atlases to the shared sprite frame cache and checks the frames, textures
 * and log lines that come out. The fixture points the resource root at a temporary folder holding
 * a 64 x 32 PNG, so the tests name atlases by paths relative to it. The cache outlives a single
 * load: the base fixture purges it after each test, and the table test also empties it between
 * cases that share a frame name.
 */
#include "engine/sprites/CCSpriteFrameCache.h"

#include <gtest/gtest.h>

#include "engine/platform/CCFileUtils.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"
#include "tests/engine/support/EngineFixture.h"
#include "tests/engine/support/TestImages.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace cc;

namespace {

// Empty metadata leaves the whole metadata key out instead of writing an empty dict; that is how a
// test leaves the texture unnamed.
std::string plist(const std::string& frames, const std::string& metadata) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n<key>frames</key><dict>" + frames +
         "</dict>\n" + (metadata.empty() ? std::string() : "<key>metadata</key><dict>" + metadata + "</dict>") +
         "</dict></plist>\n";
}

// The format is written as 2 even for frames laid out as format 0, 1 or 3, so the right result
// depends on the keys inside each frame, not on this number.
std::string textureFile(const std::string& name) {
  return "<key>format</key><integer>2</integer><key>textureFileName</key><string>" + name + "</string>";
}

class CCSpriteFrameCacheTest : public testing_support::HeadlessEngine {
 protected:
  void SetUp() override {
    HeadlessEngine::SetUp();
    // Read before the root is replaced. The file utils are shared between tests, so TearDown needs
    // this value to keep later tests from resolving paths in this test's folder.
    m_previousRoot = CCFileUtils::sharedFileUtils()->getResourceRoot();
    CCFileUtils::sharedFileUtils()->setResourceRoot(m_folder.path());
    m_folder.write("atlases/.keep", "");
    // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown, so the
    // old root comes back either way.
    ASSERT_TRUE(testing_support::writeSolidPng(m_folder.file("atlases/sheet.png"), 64, 32, {0, 0, 255, 255}));
  }
  void TearDown() override {
    CCFileUtils::sharedFileUtils()->setResourceRoot(m_previousRoot);
    HeadlessEngine::TearDown();
  }
  CCSpriteFrameCache* cache() { return CCSpriteFrameCache::sharedSpriteFrameCache(); }

  testing_support::TempFolder m_folder;
  std::string m_previousRoot;
};

}  // namespace

TEST_F(CCSpriteFrameCacheTest, ReadsEachKeySetWithRotationTrimOffsetAndAliases) {
  // One frame layout and what must be read from it. The expected rect has the upright, displayed
  // size even when the region is stored turned in the texture.
  struct Case {
    const char* name;
    std::string frame;
    CCRect rect;
    bool rotated;
    CCPoint offset;
    CCSize original;
  };
  // The first case gives originalWidth as -14 and expects 14, so the sign is dropped. The rotated
  // format 2 frame already lists its upright 10 x 12 and is taken as it is, while format 3 without
  // spriteSize has to swap 12 x 10.
  const Case cases[] = {
      {"format 0",
       "<key>x</key><real>2</real><key>y</key><real>4</real><key>width</key><real>10</real><key>height</key>"
       "<real>12</real><key>offsetX</key><real>1</real><key>offsetY</key><real>-1</real><key>originalWidth</key>"
       "<real>-14</real><key>originalHeight</key><real>16</real>",
       {2, 4, 10, 12},
       false,
       {1, -1},
       {14, 16}},
      {"format 1",
       "<key>frame</key><string>{{2,4},{10,12}}</string><key>offset</key><string>{1,-1}</string>"
       "<key>sourceColorRect</key><string>{{3,1},{10,12}}</string><key>sourceSize</key><string>{14,16}</string>",
       {2, 4, 10, 12},
       false,
       {1, -1},
       {14, 16}},
      {"format 2, rotated",
       "<key>frame</key><string>{{2,4},{10,12}}</string><key>offset</key><string>{0,0}</string>"
       "<key>rotated</key><true/><key>sourceColorRect</key><string>{{0,0},{10,12}}</string>"
       "<key>sourceSize</key><string>{10,12}</string>",
       {2, 4, 10, 12},
       true,
       {0, 0},
       {10, 12}},
      {"format 3 without a sprite size: the region turned upright",
       "<key>spriteOffset</key><string>{0,0}</string><key>spriteSourceSize</key><string>{10,12}</string>"
       "<key>textureRect</key><string>{{30,4},{12,10}}</string><key>textureRotated</key><true/>",
       {30, 4, 10, 12},
       true,
       {0, 0},
       {10, 12}},
      // The region as stored, turned: 12 x 10 in the texture for a 10 x 12 image.
      {"format 3, rotated",
       "<key>aliases</key><array><string>alias.png</string></array><key>spriteOffset</key><string>{2,3}</string>"
       "<key>spriteSize</key><string>{10,12}</string><key>spriteSourceSize</key><string>{20,20}</string>"
       "<key>textureRect</key><string>{{30,4},{12,10}}</string><key>textureRotated</key><true/>",
       {30, 4, 10, 12},
       true,
       {2, 3},
       {20, 20}},
  };
  int index = 0;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // A new file name for each case, so that no case depends on whether a plist added earlier is
    // read again.
    const std::string name = "atlases/case" + std::to_string(index++) + ".plist";
    m_folder.write(name, plist("<key>hero.png</key><dict>" + test.frame + "</dict>", textureFile("sheet.png")));
    // Without this a case that loaded nothing could pass on the hero.png left by the one before:
    // the first two cases expect identical values.
    cache()->removeSpriteFrames();
    cache()->addSpriteFramesWithFile(name.c_str());
    CCSpriteFrame* frame = cache()->spriteFrameByName("hero.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->getRect().equals(test.rect));
    EXPECT_EQ(frame->isRotated(), test.rotated);
    EXPECT_TRUE(frame->getOffset().equals(test.offset));
    EXPECT_TRUE(frame->getOriginalSize().equals(test.original));
    // The metadata says only sheet.png, yet the key is atlases/sheet.png: the name is resolved
    // against the folder of the plist.
    EXPECT_EQ(frame->getTexture(), CCTextureCache::sharedTextureCache()->textureForKey("atlases/sheet.png"));
  }
  // Only the last case declares the alias, and nothing empties the cache after it. Both names must
  // lead to the same frame object, not to two equal ones.
  EXPECT_EQ(cache()->spriteFrameByName("alias.png"), cache()->spriteFrameByName("hero.png"));
}

TEST_F(CCSpriteFrameCacheTest, TheTextureIsNamedBesideThePlistOrTakenFromThePlistName) {
  m_folder.write("atlases/sheet.plist", plist("<key>a</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>"
                                              "<key>sourceSize</key><string>{8,8}</string></dict>",
                                              ""));
  cache()->addSpriteFramesWithFile("atlases/sheet.plist");
  ASSERT_NE(cache()->spriteFrameByName("a"), nullptr);
  // 64 is the width of the PNG written in SetUp, which shows that atlases/sheet.plist led to
  // atlases/sheet.png.
  EXPECT_EQ(cache()->spriteFrameByName("a")->getTexture()->getPixelsWide(), 64u);

  // Added before: skipped, so nothing is logged as a duplicate.
  testing_support::LogCapture capture;
  cache()->addSpriteFramesWithFile("atlases/sheet.plist");
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_EQ(cache()->count(), 1u);
}

TEST_F(CCSpriteFrameCacheTest, BadAtlasesAddNothingWithALogLine) {
  const std::string frame =
      "<key>a</key><dict><key>frame</key><string>{{0,0},{8,8}}</string><key>sourceSize</key><string>{8,8}</string>"
      "</dict>";
  m_folder.write("atlases/missing-texture.plist", plist(frame, textureFile("nowhere.png")));
  // Counted from atlases, the first step up reaches the resource root and the next two go above
  // it. The log must give that as the reason, not merely a missing file.
  m_folder.write("atlases/escaping.plist", plist(frame, textureFile("../../../etc/sheet.png")));
  // Readable XML, but the root holds an array where an atlas has a dict.
  m_folder.write("atlases/not-a-plist.plist", "<plist><array/></plist>");
  struct Case {
    const char* plist;
    const char* expected;
  };
  const Case cases[] = {
      {"atlases/missing-texture.plist", "nowhere.png"},
      {"atlases/escaping.plist", "leaves the game folder"},
      {"atlases/not-a-plist.plist", "not-a-plist.plist"},
      {"atlases/absent.plist", "absent.plist"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.plist);
    testing_support::LogCapture capture;
    cache()->addSpriteFramesWithFile(test.plist);
    // The exact number of lines is left open; what matters is that the text names the cause.
    EXPECT_GE(capture.lines().size(), 1u);
    EXPECT_NE(capture.text().find(test.expected), std::string::npos) << capture.text();
    // The cache is not emptied between cases, so this also shows that no earlier file left a frame
    // behind.
    EXPECT_EQ(cache()->count(), 0u);
  }
}

TEST_F(CCSpriteFrameCacheTest, MalformedFramesAreSkippedAndUnknownNamesAnswerNullWithALogLine) {
  // Of the five entries, negative has a width of -8, strange has no key that gives a region, and
  // flat is no dict. Each costs only itself: good and untrimmed still load, which makes the count
  // of 2 below.
  m_folder.write("atlases/mixed.plist",
                 plist("<key>good</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>"
                       "<key>sourceSize</key><string>{8,8}</string></dict>"
                       "<key>negative</key><dict><key>frame</key><string>{{0,0},{-8,8}}</string></dict>"
                       "<key>strange</key><dict><key>size</key><string>{1,1}</string></dict>"
                       "<key>flat</key><string>not a dict</string>"
                       "<key>untrimmed</key><dict><key>frame</key><string>{{8,0},{4,6}}</string></dict>",
                       textureFile("sheet.png")));
  testing_support::LogCapture capture;
  cache()->addSpriteFramesWithFile("atlases/mixed.plist");
  EXPECT_EQ(capture.count("[CCSpriteFrameCache]"), 4u);
  EXPECT_EQ(cache()->count(), 2u);
  // Without a source size the frame counts as untrimmed.
  EXPECT_TRUE(cache()->spriteFrameByName("untrimmed")->getOriginalSize().equals(CCSize(4, 6)));

  // Drops the loading messages, so that the count below belongs to the failed lookup alone.
  capture.clear();
  EXPECT_EQ(cache()->spriteFrameByName("KXModelSprite_ID404"), nullptr);
  EXPECT_EQ(capture.count("KXModelSprite_ID404"), 1u);
}
