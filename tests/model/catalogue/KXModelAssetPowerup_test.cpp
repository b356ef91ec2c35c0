/*
 * Tests the powerup asset, the placed object that reads from it, and the way gameplay values reach
 * the running game. Stored numbers are loaded by name, divided by a scale for some attributes, and
 * collected into one value struct. The asset hands that struct to a target installed through a
 * static setter, so a recording target can stand in for the game here. The target is shared by all
 * powerups and must be uninstalled before it goes out of scope. Other tests cover older reward and
 * loop keys, the rules applied when the type changes, and conversion to whole numbers.
 */
#include "model/catalogue/KXModelAssetPowerup.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelObjectAssetPowerup.h"
#include "model/catalogue/KXModelSound.h"
#include "model/core/KXPAttributeAnimation.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeGroup.h"
#include "tests/model/catalogue/AssetTestSupport.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;
using namespace asset_testing;

namespace {

// Stands in for the game's settings by noting the name of each call in order and keeping the last
// values applied, so that a test can check both afterwards.
class RecordingSettings : public KXPowerupGameplayTarget {
 public:
  void push() override { calls.push_back("push"); }
  void pop() override { calls.push_back("pop"); }
  void apply(const KXPowerupGameplayValues& applied) override {
    calls.push_back("apply");
    // Assignment copies the struct, so the recorded values stay readable after the applied
    // reference has ended.
    values = applied;
  }
  std::vector<std::string> calls;
  KXPowerupGameplayValues values;
};

class PowerupTest : public CatalogueTest {
 protected:
  void TearDown() override {
    // The installed target is a local variable of a test. Clearing the static pointer here keeps
    // later tests from calling into a destroyed object, even when an assertion ended the test
    // early.
    KXModelAssetPowerup::setGameplaySettings(nullptr);
    CatalogueTest::TearDown();
  }
  // Loads a single powerup with the given keys and returns it. The controller is emptied first so
  // that id 1 can be used again; finish with the result of one call before making the next.
  static KXModelAssetPowerup* loaded(Keys keys) {
    controller().clean();
    load({withKeys(entry("KXModelAssetPowerup", 1), keys)});
    return model<KXModelAssetPowerup>(1);
  }
};

}  // namespace

TEST_F(PowerupTest, TheAppearanceChanceIsNamedWithACyrillicLetter) {
  // The bytes D1 81 are the UTF-8 form of the Cyrillic letter that looks like a Latin c. The
  // literal is split because the following "e" is a hex digit and would otherwise be read as part
  // of the \x81 escape.
  EXPECT_EQ(std::string(KXModelAssetPowerup::kAppearanceChance),
            "Appearance Chan\xD1\x81"
            "e");
  // The Cyrillic letter takes two bytes where the Latin one takes one, hence the extra 1.
  EXPECT_EQ(std::strlen(KXModelAssetPowerup::kAppearanceChance), std::strlen("Appearance Chance") + 1);
  const KXModelAssetPowerup* cyrillic = loaded({{KXModelAssetPowerup::kAppearanceChance, value("40")}});
  ASSERT_NE(cyrillic, nullptr);
  EXPECT_EQ(cyrillic->appearanceChance(), 40);
  const KXModelAssetPowerup* latin = loaded({{"Appearance Chance", value("40")}});
  ASSERT_NE(latin, nullptr);
  // The key in plain Latin letters is not recognised, so its 40 is ignored and the default of 100
  // remains. Retyping the constant would therefore lose stored values without an error.
  EXPECT_EQ(latin->appearanceChance(), 100);
}

TEST_F(PowerupTest, ANewPowerupHasItsDefaultsAndHidesItsGameplayValues) {
  KXModelAssetPowerup* powerup = dynamic_cast<KXModelAssetPowerup*>(controller().createModel("KXModelAssetPowerup"));
  ASSERT_NE(powerup, nullptr);
  EXPECT_EQ(powerup->name(), "Powerup");
  EXPECT_EQ(powerup->powerupType(), "kPowerupNone");
  EXPECT_EQ(powerup->animationPlacement(), "kPowerupCharacterConstraint");
  EXPECT_EQ(powerup->animationBehaviour(), "kOverlayBehaviour");
  EXPECT_EQ(powerup->duration(), 1.0f);
  EXPECT_EQ(powerup->appearanceChance(), 100);
  EXPECT_TRUE(powerup->showCoinReward());
  EXPECT_TRUE(powerup->showPointsReward());
  EXPECT_EQ(powerup->displaySprites(), nullptr);
  EXPECT_FALSE(powerup->gameplayPropertiesGroup()->isVisible());
  EXPECT_FALSE(powerup->attributeNamed("Max Speed")->isVisible());
  // The two scaled defaults read back as the base values.
  const KXPowerupGameplayValues values = powerup->gameplayValues();
  EXPECT_TRUE(values.moveSpeed.equals(CCPoint(27.0f, 0.0f)));
  EXPECT_TRUE(values.bounceForce.equals(CCPoint(0.0f, 50.0f)));
}

TEST_F(PowerupTest, GameplayValuesAreDividedByTheirScalesAndPutInForceBetweenPushAndPop) {
  // The inputs are chosen so that each scale shows in the result. Attributes not named in a check
  // below as scaled pass through with the number they were stored with.
  const KXModelAssetPowerup* powerup = loaded({
      {"Powerup Type", selected("kPowerupGameplay")},
      {"Max Speed", value("{81,6}")},
      {"Gravity", value("{0,-30}")},
      {"Jump Force", value("{8,20}")},
      {"Jump Counter", value("2")},
      {"Jump Timeout", value("0.5")},
      {"Jump From Ground", value("1")},
      {"Right Lean Force", value("300")},
      {"Left Lean Force", value("200")},
      {"Game Speed Min", value("50")},
      {"Game Speed Max", value("75")},
      {"Speed Increase", value("5")},
      {"Friction", value("30")},
      {"Time Warp", value("50")},
      {"Velocity Drag", value("0.02")},
      {"Rotation Drag", value("40")},
      {"Bounce Force", value("{4,100}")},
      {"Bounce", value("100")},
      {"Score Multiplier", value("3")},
      {"Air Drag", value("{10,0}")},
      {"Platform Friction", value("40")},
      {"Game Direction", value("90")},
      {"Fixed Rotation", value("1")},
  });
  ASSERT_NE(powerup, nullptr);
  EXPECT_TRUE(powerup->gameplayPropertiesGroup()->isVisible());
  RecordingSettings settings;
  // Only the address is installed, so settings must outlive the three calls that follow.
  KXModelAssetPowerup::setGameplaySettings(&settings);
  powerup->pushGameplaySettings();
  powerup->applyGameplayProperties();
  powerup->popGameplaySettings();
  // The powerup makes one call on the target for each call of the test, in the same order: push
  // saves a place, apply fills it, pop ends it.
  EXPECT_EQ(settings.calls, (std::vector<std::string>{"push", "apply", "pop"}));
  const KXPowerupGameplayValues& v = settings.values;
  // Max Speed is divided by 3 on both axes: 81 / 3 = 27 and 6 / 3 = 2.
  EXPECT_TRUE(v.moveSpeed.equals(CCPoint(27.0f, 2.0f)));
  EXPECT_TRUE(v.gravity.equals(CCPoint(0.0f, -30.0f)));
  // Jump Force is divided by 4: (8, 20) becomes (2, 5).
  EXPECT_TRUE(v.upForce.equals(CCPoint(2.0f, 5.0f)));
  EXPECT_EQ(v.upForceCounter, 2.0f);
  EXPECT_EQ(v.upForceDuration, 0.5f);
  EXPECT_TRUE(v.upForceFromGround);
  // Lean forces are divided by 100: 300 gives 3 and 200 gives 2.
  EXPECT_FLOAT_EQ(v.rightLeanForce, 3.0f);
  EXPECT_FLOAT_EQ(v.leftLeanForce, 2.0f);
  // The three game speed values share the divisor 25: 50 gives 2, 75 gives 3, and the increase of
  // 5 gives 0.2.
  EXPECT_FLOAT_EQ(v.gameSpeedMin, 2.0f);
  EXPECT_FLOAT_EQ(v.gameSpeedMax, 3.0f);
  EXPECT_FLOAT_EQ(v.gameSpeedIncrease, 0.2f);
  // Friction is stored as a percentage, so 30 gives 0.3.
  EXPECT_FLOAT_EQ(v.friction, 0.3f);
  // Time Warp is divided by 50, which makes a stored 50 the normal speed of 1.
  EXPECT_FLOAT_EQ(v.simulationTimeScale, 1.0f);
  // Velocity Drag stays as stored, while Rotation Drag below is divided by 100: 40 gives 0.4.
  EXPECT_FLOAT_EQ(v.velocityScale, 0.02f);
  EXPECT_FLOAT_EQ(v.rotationScale, 0.4f);
  // Bounce Force is divided by 2, and Bounce by 100: (4, 100) becomes (2, 50), and 100 becomes 1.
  EXPECT_TRUE(v.bounceForce.equals(CCPoint(2.0f, 50.0f)));
  EXPECT_FLOAT_EQ(v.restitution, 1.0f);
  EXPECT_EQ(v.scoreMultiplier, 3.0f);
  // Air Drag is turned into the share that is kept: 1 - 10 / 100 = 0.9 for x and 1 - 0 = 1 for y.
  EXPECT_FLOAT_EQ(v.characterFriction.x, 0.9f);
  EXPECT_FLOAT_EQ(v.characterFriction.y, 1.0f);
  // Platform Friction has a divisor of its own, 40, so 40 gives 1.
  EXPECT_FLOAT_EQ(v.platformFriction, 1.0f);
  EXPECT_EQ(v.gameplayAngle, 90.0f);
  EXPECT_TRUE(v.fixedRotation);

  // Without installed settings the calls do nothing.
  KXModelAssetPowerup::setGameplaySettings(nullptr);
  powerup->pushGameplaySettings();
  powerup->applyGameplayProperties();
  powerup->popGameplaySettings();
  // The recorder still holds the three calls from before, so nothing reached it after it was
  // uninstalled.
  EXPECT_EQ(settings.calls.size(), 3u);
}

TEST_F(PowerupTest, OlderDocumentsRewardKeysAreTakenOver) {
  const KXModelAssetPowerup* reward = loaded({{"Reward", value("7")}, {"Show reward", value("0")}});
  ASSERT_NE(reward, nullptr);
  // The older key "Reward" fills the coin reward, and "Show reward" fills the flag for showing it.
  EXPECT_EQ(reward->rewardCoins(), 7);
  EXPECT_FALSE(reward->showCoinReward());
  const KXModelAssetPowerup* empty =
      loaded({{"Reward Coins", value("3")}, {"Reward", value("")}, {"Show reward", value("")}});
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->rewardCoins(), 3);
  EXPECT_TRUE(empty->showCoinReward());

  // Animations are linked after every attributes file: in a normal load the older loop key finds none.
  controller().clean();
  load({withKeys(entry("KXModelAssetPowerup", 1), {{"Animation Repeat", selected("kSinglrPlayAnimation")}}),
        entry("KXModelAnimation", 2)},
       {links(1, {{"Start Animation", link(2)}})});
  KXModelAssetPowerup* powerup = model<KXModelAssetPowerup>(1);
  const KXModelAnimation* start = model<KXModelAnimation>(2);
  ASSERT_NE(powerup, nullptr);
  ASSERT_EQ(powerup->startAnimation(), start);
  // Animation 2 stores no loop flag and so reads as looped. The repeat key was handled while the
  // start animation was still unlinked and had nothing to change.
  EXPECT_TRUE(start->isLooped());
  // An entry read while the start animation is linked takes it.
  powerup->loadAttributes(
      parse(withKeys(entry("KXModelAssetPowerup", 1), {{"Animation Repeat", selected("kSinglrPlayAnimation")}})));
  // The second read finds the link in place, so the single-play key switches off looping on the
  // linked animation model itself.
  EXPECT_FALSE(start->isLooped());
}

TEST_F(PowerupTest, ChoosingATypeGivesACoinPowerupItsRewardAndShowsTheGameplayValuesForTheGameplayKind) {
  KXModelAssetPowerup powerup("Powerup");
  KXPAttributeEnum* type = dynamic_cast<KXPAttributeEnum*>(powerup.attributeNamed("Powerup Type"));
  ASSERT_NE(type, nullptr);
  type->setValue(KXModelAssetPowerup::kPowerupGameplay);
  // As with characters, the model reacts in attributeChanged and not when the value is set, so
  // both calls are needed.
  powerup.attributeChanged(type);
  EXPECT_TRUE(powerup.gameplayPropertiesGroup()->isVisible());
  EXPECT_EQ(powerup.rewardCoins(), 0);
  type->setValue(KXModelAssetPowerup::kPowerupCoin);
  powerup.attributeChanged(type);
  EXPECT_FALSE(powerup.gameplayPropertiesGroup()->isVisible());
  // The reward was 0 when the coin type was chosen, so it is filled with 10.
  EXPECT_EQ(powerup.rewardCoins(), 10);

  const KXModelAssetPowerup* five = loaded({{"Reward Coins", value("5")}});
  ASSERT_NE(five, nullptr);
  // A second lookup of the same model without const, since changing the type needs write access.
  KXModelAssetPowerup* editable = model<KXModelAssetPowerup>(1);
  KXPAttributeEnum* loadedType = dynamic_cast<KXPAttributeEnum*>(editable->attributeNamed("Powerup Type"));
  loadedType->setValue(KXModelAssetPowerup::kPowerupCoin);
  editable->attributeChanged(loadedType);
  // A reward that is already set is kept: 5 stays 5 and is not replaced by 10.
  EXPECT_EQ(editable->rewardCoins(), 5);
}

TEST_F(PowerupTest, WholeNumbersAreTruncatedTowardZeroAndSaturate) {
  const KXModelAssetPowerup* powerup = loaded({{"Reward Coins", value("-2.5")},
                                               {"Reward Points", value("1e30")},
                                               {KXModelAssetPowerup::kAppearanceChance, value("99.9")}});
  ASSERT_NE(powerup, nullptr);
  // Truncation moves toward zero, so -2.5 gives -2 and not -3.
  EXPECT_EQ(powerup->rewardCoins(), -2);
  // 1e30 does not fit an int, and converting such a float directly is undefined in C++, so the
  // value has to be limited to INT_MAX.
  EXPECT_EQ(powerup->rewardPoints(), INT_MAX);
  EXPECT_EQ(powerup->appearanceChance(), 99);
}

TEST_F(PowerupTest, APlacedPowerupAnswersFromItsAssetAndReadsBack) {
  KXModelObjectAssetPowerup empty;
  // Without an asset the chance is 0, not the asset's own default of 100, so an unlinked placement
  // does not pass for a certain one.
  EXPECT_EQ(empty.appearanceChance(), 0);
  EXPECT_EQ(empty.powerupType(), "");
  EXPECT_EQ(empty.duration(), 0.0f);
  EXPECT_FALSE(empty.showCoinReward());
  EXPECT_EQ(empty.idleSound(), nullptr);
  EXPECT_EQ(empty.idleAnimation(), nullptr);

  load({withKeys(entry("KXModelAssetPowerup", 1), {{"Powerup Type", selected("kPowerupMagnet")},
                                                   {"Reward Coins", value("12")},
                                                   {"Reward Points", value("30")},
                                                   {"Show points reward", value("0")},
                                                   {"Duration", value("4")},
                                                   {"Camera Shake", value("0.5")},
                                                   {"Camera Flash", value("0.25")},
                                                   {"Animation Placement", selected("kPowerupScreenConstraint")},
                                                   {"Animation Behaviour", selected("kReplaceBehaviour")}}),
        entry("KXModelObjectAssetPowerup", 2), entry("KXModelSound", 3), entry("KXModelSound", 4),
        entry("KXModelAnimation", 5)},
       {links(1, {{"Idle Sound", link(3)}, {"End Sound", link(4)}, {"Idle Animation", link(5)}}),
        links(2, {{"Asset", link(1)}})});
  const KXModelObjectAssetPowerup* placed = model<KXModelObjectAssetPowerup>(2);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->powerupAsset(), controller().modelById(1));
  EXPECT_EQ(placed->powerupType(), "kPowerupMagnet");
  EXPECT_EQ(placed->rewardCoins(), 12);
  EXPECT_EQ(placed->rewardPoints(), 30);
  // The coin flag is not stored here and keeps its default of true, whereas the points flag was
  // stored as 0. The appearance chance of 100 below is a default as well.
  EXPECT_TRUE(placed->showCoinReward());
  EXPECT_FALSE(placed->showPointsReward());
  EXPECT_EQ(placed->duration(), 4.0f);
  EXPECT_EQ(placed->appearanceChance(), 100);
  EXPECT_EQ(placed->cameraShake(), 0.5f);
  EXPECT_EQ(placed->cameraFlash(), 0.25f);
  EXPECT_EQ(placed->animationPlacement(), "kPowerupScreenConstraint");
  EXPECT_EQ(placed->animationBehaviour(), "kReplaceBehaviour");
  EXPECT_EQ(placed->idleSound(), controller().modelById(3));
  // No start sound is linked, and the idle or end sound must not be used in its place.
  EXPECT_EQ(placed->startSound(), nullptr);
  EXPECT_EQ(placed->endSound(), controller().modelById(4));
  EXPECT_EQ(placed->idleAnimation(), controller().modelById(5));
  // An idle animation without frames shows nothing.
  EXPECT_EQ(placed->displaySprites(), nullptr);
  expectRoundTrip();

  const KXModelAssetPowerup* asset = model<KXModelAssetPowerup>(1);
  const KXModelAssetPowerup* copy = dynamic_cast<KXModelAssetPowerup*>(asset->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->powerupType(), "kPowerupMagnet");
  // Copying an asset shares its sounds: both powerups point at sound 3.
  EXPECT_EQ(copy->idleSound(), asset->idleSound());
  EXPECT_EQ(controller().modelsOfClass("KXModelAssetPowerup").size(), 2u);
  const KXModelObjectAssetPowerup* placedCopy =
      dynamic_cast<KXModelObjectAssetPowerup*>(model<KXModelObjectAssetPowerup>(2)->clone());
  ASSERT_NE(placedCopy, nullptr);
  // The placed copy stays linked to the original asset, although a copy of that asset exists by
  // now.
  EXPECT_EQ(placedCopy->powerupAsset(), asset);
}
