/*
 * Loads small images through the shared texture cache and checks which key a texture is kept
 * under, who holds references to it and what a failed load leaves behind. Each test runs on a
 * headless engine whose resource root is a temporary folder, so a relative name such as
 * fx/light.png resolves to a file the test wrote itself. The resource root is shared state, so the
 * fixture puts the earlier one back afterwards.
 */
#include "engine/textures/CCTextureCache.h"

#include <gtest/gtest.h>

#include "engine/platform/CCFileUtils.h"
#include "engine/textures/CCTexture2D.h"
#include "tests/engine/support/EngineFixture.h"
#include "tests/engine/support/TestImages.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace cc;

namespace {

class CCTextureCacheTest : public testing_support::HeadlessEngine {
 protected:
  void SetUp() override {
    HeadlessEngine::SetUp();
    // Read before the root is replaced, because TearDown has no other way to learn the earlier
    // value.
    m_previousRoot = CCFileUtils::sharedFileUtils()->getResourceRoot();
    CCFileUtils::sharedFileUtils()->setResourceRoot(m_folder.path());
  }
  void TearDown() override {
    CCFileUtils::sharedFileUtils()->setResourceRoot(m_previousRoot);
    HeadlessEngine::TearDown();
  }
  testing_support::TempFolder m_folder;
  std::string m_previousRoot;
};

}  // namespace

TEST_F(CCTextureCacheTest, ATextureIsLoadedOnceAndSharedUnderItsFullPath) {
  m_folder.write("fx/.keep", "");  // makes the folder
  ASSERT_TRUE(testing_support::writeSolidPng(m_folder.file("fx/light.png"), 4, 2, {255, 255, 255, 255}));
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  // A lookup loads nothing: the file already exists, yet the answer is null until addImage has
  // run.
  EXPECT_EQ(cache->textureForKey("fx/light.png"), nullptr);
  CCTexture2D* texture = cache->addImage("fx/light.png");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getPixelsWide(), 4u);
  EXPECT_TRUE(texture->getContentSize().equals(CCSize(4.0f, 2.0f)));
  EXPECT_EQ(cache->addImage("fx/light.png"), texture);
  EXPECT_EQ(cache->addImage(m_folder.file("fx/light.png").c_str()), texture);
  EXPECT_EQ(cache->textureForKey(m_folder.file("fx/light.png").c_str()), texture);
  EXPECT_EQ(texture->retainCount(), 1u);  // the cache's

  // A keeper's reference survives the cache dropping unused textures; the cache's goes.
  texture->retain();
  // The count is 2 here, the cache's and the test's, so the texture is in use and stays.
  cache->removeUnusedTextures();
  EXPECT_EQ(cache->count(), 1u);
  cache->removeTextureForKey("fx/light.png");
  EXPECT_EQ(cache->count(), 0u);
  EXPECT_EQ(texture->retainCount(), 1u);
  texture->release();
}

TEST_F(CCTextureCacheTest, AMissingOrUndecodableImageGivesNullWithOneLogLineAndIsNotCached) {
  m_folder.write("broken.png", "GIF89a but not really");
  for (const char* path : {"missing.png", "broken.png", ""}) {
    SCOPED_TRACE(path);
    // A fresh capture for each path checks one line per failure, not a total of three.
    testing_support::LogCapture capture;
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->addImage(path), nullptr);
    EXPECT_EQ(capture.lines().size(), 1u);
  }
  EXPECT_EQ(CCTextureCache::sharedTextureCache()->count(), 0u);
}
