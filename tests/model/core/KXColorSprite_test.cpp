/*
 * Checks the sprite made by createColorSprite without drawing it: its size, its one-texel texture,
 * who holds that texture, and the result for a size without area.
 */
#include "model/core/KXColorSprite.h"

#include <gtest/gtest.h>

#include "engine/base/CCAutoreleasePool.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCTexture2D.h"
#include "tests/support/LogCapture.h"

TEST(KXColorSprite, CoversItsSizeWithOneTexelAndGivesTheTextureBackWhenItDies) {
  cc::CCSprite* sprite = createColorSprite(cc::CCSize(100.0f, 50.0f), cc::ccc4(255, 0, 0, 255));
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(sprite->getContentSize().equals(cc::CCSize(100.0f, 50.0f)));
  // The texture rectangle has the sprite's size, not the texture's, so the single texel is
  // stretched over all of it.
  EXPECT_TRUE(sprite->getTextureRect().equals(cc::CCRect(0.0f, 0.0f, 100.0f, 50.0f)));
  cc::CCTexture2D* texture = sprite->getTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getPixelsWide(), 1u);
  EXPECT_EQ(texture->getPixelsHigh(), 1u);
  // The sprite holds the only reference; a keeper's own survives the sprite.
  EXPECT_EQ(texture->retainCount(), 1u);
  texture->retain();
  // Emptying the pool destroys the autoreleased sprite, which drops its reference: the count goes
  // from 2 back to 1, the test's own.
  cc::CCPoolManager::sharedPoolManager()->finalize();
  EXPECT_EQ(texture->retainCount(), 1u);
  texture->release();
}

TEST(KXColorSprite, ASizeWithoutAreaLogsAndGivesASpriteThatDrawsNothing) {
  const cc::CCSize sizes[] = {cc::CCSize(0.0f, 10.0f), cc::CCSize(-100.0f, 50.0f)};
  for (const cc::CCSize& size : sizes) {
    // A fresh capture for each size, so the count of one applies to that size alone.
    testing_support::LogCapture capture;
    cc::CCSprite* sprite = createColorSprite(size, cc::ccc4(255, 255, 255, 255));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(capture.count("createColorSprite"), 1u);
    EXPECT_EQ(sprite->getContentSize().width, 0.0f);
  }
  cc::CCPoolManager::sharedPoolManager()->finalize();
}
