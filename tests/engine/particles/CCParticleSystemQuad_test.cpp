/*
 * Drives particle systems through update() with fixed time steps and checks the number, place and
 * look of the live particles, without drawing. The base setup is a particle of size 10 that stands
 * still and lives 100 seconds, so a test changes just what it measures and deaths do not disturb
 * its counts. One test steps the director as well, to show that frames alone do not advance a
 * system. Expected numbers follow from rate, life and elapsed time, with tolerances for stepwise
 * sums.
 */
#include "engine/particles/CCParticleSystemQuad.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/director/CCScheduler.h"
#include "engine/scene/CCScene.h"
#include "tests/engine/support/EngineFixture.h"
#include "tests/engine/support/TestTextures.h"
#include "tests/support/LogCapture.h"

using namespace cc;

namespace {

class CCParticleSystemQuadTest : public testing_support::HeadlessEngine {
 protected:
  // A system that emits still, long-lived particles of size 10 at its origin, rate per second.
  static CCParticleSystemQuad* still(int total, float rate) {
    CCParticleSystemQuad* system = CCParticleSystemQuad::createWithTotalParticles(total);
    system->setEmitterMode(kCCParticleModeGravity);
    system->setDuration(kCCParticleDurationInfinity);
    system->setEmissionRate(rate);
    system->setLife(100.0f);
    system->setStartSize(10.0f);
    system->setEndSize(kCCParticleStartSizeEqualToEndSize);
    return system;
  }
  static void run(CCParticleSystemQuad* system, float seconds, float dt = 1.0f / 60.0f) {
    // Rounded, not cut: seconds / dt in floats can land just under a whole number, and cutting
    // would then lose a step. One second at the default step gives 60 updates.
    const int steps = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < steps; ++i) system->update(dt);
  }
};

}  // namespace

TEST_F(CCParticleSystemQuadTest, NoParticlesIsRefusedWithALogLineAndNothingLeaks) {
  testing_support::LogCapture log;
  // Both ways of making a system are tried with both counts, which makes the four log lines
  // expected below. After a refused init the caller still holds the object and has to release it.
  for (int count : {0, -3}) {
    CCParticleSystemQuad* system = new CCParticleSystemQuad();
    EXPECT_FALSE(system->initWithTotalParticles(count));
    system->release();
    EXPECT_EQ(CCParticleSystemQuad::createWithTotalParticles(count), nullptr);
  }
  EXPECT_EQ(log.count("[CCParticleSystemQuad] a system of"), 4u);

  CCParticleSystemQuad* system = still(10, 5.0f);
  system->setTotalParticles(0);
  system->setTotalParticles(-1);
  EXPECT_EQ(system->getTotalParticles(), 10);
  system->setLife(-2.0f);
  system->setEmissionRate(-1.0f);
  // The two refused capacities, the negative life and the negative rate add one line each to the
  // four from before.
  EXPECT_EQ(log.count("[CCParticleSystemQuad]"), 8u);
  // With the negative rate nothing comes out, although the system was made with 5 a second.
  run(system, 2.0f);
  EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(CCParticleSystemQuadTest, EmitsItsRateEachSecondUpToItsCapacity) {
  CCParticleSystemQuad* system = still(50, 20.0f);
  run(system, 1.0f);
  // The tolerance of one covers a particle that falls due right at the last step, where the
  // rounding of the summed time decides.
  EXPECT_NEAR(system->getParticleCount(), 20.0, 1.0);
  run(system, 1.0f);
  EXPECT_NEAR(system->getParticleCount(), 40.0, 1.0);
  // Five more seconds would bring 100 particles, but only ten places are left. With a life of 100
  // seconds none has been freed.
  run(system, 5.0f);
  EXPECT_EQ(system->getParticleCount(), 50u);
  EXPECT_TRUE(system->isFull());

  // Particles that die make room; time is not banked while full, so no burst follows.
  CCParticleSystemQuad* brief = still(5, 100.0f);
  // At 100 a second the five places fill in 0.05 seconds. By 0.7 seconds the first ones, which
  // live 0.5, have died and others have taken their places.
  brief->setLife(0.5f);
  run(brief, 0.2f);
  EXPECT_EQ(brief->getParticleCount(), 5u);
  run(brief, 0.5f);
  EXPECT_LE(brief->getParticleCount(), 5u);
  EXPECT_GE(brief->getParticleCount(), 1u);

  // Growing the capacity restarts the system.
  system->setTotalParticles(80);
  EXPECT_EQ(system->getParticleCount(), 0u);
  run(system, 1.0f);
  // The emission rate of 20 survives the change of capacity, so the count grows as it did at the
  // start.
  EXPECT_NEAR(system->getParticleCount(), 20.0, 1.0);
}

TEST_F(CCParticleSystemQuadTest, StoppingOrAZeroRateEndsEmissionAndResettingStartsAfresh) {
  CCParticleSystemQuad* system = still(100, 10.0f);
  system->setLife(1.0f);
  run(system, 1.0f);
  const unsigned int live = system->getParticleCount();
  EXPECT_GT(live, 5u);
  // Half a second later the younger particles still live. After 1.1 seconds, longer than the life
  // of 1.0, even the last one emitted is gone.
  system->setEmissionRate(0.0f);
  run(system, 0.5f);
  EXPECT_LE(system->getParticleCount(), live);
  run(system, 0.6f);
  EXPECT_EQ(system->getParticleCount(), 0u);

  // A zero rate does not have to be followed by a reset: setting a rate again is enough to resume.
  system->setEmissionRate(10.0f);
  run(system, 0.5f);
  system->stopSystem();
  EXPECT_FALSE(system->isActive());
  run(system, 0.5f);
  EXPECT_GT(system->getParticleCount(), 0u);  // the live ones die out in their own time
  run(system, 0.6f);
  EXPECT_EQ(system->getParticleCount(), 0u);

  // The stopped system is run a while longer first, so the reset has to revive one that has been
  // idle and empty.
  run(system, 0.5f);
  system->resetSystem();
  EXPECT_TRUE(system->isActive());
  run(system, 1.0f);
  EXPECT_GT(system->getParticleCount(), 5u);
  // A reset also drops the particles that are alive at once, unlike stopSystem().
  system->resetSystem();
  EXPECT_EQ(system->getParticleCount(), 0u);

  // A finite duration stops emission by itself.
  CCParticleSystemQuad* burst = still(100, 10.0f);
  burst->setDuration(0.5f);
  run(burst, 2.0f);
  EXPECT_FALSE(burst->isActive());
  // 0.5 seconds at 10 a second give five, and their long life keeps them all there after two
  // seconds.
  EXPECT_NEAR(burst->getParticleCount(), 5.0, 1.0);
}

TEST_F(CCParticleSystemQuadTest, OnlyItsOwnerTicksIt) {
  CCScene* scene = CCScene::create();
  director()->replaceScene(scene);
  CCParticleSystemQuad* system = still(10, 60.0f);
  scene->addChild(system);
  // Half a second at 60 a second would fill all ten places if the scene or the scheduler updated
  // the system.
  for (int i = 0; i < 30; ++i) director()->stepFrame(1.0f / 60.0f);
  EXPECT_EQ(system->getParticleCount(), 0u);
  // Taking it off an update list it never joined, and moving it to another parent, change nothing.
  director()->getScheduler()->unscheduleUpdateForTarget(system);
  // Removal gives up the parent's reference, so this one keeps the system alive until the layer
  // has taken it.
  system->retain();
  system->removeFromParentAndCleanup(false);
  CCNode* layer = CCNode::create();
  scene->addChild(layer);
  layer->addChild(system);
  system->release();
  for (int i = 0; i < 30; ++i) director()->stepFrame(1.0f / 60.0f);
  EXPECT_EQ(system->getParticleCount(), 0u);
  // An update without elapsed time emits nothing, while the half second after it does.
  system->update(0.0f);
  EXPECT_EQ(system->getParticleCount(), 0u);
  system->update(0.5f);
  EXPECT_GT(system->getParticleCount(), 0u);
}

TEST_F(CCParticleSystemQuadTest, PositionTypesKeepParticlesInTheWorldTheParentOrTheSystem) {
  struct Case {
    tCCPositionType type;
    // World position of the particle after the system moved by (50, 0) in its parent and the parent
    // by (0, 30).
    CCPoint expected;
  };
  // The system's scale 2 shows that moves are taken back in its own units.
  const Case cases[] = {
      {kCCPositionTypeFree, CCPoint(110, 120)},
      {kCCPositionTypeRelative, CCPoint(110, 150)},
      {kCCPositionTypeGrouped, CCPoint(160, 150)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    CCNode* parent = CCNode::create();
    parent->setPosition(10, 20);
    CCParticleSystemQuad* system = still(1, 100.0f);
    system->setPositionType(c.type);
    system->setScale(2.0f);
    system->setPosition(100, 100);
    parent->addChild(system);
    // Five particles are due but there is room for one, which appears at the system's origin: (10,
    // 20) + (100, 100) = (110, 120) in the world.
    system->update(0.05f);
    ASSERT_EQ(system->getParticleCount(), 1u);
    EXPECT_TRUE(system->convertToWorldSpace(system->getParticle(0).position).fuzzyEquals(CCPoint(110, 120), 1e-3f));
    system->setPosition(150, 100);
    parent->setPosition(10, 50);
    // Read without another update, so the moves since the last one must already show. For the free
    // type the world moved by (50, 30), which is (25, 15) in the system's own units at scale 2.
    // Taking back 50 instead of 25 would put the particle at x 60.
    const CCPoint world = system->convertToWorldSpace(system->getParticle(0).position);
    EXPECT_TRUE(world.fuzzyEquals(c.expected, 1e-3f)) << world.x << ", " << world.y;
  }
}

TEST_F(CCParticleSystemQuadTest, MotionFollowsAngleSpeedGravityAndRadialAcceleration) {
  CCParticleSystemQuad* thrown = still(1, 1000.0f);
  thrown->setAngle(0.0f);
  thrown->setSpeed(10.0f);
  thrown->setGravity(CCPoint(0, -10));
  thrown->update(0.0f);
  thrown->update(0.01f);  // emits at the origin, then moves a step
  run(thrown, 1.0f);
  const CCPoint position = thrown->getParticle(0).position;
  // The particle has moved for 1.01 seconds: 10 * 1.01 = 10.1 across and 10 * 1.01 * 1.01 / 2 =
  // 5.1 down. The wider tolerance for y allows for gravity being summed in steps, which is off by
  // about 0.08 at 1/60 second.
  EXPECT_NEAR(position.x, 10.1, 0.01);
  EXPECT_NEAR(position.y, -5.1, 0.2);

  // Radial acceleration pushes away from the origin, along where the particle is.
  CCParticleSystemQuad* pushed = still(20, 1000.0f);
  // The start points spread along x only, so the push has no y part and y stays exactly zero.
  pushed->setPosVar(CCPoint(10, 0));
  pushed->setRadialAccel(100.0f);
  pushed->update(0.05f);  // well past the time the twenty take to come out
  ASSERT_EQ(pushed->getParticleCount(), 20u);
  std::vector<float> before;
  for (unsigned int i = 0; i < pushed->getParticleCount(); ++i) before.push_back(pushed->getParticle(i).position.x);
  run(pushed, 0.5f);
  ASSERT_EQ(pushed->getParticleCount(), 20u);
  for (unsigned int i = 0; i < before.size(); ++i) {
    const float x = pushed->getParticle(i).position.x;
    // An acceleration of 100 over half a second moves a particle about 12.5 outwards, well over
    // the 5 asked for. The sign check below shows that none crossed the origin.
    EXPECT_GT(std::fabs(x), std::fabs(before[i]) + 5.0f);
    EXPECT_EQ(x > 0, before[i] > 0);
    EXPECT_EQ(pushed->getParticle(i).position.y, 0.0f);
  }
}

TEST_F(CCParticleSystemQuadTest, ColourSizeAndSpinGoToTheirEndValuesOverTheLife) {
  CCParticleSystemQuad* system = still(1, 1000.0f);
  system->setLife(1.0f);
  system->setStartColor(ccc4f(1, 0, 0, 1));
  system->setEndColor(ccc4f(0, 0, 1, 0));
  system->setStartSize(10.0f);
  system->setEndSize(30.0f);
  system->setStartSpin(0.0f);
  system->setEndSpin(90.0f);
  // A particle emitted in an update ages by that update too: 0.002 + 0.5 seconds old here.
  system->update(0.002f);
  // Four steps of 0.125, a value floats hold exactly, so the steps themselves bring no rounding
  // into the age.
  run(system, 0.5f, 0.125f);
  const CCParticleState state = system->getParticle(0);
  // At age 0.502 of a life of 1, red is 1 - 0.502, size is 10 + 20 * 0.502 and rotation is 90 *
  // 0.502.
  EXPECT_NEAR(state.color.r, 0.498, 1e-4);
  EXPECT_NEAR(state.color.b, 0.502, 1e-4);
  EXPECT_NEAR(state.color.a, 0.498, 1e-4);
  EXPECT_NEAR(state.size, 20.04, 1e-3);
  EXPECT_NEAR(state.rotation, 45.18, 1e-3);
  EXPECT_NEAR(state.timeToLive, 0.498, 1e-4);
}

TEST_F(CCParticleSystemQuadTest, VariancesStayWithinTheirRangesAndColoursWithinZeroToOne) {
  CCParticleSystemQuad* system = still(500, 100000.0f);
  // A fixed seed repeats the same draws on each run, so the check of the spread at the end cannot
  // fail by chance now and then.
  system->setRandomSeed(7);
  system->setLifeVar(50.0f);
  system->setStartSize(20.0f);
  system->setStartSizeVar(5.0f);
  system->setPosVar(CCPoint(30, 10));
  system->setStartColor(ccc4f(0.9f, 0.1f, 0.5f, 1.0f));
  system->setStartColorVar(ccc4f(0.5f, 0.5f, 0.0f, 0.0f));
  system->setEndColor(ccc4f(0.9f, 0.1f, 0.5f, 1.0f));
  // 1000 particles are due in this step, twice the capacity, so all 500 exist after one update.
  system->update(0.01f);
  ASSERT_EQ(system->getParticleCount(), 500u);
  float lowest = 1e9f, highest = -1e9f;
  for (unsigned int i = 0; i < 500; ++i) {
    const CCParticleState state = system->getParticle(i);
    EXPECT_LE(std::fabs(state.position.x), 30.0f);
    EXPECT_LE(std::fabs(state.position.y), 10.0f);
    EXPECT_GE(state.size, 15.0f);
    EXPECT_LE(state.size, 25.0f);
    // Life is drawn from 50 to 150 and the update has already taken 0.01 off, so the lower bound
    // sits a little under 50.
    EXPECT_GE(state.timeToLive, 49.0f);
    EXPECT_LE(state.timeToLive, 150.0f);
    // Red is drawn from 0.4 to 1.4 and green from -0.4 to 0.6, so these two checks fail if colours
    // are not limited. Blue has no variance and the same end value, so it stays put.
    EXPECT_LE(state.color.r, 1.0f);
    EXPECT_GE(state.color.g, 0.0f);
    EXPECT_FLOAT_EQ(state.color.b, 0.5f);
    lowest = std::min(lowest, state.position.x);
    highest = std::max(highest, state.position.x);
  }
  // Spread over the whole range, both sides.
  EXPECT_LT(lowest, -25.0f);
  EXPECT_GT(highest, 25.0f);
}
