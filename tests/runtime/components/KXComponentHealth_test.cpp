/*
 * Checks how a health component takes hits, runs its death countdown, shows its hit animation and
 * copes with bad model values. The tests build a model, hang it on an obstacle asset and create an
 * object from it; they then drive the component directly or through its owner. Time passes only
 * where a test calls update, so hits in a row fall at the same moment.
 */
#include "runtime/components/KXComponentHealth.h"

#include <gtest/gtest.h>

#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelAssetObstacle.h"
#include "model/catalogue/KXModelComponentHealth.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "model/core/KXPAttributeAnimation.h"
#include "runtime/objects/KXPAnimationObject.h"
#include "tests/runtime/support/RuntimeCharacters.h"
#include "tests/runtime/support/RuntimeField.h"
#include "tests/runtime/support/RuntimeTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace runtime_testing;

namespace {

class HealthTest : public RuntimeTest {
 protected:
  // An asset object whose asset has a health component of those points and death delay.
  static ProbeAsset* withHealth(int points, float deathDelay, bool hitAnimation = false) {
    auto* model = made<KXModelComponentHealth>();
    setFloat(model, KXModelComponentHealth::kHealth, static_cast<float>(points));
    setFloat(model, KXModelComponentHealth::kDeathDelay, deathDelay);
    if (hitAnimation) model->takingDamageAnimationAttribute()->setAnimation(imageAnimation());
    KXModelAssetObstacle* asset = boxObstacle(10.0f, 10.0f);
    asset->addComponent(model);
    return ProbeAsset::create(placedUnit(asset, CCPointZero));
  }
};

}  // namespace

TEST_F(HealthTest, HitsLowerTheHealthToZeroAtMostAndAreRefusedWhileInvulnerable) {
  ProbeAsset* owner = withHealth(3, 0.0f);
  KXComponentHealth* health = owner->healthComponent();
  ASSERT_NE(health, nullptr);
  EXPECT_EQ(health->health(), 3);
  EXPECT_TRUE(health->damage(1, 10.0f));
  EXPECT_EQ(health->health(), 2);
  // No update ran since the first hit, so its ten seconds of protection are still whole and the
  // refused hit takes nothing.
  EXPECT_FALSE(health->damage(1, 10.0f)) << "within ten seconds of the last hit";
  EXPECT_EQ(health->health(), 2);

  KXComponentHealth* unprotected = withHealth(3, 0.0f)->healthComponent();
  EXPECT_TRUE(unprotected->damage(1, 0.0f));
  EXPECT_TRUE(unprotected->damage(1, 0.0f)) << "no delay: every hit counts";
  // One point is left here (3 - 1 - 1), so a hit of 5 would give -4 without the lower bound.
  EXPECT_TRUE(unprotected->damage(5, 0.0f));
  EXPECT_EQ(unprotected->health(), 0) << "never below zero";
}

TEST_F(HealthTest, TheDeathMarksTheOwnerAfterTheDelayOnce) {
  ProbeAsset* owner = withHealth(1, 0.5f);
  KXComponentHealth* health = owner->healthComponent();
  health->startDeath();
  // The owner passes its update on to the component: 0.5 - 0.25 leaves 0.25 seconds. Had the
  // second start begun the delay anew, the countdown would read 0.5 again.
  owner->update(0.25f);
  EXPECT_FALSE(owner->isMarkedForDeath());
  health->startDeath();
  EXPECT_NEAR(health->deathCountdown(), 0.25f, 1e-5f) << "a second start changes nothing";
  // 0.3 seconds is more than the 0.25 left, so the countdown ends within this step and marks the
  // owner.
  health->update(0.3f);
  EXPECT_TRUE(owner->isMarkedForDeath());
  EXPECT_FALSE(health->isDying());
}

TEST_F(HealthTest, TheHitAnimationShowsInPlaceOfTheOwnersUntilItEndsOrTheOwnerDies) {
  ProbeAsset* owner = withHealth(3, 0.0f, true);
  KXComponentHealth* health = owner->healthComponent();
  ASSERT_NE(health->hitAnimation(), nullptr);
  EXPECT_FALSE(health->hitAnimation()->isVisible());
  health->damage(1, 0.0f);
  EXPECT_EQ(owner->currentLayerNode(), health->hitAnimation());
  EXPECT_TRUE(health->hitAnimation()->isVisible());
  health->hitAnimationDidEnd();
  EXPECT_EQ(owner->currentLayerNode(), nullptr);
  EXPECT_FALSE(health->hitAnimation()->isVisible());

  // The second hit leaves one of the three points, so the owner is still alive and the change of
  // state alone takes the animation away.
  health->damage(1, 0.0f);
  owner->setState(KXPObjectStateDying);
  EXPECT_EQ(owner->currentLayerNode(), nullptr);
}

TEST_F(HealthTest, NoHealthOrNegativeLivesAreReportedOncePerModelAndTheFirstHitKills) {
  testing_support::LogCapture log;
  auto* model = made<KXModelComponentHealth>();
  setFloat(model, KXModelComponentHealth::kHealth, -2.0f);
  setFloat(model, KXModelComponentHealth::kLives, -1.0f);
  KXModelAssetObstacle* asset = boxObstacle(10.0f, 10.0f);
  asset->addComponent(model);
  ProbeAsset* first = ProbeAsset::create(placedUnit(asset, CCPointZero));
  // Two objects share one model, which shows that the reports are counted by model and not by
  // object.
  ProbeAsset* second = ProbeAsset::create(placedUnit(asset, CCPointZero));
  EXPECT_EQ(first->healthComponent()->health(), 0) << "never below 0";
  EXPECT_EQ(log.count("\"Health\" -2 is not above 0; its owner dies at its first hit"), 1u);
  EXPECT_EQ(log.count("\"Lives\" -1 is below 0; the first death ends the game"), 1u);

  ProbeAsset* enemy = ProbeAsset::create(placedUnit(boxObstacle(10.0f, 10.0f), CCPointZero));
  enemy->setDestroyType(KXPDestroyTypeCollision);
  second->setKind(KXPObjectKindCharacter);
  // The second object already stands at 0 points, yet it is not dying until something hits it. The
  // enemy needs no health component to deal the damage.
  KXPObjectAsset::applyCollisionDamage(enemy, second);
  EXPECT_TRUE(second->healthComponent()->isDying());
}
