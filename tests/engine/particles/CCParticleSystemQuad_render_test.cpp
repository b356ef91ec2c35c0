/*
 * Draws small particle systems in a windowed engine and reads single pixels back to check place,
 * size, colour, blending and transform. The helper builds a system with one particle, adds it to
 * the running scene and updates it by hand once, so a test only has to call render() and probe
 * points.
 */
#include <gtest/gtest.h>

#include "engine/gl/CCGL.h"
#include "engine/gl/ccGLStateCache.h"
#include "engine/particles/CCParticleSystemQuad.h"
#include "engine/scene/CCScene.h"
#include "tests/engine/support/TestTextures.h"
#include "tests/engine/support/WindowedEngine.h"

using namespace cc;
using namespace testing_support;

namespace {

class ParticleDrawing : public WindowedEngine {
 protected:
  void SetUp() override {
    WindowedEngine::SetUp();
    m_scene = CCScene::create();
    director()->replaceScene(m_scene);
  }
  // One still particle of size 10 and the given colour at (x, y).
  CCParticleSystemQuad* spark(float x, float y, ccColor4F colour, bool additive) {
    CCParticleSystemQuad* system = CCParticleSystemQuad::createWithTotalParticles(1);
    system->setTexture(makeSolidTexture(4, 4, Rgba{255, 255, 255, 255}));
    // A rate of 1000 over the single 0.01 second update makes ten particles due, so the one place
    // is filled at once.
    system->setEmissionRate(1000.0f);
    system->setLife(100.0f);
    system->setStartSize(10.0f);
    system->setEndSize(kCCParticleStartSizeEqualToEndSize);
    system->setStartColor(colour);
    system->setEndColor(colour);
    system->setBlendAdditive(additive);
    system->setPosition(x, y);
    m_scene->addChild(system);
    system->update(0.01f);
    return system;
  }

 private:
  CCScene* m_scene = nullptr;
};

}  // namespace

TEST_F(ParticleDrawing, AParticleIsASquareOfItsSizeAndColourAtItsPosition) {
  spark(40, 40, ccc4f(1, 0, 0, 1), false);
  spark(80, 40, ccc4f(0, 1, 0, 0.5f), false);
  render();
  EXPECT_TRUE(pixelIs(40, 40, kRed));
  // Size 10 reaches 5 from the centre: this point is 4 away on both axes and inside, the next two
  // are 7 away on one axis and outside.
  EXPECT_TRUE(pixelIs(36, 44, kRed));
  EXPECT_TRUE(pixelIs(33, 40, kBlack));
  EXPECT_TRUE(pixelIs(40, 47, kBlack));
  // Half opacity over black.
  EXPECT_TRUE(pixelIs(80, 40, Pixel{0, 128, 0}));
}

TEST_F(ParticleDrawing, AdditiveParticlesAddUpWhereNormalOnesCoverEachOther) {
  spark(30, 60, ccc4f(0.5f, 0, 0, 1), true);
  spark(30, 60, ccc4f(0.5f, 0, 0, 1), true);
  spark(90, 60, ccc4f(0.5f, 0, 0, 1), false);
  spark(90, 60, ccc4f(0.5f, 0, 0, 1), false);
  render();
  // Two halves add up to 1.0, which is 255. In the normal pair the second opaque spark replaces
  // the first, leaving 0.5, which is 128.
  EXPECT_TRUE(pixelIs(30, 60, Pixel{255, 0, 0}));
  EXPECT_TRUE(pixelIs(90, 60, Pixel{128, 0, 0}));
  // Afterwards blending is back to the premultiplied pair for whoever draws next.
  const ccBlendFunc blend = ccGLCurrentBlendFunc();
  EXPECT_EQ(blend.src, static_cast<unsigned int>(GL_ONE));
  EXPECT_EQ(blend.dst, static_cast<unsigned int>(GL_ONE_MINUS_SRC_ALPHA));
}

TEST_F(ParticleDrawing, ParticlesTurnWithTheirSpinAndTheNodeTransform) {
  CCParticleSystemQuad* system = spark(64, 64, ccc4f(1, 1, 1, 1), false);
  system->setRotation(45.0f);
  render();
  // A square turned 45 degrees reaches 7 points up its diagonal axis but no corner at (68, 68).
  EXPECT_TRUE(pixelIs(64, 70, kWhite));
  EXPECT_TRUE(pixelIs(68, 68, kBlack));
  system->setRotation(0.0f);
  system->setScale(3.0f);
  render();
  // Scale 3 stretches the half size from 5 to 15, so 13 to the right is inside and 17 is outside.
  EXPECT_TRUE(pixelIs(77, 64, kWhite));
  EXPECT_TRUE(pixelIs(81, 64, kBlack));
}
