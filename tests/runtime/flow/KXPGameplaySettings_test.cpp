/*
 * Checks how gameplay settings are filled, overridden and restored. A settings object starts from
 * the general settings model, or from defaults when none has been read; the screen's values and
 * then the character's are laid over it. A push keeps the values in force as texts and raises a
 * depth, and the pop that returns the depth to zero reads them back. A power-up drives the same
 * push and pop through the shared instance, which is dropped when the general settings are read
 * again. Models must be loaded before settings are built, because construction reads them.
 */
#include "runtime/flow/KXPGameplaySettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/KXModelAssetPowerup.h"
#include "model/catalogue/KXModelComponentCharacterGameplaySettings.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/core/KXModelGeneralSettings.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

using Settings = KXPGameplaySettings;

// Undoes the process-wide state that a test may leave behind: the settings installed in the
// power-up class and the shared settings instance. Both outlive a single test, so without this the
// next one could start from old values.
class GameplaySettingsTest : public CatalogueTest {
 protected:
  void TearDown() override {
    // The power-up class lets go of the settings before the shared instance is purged, so it is
    // not left pointing at a deleted object. The base teardown comes last, once nothing here needs
    // its models.
    KXModelAssetPowerup::setGameplaySettings(nullptr);
    KXPGameplaySettings::purgeSharedInstance();
    CatalogueTest::TearDown();
  }
};

// One value of the settings read as a float (points by coordinate, flags as 0 or 1).
struct Field {
  // Printed when the comparison fails, since the reading function itself cannot say which value it
  // read.
  const char* name;
  std::function<float(const Settings&)> read;
  // Compared with EXPECT_FLOAT_EQ, which allows a few units in the last place, so a result such as
  // 1 - 0.02 still matches 0.98f.
  float expected;
};

// Uses EXPECT rather than ASSERT, so one wrong field does not hide the ones after it in the list.
void expectFields(const Settings& settings, const std::vector<Field>& fields) {
  for (const Field& field : fields) EXPECT_FLOAT_EQ(field.read(settings), field.expected) << field.name;
}

}  // namespace

// Applies the three sources in order to one settings object and checks it after each step. Where
// two sources feed the same field their values lead to different results, so a field taken from
// the wrong source shows up: friction is 0.4 from the general settings and 0.8 from the screen.
TEST_F(GameplaySettingsTest, EachFieldTakesItsGeneralThenScreenThenCharacterSource) {
  // The three models name the same quantity differently. "Restitution" here is "Bounce" on the
  // screen, "Simulation Time Scale" is "Time Warp", and "Character Friction" is "Air Drag" on the
  // character, so the expected lists below also pin down which attribute feeds which field.
  load({entry("KXModelGeneralSettings", 1,
              {{"Gravity", value("{1,-2}")},
               {"Move Speed", value("{3,4}")},
               {"Bounce Force", value("{5,6}")},
               {"Jump", value("{7,8}")},
               {"Jump Timeout", value("0.5")},
               {"Jump Counter", value("2")},
               {"Jump Ground Threshold", value("0.03")},
               {"Left Lean Force", value("11")},
               {"Right Lean Force", value("12")},
               {"Simulation Time Scale", value("0.75")},
               {"Friction", value("0.4")},
               {"Character Friction", value("{0.6,0.7}")},
               {"Velocity Scale", value("0.02")},
               {"Rotation Scale", value("0.9")},
               {"Restitution", value("0.3")},
               {"Platform Friction", value("0.2")},
               {"Score Multiplier", value("2")},
               {"Jump From Ground", value("1")},
               {"Fixed Position", value("1")},
               {"Forced Movement", value("0")},
               {"Fixed Rotation", value("1")},
               {"Auto Image Direction", value("1")},
               {"Game Speed Min", value("4")},
               {"Game Speed Max", value("9")},
               {"Game Speed Current", value("5")},
               {"Game Speed Increase", value("0.25")},
               {"Game Angle Direction", value("30")},
               {"Sides Deletion Threshold", value("600")},
               {"Back Deletion Threshold", value("-1")}}),
        entry("KXModelScreenScene", 2,
              {{"Gravity", value("{0,-20}")},
               {"Time Warp", value("0.5")},
               {"Friction", value("0.8")},
               {"Velocity Drag", value("0.02")},
               {"Bounce", value("0.6")},
               {"Score Multiplier", value("3")},
               {"Game Speed Min", value("6")},
               {"Game Speed Max", value("12")},
               {"Speed Increase", value("0.5")},
               {"Game Direction", value("90")},
               {"Sides Deletion Threshold", value("-1")},
               {"Back Deletion Threshold", value("400")}}),
        entry("KXModelComponentCharacterGameplaySettings", 3,
              {{"Max Speed", value("{20,1}")},
               {"Bounce Force", value("{0,40}")},
               {"Jump Force", value("{2,30}")},
               {"Jump Timeout", value("0.1")},
               {"Jump Counter", value("3")},
               {"Ground Threshold", value("0.05")},
               {"Jump From Ground", value("0")},
               {"Left Lean Force", value("21")},
               {"Right Lean Force", value("22")},
               {"Platform Friction", value("0.9")},
               {"Rotation Drag", value("0.5")},
               {"Air Drag", value("{0.1,0.2}")},
               {"Direct Movement", value("0")},
               {"Forced Movement", value("1")},
               {"Fixed Rotation", value("0")},
               {"Image Direction", value("0")}})});
  // Stops here if the load made no general settings current; the settings would then start from
  // defaults and nearly every row below would fail for an unrelated reason.
  ASSERT_NE(KXModelGeneralSettings::current(), nullptr);
  // Must come after the load: the constructor copies the general values, and no further call is
  // made before they are checked.
  Settings settings;
  // The general settings store what velocity loses; the settings hold what it keeps.
  std::vector<Field> fields = {
      {"gravity.x", [](const Settings& s) { return s.gravity().x; }, 1.0f},
      {"gravity.y", [](const Settings& s) { return s.gravity().y; }, -2.0f},
      {"moveSpeed.x", [](const Settings& s) { return s.moveSpeed().x; }, 3.0f},
      {"moveSpeed.y", [](const Settings& s) { return s.moveSpeed().y; }, 4.0f},
      {"bounceForce.y", [](const Settings& s) { return s.bounceForce().y; }, 6.0f},
      {"upForce.x", [](const Settings& s) { return s.upForce().x; }, 7.0f},
      {"upForce.y", [](const Settings& s) { return s.upForce().y; }, 8.0f},
      {"upForceDuration", [](const Settings& s) { return s.upForceDuration(); }, 0.5f},
      {"upForceCounter", [](const Settings& s) { return s.upForceCounter(); }, 2.0f},
      {"jumpGroundThreshold", [](const Settings& s) { return s.jumpGroundThreshold(); }, 0.03f},
      {"leftLeanForce", [](const Settings& s) { return s.leftLeanForce(); }, 11.0f},
      {"rightLeanForce", [](const Settings& s) { return s.rightLeanForce(); }, 12.0f},
      {"simulationTimeScale", [](const Settings& s) { return s.simulationTimeScale(); }, 0.75f},
      {"friction", [](const Settings& s) { return s.friction(); }, 0.4f},
      {"characterFriction.x", [](const Settings& s) { return s.characterFriction().x; }, 0.6f},
      {"characterFriction.y", [](const Settings& s) { return s.characterFriction().y; }, 0.7f},
      {"velocityScale", [](const Settings& s) { return s.velocityScale(); }, 0.98f},
      {"rotationScale", [](const Settings& s) { return s.rotationScale(); }, 0.9f},
      {"restitution", [](const Settings& s) { return s.restitution(); }, 0.3f},
      {"platformFriction", [](const Settings& s) { return s.platformFriction(); }, 0.2f},
      {"scoreMultiplier", [](const Settings& s) { return s.scoreMultiplier(); }, 2.0f},
      {"upForceFromGround", [](const Settings& s) { return s.upForceFromGround() ? 1.0f : 0.0f; }, 1.0f},
      {"fixedPosition", [](const Settings& s) { return s.fixedPosition() ? 1.0f : 0.0f; }, 1.0f},
      {"forcedMovement", [](const Settings& s) { return s.forcedMovement() ? 1.0f : 0.0f; }, 0.0f},
      {"fixedRotation", [](const Settings& s) { return s.fixedRotation() ? 1.0f : 0.0f; }, 1.0f},
      {"autoImageDirection", [](const Settings& s) { return s.autoImageDirection() ? 1.0f : 0.0f; }, 1.0f},
      {"gameSpeedMin", [](const Settings& s) { return s.gameSpeedMin(); }, 4.0f},
      {"gameSpeedMax", [](const Settings& s) { return s.gameSpeedMax(); }, 9.0f},
      {"gameSpeed", [](const Settings& s) { return s.gameSpeed(); }, 5.0f},
      {"gameSpeedIncrease", [](const Settings& s) { return s.gameSpeedIncrease(); }, 0.25f},
      {"gameplayAngle", [](const Settings& s) { return s.gameplayAngle(); }, 30.0f},
      {"sidesDeletionThreshold", [](const Settings& s) { return s.sidesDeletionThreshold(); }, 600.0f},
      {"backDeletionThreshold", [](const Settings& s) { return s.backDeletionThreshold(); }, -1.0f},
  };
  // Velocity scale is the one converted number: 0.02 is read back as 1 - 0.02 = 0.98, while the
  // rotation scale of 0.9 passes through unchanged.
  expectFields(settings, fields);

  // The screen's world values; "Velocity Drag" is taken as it is.
  settings.applySceneSettings(model<KXModelScreenScene>(2));
  // The two deletion thresholds swap signs between the sources: sides goes from 600 to -1 and back
  // from -1 to 400. A negative threshold is therefore copied like any other value and does not
  // mean "keep the earlier one".
  const std::vector<Field> screenFields = {
      {"gravity.y", [](const Settings& s) { return s.gravity().y; }, -20.0f},
      {"simulationTimeScale", [](const Settings& s) { return s.simulationTimeScale(); }, 0.5f},
      {"friction", [](const Settings& s) { return s.friction(); }, 0.8f},
      {"velocityScale", [](const Settings& s) { return s.velocityScale(); }, 0.02f},
      {"restitution", [](const Settings& s) { return s.restitution(); }, 0.6f},
      {"scoreMultiplier", [](const Settings& s) { return s.scoreMultiplier(); }, 3.0f},
      {"gameSpeedMin", [](const Settings& s) { return s.gameSpeedMin(); }, 6.0f},
      {"gameSpeedMax", [](const Settings& s) { return s.gameSpeedMax(); }, 12.0f},
      {"gameSpeedIncrease", [](const Settings& s) { return s.gameSpeedIncrease(); }, 0.5f},
      {"gameplayAngle", [](const Settings& s) { return s.gameplayAngle(); }, 90.0f},
      {"sidesDeletionThreshold", [](const Settings& s) { return s.sidesDeletionThreshold(); }, -1.0f},
      {"backDeletionThreshold", [](const Settings& s) { return s.backDeletionThreshold(); }, 400.0f},
      // Not a screen value: the level start sets it.
      {"gameSpeed", [](const Settings& s) { return s.gameSpeed(); }, 5.0f},
      {"moveSpeed.x", [](const Settings& s) { return s.moveSpeed().x; }, 3.0f},
  };
  expectFields(settings, screenFields);

  // A null character model is accepted and changes nothing, which is why the same screen list must
  // hold a second time.
  settings.applyCharacterSettings(nullptr);
  expectFields(settings, screenFields);
  settings.applyCharacterSettings(model<KXModelComponentCharacterGameplaySettings>(3));
  // Each of the five flags is the opposite of its general value, for example forced movement from
  // 0 to 1 and fixed rotation from 1 to 0, so a flag that was not applied cannot pass by chance.
  // "Direct Movement" is the attribute that ends up in fixedPosition.
  const std::vector<Field> characterFields = {
      {"moveSpeed.x", [](const Settings& s) { return s.moveSpeed().x; }, 20.0f},
      {"moveSpeed.y", [](const Settings& s) { return s.moveSpeed().y; }, 1.0f},
      {"bounceForce.y", [](const Settings& s) { return s.bounceForce().y; }, 40.0f},
      {"upForce.y", [](const Settings& s) { return s.upForce().y; }, 30.0f},
      {"upForceDuration", [](const Settings& s) { return s.upForceDuration(); }, 0.1f},
      {"upForceCounter", [](const Settings& s) { return s.upForceCounter(); }, 3.0f},
      {"jumpGroundThreshold", [](const Settings& s) { return s.jumpGroundThreshold(); }, 0.05f},
      {"leftLeanForce", [](const Settings& s) { return s.leftLeanForce(); }, 21.0f},
      {"rightLeanForce", [](const Settings& s) { return s.rightLeanForce(); }, 22.0f},
      {"platformFriction", [](const Settings& s) { return s.platformFriction(); }, 0.9f},
      {"rotationScale", [](const Settings& s) { return s.rotationScale(); }, 0.5f},
      {"characterFriction.x", [](const Settings& s) { return s.characterFriction().x; }, 0.1f},
      {"characterFriction.y", [](const Settings& s) { return s.characterFriction().y; }, 0.2f},
      {"upForceFromGround", [](const Settings& s) { return s.upForceFromGround() ? 1.0f : 0.0f; }, 0.0f},
      {"fixedPosition", [](const Settings& s) { return s.fixedPosition() ? 1.0f : 0.0f; }, 0.0f},
      {"forcedMovement", [](const Settings& s) { return s.forcedMovement() ? 1.0f : 0.0f; }, 1.0f},
      {"fixedRotation", [](const Settings& s) { return s.fixedRotation() ? 1.0f : 0.0f; }, 0.0f},
      {"autoImageDirection", [](const Settings& s) { return s.autoImageDirection() ? 1.0f : 0.0f; }, 0.0f},
      // The world stays the screen's.
      {"gravity.y", [](const Settings& s) { return s.gravity().y; }, -20.0f},
  };
  expectFields(settings, characterFields);
}

// Loads no model at all, so the constructor has to fall back to default values and report that in
// the log.
TEST_F(GameplaySettingsTest, WithoutGeneralSettingsItStartsFromTheirDefaultsAndSaysSo) {
  // Has to exist before the settings object, because the message is written while that object is
  // constructed.
  testing_support::LogCapture log;
  Settings settings;
  EXPECT_EQ(log.count("[KXPGameplaySettings] - general settings: none read yet"), 1u);
  EXPECT_TRUE(settings.gravity().equals(CCPoint(0.0f, -50.0f)));
  EXPECT_FLOAT_EQ(settings.velocityScale(), 0.0f);
  EXPECT_TRUE(settings.forcedMovement());
  EXPECT_FLOAT_EQ(settings.sidesDeletionThreshold(), 550.0f);
}

// Pushes nest by counting, with a single set of kept values: a push at depth zero stores them and
// deeper pushes only raise the depth. The pops mirror this, and the depth does not go below zero.
TEST_F(GameplaySettingsTest, OnlyTheOutermostPushKeepsAndOnlyThePopBackToDepthZeroRestores) {
  Settings settings;
  settings.setMoveSpeed(10.0f, 0.0f);
  settings.setGravity(CCPoint(0.0f, -50.0f));
  settings.setUpForceFromGround(true);

  // One call and the state expected after it: the depth reached and the x move speed then in
  // force.
  struct Step {
    const char* call;
    float moveSpeedBefore;  // set before the call; < 0 leaves it
    int depth;
    float moveSpeed;
  };
  // Two overlapping power-ups, then pops past the bottom.
  const Step steps[] = {
      {"push", -1.0f, 1, 10.0f}, {"push", 20.0f, 2, 20.0f}, {"pop", 30.0f, 1, 30.0f},
      {"pop", -1.0f, 0, 10.0f},  {"pop", 40.0f, 0, 40.0f},
  };
  // Traced: the first push keeps 10. With 20 set, the second push only moves the depth to 2. With
  // 30 set, a pop to depth 1 leaves 30 alone. The next pop reaches depth 0 and brings back 10, not
  // 20. The last pop finds depth 0 already, so the 40 set before it stays.
  for (const Step& step : steps) {
    if (step.moveSpeedBefore >= 0.0f) settings.setMoveSpeed(step.moveSpeedBefore, 0.0f);
    // Wrapped in std::string because comparing two const char pointers would compare addresses,
    // not the words.
    if (std::string(step.call) == "push") {
      settings.push();
    } else {
      settings.pop();
    }
    EXPECT_EQ(settings.overrideDepth(), step.depth) << step.call << " before " << step.moveSpeedBefore;
    EXPECT_FLOAT_EQ(settings.moveSpeed().x, step.moveSpeed) << step.call << " before " << step.moveSpeedBefore;
  }
  EXPECT_TRUE(settings.upForceFromGround());

  // A new scene forgets the pushes: the pop that follows restores nothing.
  settings.push();
  // The push before this line kept 40, the speed left by the last step. After the reset the pop
  // starts from depth zero, so 50 stays in force instead of going back to 40.
  settings.setMoveSpeed(50.0f, 0.0f);
  settings.resetOverrideDepth();
  settings.pop();
  EXPECT_FLOAT_EQ(settings.moveSpeed().x, 50.0f);
}

// The kept values go through text, so they return only as precisely as they were written: points
// with three decimals, single floats with six, flags as 1 or 0.
TEST_F(GameplaySettingsTest, PushKeepsTheValuesAsTextsThatThePopReadsBack) {
  Settings settings;
  settings.setMoveSpeed(1.23456f, -7.0f);
  settings.setUpForceFromGround(true);
  // Kept and restored as it stands. The conversion to 1 minus the value belongs to reading the
  // general settings, so the text is 0.980000 and not 0.020000.
  settings.setVelocityScale(0.98f);
  settings.setGameplayAngle(45.0f);
  settings.push();
  // Points into the settings object's own dictionary, so it is only read here while that object
  // lives.
  const CCDictionary* kept = settings.pushedValues();
  // A point takes one entry, not two: both move speed coordinates share the text under
  // "moveSpeed".
  EXPECT_EQ(kept->count(), 22u);
  const std::pair<const char*, const char*> texts[] = {
      {"moveSpeed", "{1.235,-7.000}"},         {"upForceFromGround", "1"}, {"velocityScale", "0.980000"},
      {"gameplayAngleDirection", "45.000000"}, {"fixedRotation", "0"},     {"gravity", "{0.000,-50.000}"},
  };
  // The keys are not always the accessor names: the value read by gameplayAngle() is kept under
  // "gameplayAngleDirection". Rows that were never set in this test, such as gravity, show that
  // untouched values are kept as well.
  for (const auto& [key, text] : texts) EXPECT_STREQ(kept->valueForKey(key)->getCString(), text) << key;

  // Every value checked after the pop is first changed to something else, so a pop that did
  // nothing could not pass.
  settings.setUpForceFromGround(false);
  settings.setMoveSpeed(0.0f, 0.0f);
  settings.setGameplayAngle(0.0f);
  settings.pop();
  EXPECT_TRUE(settings.upForceFromGround());
  // Points come back with the three decimals they were kept with.
  EXPECT_FLOAT_EQ(settings.moveSpeed().x, 1.235f);
  EXPECT_FLOAT_EQ(settings.moveSpeed().y, -7.0f);
  EXPECT_FLOAT_EQ(settings.gameplayAngle(), 45.0f);
  // The pop reads the dictionary without emptying it; the kept texts remain, and it is the depth
  // that decides whether they are used.
  EXPECT_EQ(settings.pushedValues()->count(), 22u);
}

// For an angle a the direction is (cos a, -sin a), with y pointing up: 90 degrees gives (0, -1),
// straight down, and -90 gives (0, 1).
TEST_F(GameplaySettingsTest, GameplayDirectionTurnsClockwiseFromPlusX) {
  const struct {
    float degrees;
    CCPoint direction;
  } cases[] = {{0.0f, CCPoint(1.0f, 0.0f)},
               {90.0f, CCPoint(0.0f, -1.0f)},
               {180.0f, CCPoint(-1.0f, 0.0f)},
               {-90.0f, CCPoint(0.0f, 1.0f)}};
  Settings settings;
  for (const auto& c : cases) {
    settings.setGameplayAngle(c.degrees);
    // Needs an absolute tolerance: the cosine of 90 degrees comes out in floats as a tiny number
    // near 4e-8 rather than zero, and a relative comparison with zero would reject it.
    EXPECT_NEAR(settings.gameplayDirection().x, c.direction.x, 1e-6f) << c.degrees;
    EXPECT_NEAR(settings.gameplayDirection().y, c.direction.y, 1e-6f) << c.degrees;
  }
}

// A power-up does not hold settings of its own: its push, apply and pop act on whichever shared
// settings are current, even after those have been dropped and built anew.
TEST_F(GameplaySettingsTest, APowerupActsOnTheSettingsInForceAcrossARebuild) {
  load({entry("KXModelGeneralSettings", 1, {{"Move Speed", value("{5,0}")}, {"Restitution", value("0.1")}}),
        entry("KXModelAssetPowerup", 2,
              {{"Powerup Type", selected("kPowerupGameplay")},
               {"Max Speed", value("{81,0}")},
               {"Bounce", value("50")},
               {"Fixed Rotation", value("1")},
               {"Game Direction", value("90")}})});
  // From here on the power-up's calls reach the shared settings; the fixture's teardown clears
  // that connection again.
  installGameplaySettings();
  const KXModelAssetPowerup* powerup = model<KXModelAssetPowerup>(2);
  ASSERT_NE(powerup, nullptr);
  // Valid only until the general settings are read again further down, which drops this instance.
  // The checks after that point ask for the shared instance afresh.
  Settings* settings = Settings::sharedInstance();
  EXPECT_FLOAT_EQ(settings->moveSpeed().x, 5.0f);

  // The push has to come before the apply, or the pop would bring back the power-up's values
  // instead of the level's.
  powerup->pushGameplaySettings();
  powerup->applyGameplayProperties();
  // The power-up's numbers are scaled on the way in: a "Max Speed" of 81 arrives as 81 / 3 = 27,
  // and a "Bounce" of 50 as 50 / 100 = 0.5. The angle and the flag are taken unscaled.
  EXPECT_FLOAT_EQ(settings->moveSpeed().x, 27.0f);
  EXPECT_FLOAT_EQ(settings->restitution(), 0.5f);
  EXPECT_TRUE(settings->fixedRotation());
  EXPECT_FLOAT_EQ(settings->gameplayAngle(), 90.0f);
  powerup->popGameplaySettings();
  EXPECT_FLOAT_EQ(settings->moveSpeed().x, 5.0f);
  EXPECT_FLOAT_EQ(settings->restitution(), 0.1f);
  EXPECT_FALSE(settings->fixedRotation());

  // Reading the general settings again rebuilds the shared settings; the power-up reaches the new ones.
  KXModelGeneralSettings::current()->loadAttributes(parse(entry("KXModelGeneralSettings", 1)));
  // The drop happens at once, but the rebuild waits for the next use, so no instance exists at
  // this moment.
  EXPECT_EQ(Settings::existingInstance(), nullptr);
  powerup->pushGameplaySettings();
  powerup->applyGameplayProperties();
  // The new instance starts at depth zero, so a depth of one proves that the push landed on it.
  EXPECT_EQ(Settings::sharedInstance()->overrideDepth(), 1);
  EXPECT_FLOAT_EQ(Settings::sharedInstance()->moveSpeed().x, 27.0f);
}
