// KXPObjectAssetCharacter, its movement: jumps, the ground probe, landing, the velocity of a frame, the
// fixed-position mode and the fall.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/catalogue/KXModelAssetCharacter.h"
#include "model/catalogue/KXModelComponentCharacterGameplaySettings.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/objects/KXPObjectAssetCharacter.h"
#include "services/progress/KXPSettingsController.h"
#include "tests/runtime/support/RuntimeCharacters.h"
#include "tests/runtime/support/RuntimeField.h"
#include "tests/runtime/support/RuntimeTestSupport.h"

using namespace cc;
using namespace runtime_testing;

namespace {

constexpr float kStep = 1.0f / 60.0f;
// Speeds and accelerations are in metres while positions are in points, 20 points to the metre.
// One step of this gravity therefore takes 50/60 = 0.83 m/s off a body's upward speed, the figure
// behind the heights and speeds expected below.
const b2Vec2 kGravity(0.0f, -50.0f);
// The ground's top is at y 110; a 20 x 40 character stands on it with its centre at 130 (its box
// reaches a polygon skin further).
constexpr float kGroundTop = 110.0f;
constexpr float kStandingY = 130.0f;

// KXPGameplaySettings and KXPInputController are shared singletons. Creating a character puts its
// asset's gameplay values in force there, so a case changes the asset before characterOn and the
// settings object after it.
class CharacterMovementTest : public FieldObjectTest {
 protected:
  static KXPGameplaySettings* settings() { return KXPGameplaySettings::sharedInstance(); }
  // The platform is placed by its centre: y 100 with a height of 20 gives the top at 110, and a
  // width of 600 around x 300 covers x 0 to 600.
  static ProbeAsset* groundOn(SmallField& field) {
    return platformOn(field, CCPoint(300.0f, kGroundTop - 10.0f), 600.0f, 20.0f);
  }
  // Frames until the character stands still on what is under it.
  static void settle(SmallField& field, int frames = 30) {
    // Half a second by default. A drop of one point (0.05 m) at 50 m/s² takes about 0.045 s, so a
    // character placed just above the ground has landed long before the loop ends.
    for (int i = 0; i < frames; ++i) field.frame(kStep);
  }
  // In metres per second, positive upwards. The character must already have its body.
  static float verticalSpeed(const KXPObjectAssetCharacter* character) {
    return character->body()->GetLinearVelocity().y;
  }
};

// Hurts what touches it, as a unit of its destroy type does.
class Spikes : public ProbeAsset {
 public:
  // The result is autoreleased, so whoever needs it beyond the current pool has to retain it.
  static Spikes* create(KXModelObjectAsset* model) {
    auto* spikes = new Spikes(model);
    spikes->autorelease();
    return spikes;
  }
  using ProbeAsset::ProbeAsset;
  // Runs KXPObjectAsset's handling first and only then applies the damage. The call names that
  // class, so an override in ProbeAsset would be passed over.
  void beginContact(KXPObjectAsset* other, b2Contact* contact, bool fromPhysics) override {
    KXPObjectAsset::beginContact(other, contact, fromPhysics);
    applyCollisionDamage(this, other);
  }
};

}  // namespace

// Each row prepares a character with some earlier jumps, puts its limits in force and asks for one
// more jump. The ground rule concerns the first jump: the third row jumps in the air because one
// jump has already been counted.
TEST_F(CharacterMovementTest, AJumpNeedsTheGroundFirstWhenAskedAndRespectsTheJumpCount) {
  const struct {
    bool fromGround;
    bool grounded;
    int jumpsSoFar;
    float maximum;  // 0: not limited
    CCPoint force;
    bool jumps;
  } rows[] = {
      {true, false, 0, 0.0f, CCPoint(0, 7), false},  // a first jump in the air
      {true, true, 0, 0.0f, CCPoint(0, 7), true},
      {true, false, 1, 2.0f, CCPoint(0, 7), true},  // one more in the air after one from the ground
      {true, false, 2, 2.0f, CCPoint(0, 7), false},
      {false, false, 0, 1.0f, CCPoint(0, 7), true},
      {false, false, 1, 1.0f, CCPoint(0, 7), false},  // no double jump with a count of one
      {false, false, 5, 0.0f, CCPoint(0, 7), true},
      {false, true, 0, 0.0f, CCPoint(0, 0), false},
  };
  SmallField field;
  for (const auto& row : rows) {
    // A new character for every row, so that no jump count or flag carries over. Creating it also
    // applies its own gameplay values, which is why the settings are written after this line.
    KXPObjectAssetCharacter* character = characterOn(field, characterAsset(), CCPoint(100.0f, 300.0f));
    ASSERT_NE(character, nullptr);
    // Both limits are lifted while the earlier jumps are made, as otherwise they could be refused
    // themselves. The fourth row needs two counted jumps before its maximum of 2 can refuse the
    // third.
    settings()->setUpForceFromGround(false);
    settings()->setUpForceCounter(0.0f);
    if (row.grounded) character->setGrounded(true);
    for (int i = 0; i < row.jumpsSoFar; ++i) character->jump();
    settings()->setUpForceFromGround(row.fromGround);
    settings()->setUpForceCounter(row.maximum);
    settings()->setUpForce(row.force);
    // Ends the up force left by the earlier jumps. Without this a refused row would still find the
    // up-force flag set at the check below.
    character->endJump();
    character->jump();
    // With one earlier jump and a maximum of 2 the count goes from 1 to 2; with two earlier jumps
    // it stays at 2.
    EXPECT_EQ(character->jumpCount(), row.jumpsSoFar + (row.jumps ? 1 : 0))
        << "from ground " << row.fromGround << " grounded " << row.grounded << " after " << row.jumpsSoFar << " of "
        << row.maximum;
    EXPECT_EQ(character->hasFlag(KXPCharacterFlagUpForce), row.jumps);
    if (row.jumps) {
      EXPECT_EQ(character->state(), KXPObjectStateJumping);
    }
  }
}

// Follows one held jump from press to landing: a phase of constant speed while the up force lasts,
// free flight under gravity, then the reset that landing brings.
TEST_F(CharacterMovementTest, AHeldJumpRisesAtTwiceTheForceForItsTimeoutThenFliesFreeAndLands) {
  SmallField field(kGravity);
  groundOn(field);
  KXModelAssetCharacter* asset = characterAsset();
  // Set before the character is created, since that is when the asset's values come into force.
  setFloat(gameplayOf(asset), "Jump Counter", 1.0f);
  KXPObjectAssetCharacter* character = characterOn(field, asset, CCPoint(100.0f, kStandingY + 1.0f));
  ASSERT_NE(character, nullptr);
  settle(field);
  ASSERT_TRUE(character->isGrounded());
  const float start = character->getPosition().y;

  KXPInputController* controller = KXPInputController::sharedInstance();
  // The action stays pressed until after the loop, so the up force ends by its own timeout and not
  // by a release.
  controller->actionPressed(5, nullptr);
  EXPECT_EQ(character->state(), KXPObjectStateJumping);
  int risingFrames = 0;
  float apex = start;
  int frames = 0;
  for (; frames < 240; ++frames) {
    // The speed is read after the character's update. While the force holds it is exactly 14, and
    // from then on it drops by 0.83 a step, so the narrow tolerance below counts no frame of free
    // flight.
    field.frame(kStep);
    // Set as a velocity and added again in the frame's push: the up force counts twice, as intended.
    if (std::fabs(verticalSpeed(character) - 14.0f) < 1e-4f) ++risingFrames;
    apex = std::max(apex, character->getPosition().y);
    // A second press in the air is refused with a jump count of one.
    if (frames == 30) controller->actionPressed(5, nullptr);
    // The landing is looked for only after half a second, in the middle of a flight of about one
    // second, so a grounded flag from around the take-off cannot end the loop early.
    if (frames > 30 && character->isGrounded()) break;
  }
  controller->actionReleased(5, nullptr);
  EXPECT_EQ(risingFrames, 15) << "0.25 s at 60 steps a second";
  // Each step takes gravity's 50/60 m/s off before it moves: 14 steps of 13.17 m/s while the force holds
  // (the first update after the press comes after its step), then 16 of 14 - 0.83 k m/s: 3.07 + 1.84 m.
  EXPECT_NEAR(apex - start, 98.3f, 1.0f);
  EXPECT_EQ(character->jumpCount(), 0) << "landing gives the jumps back";
  EXPECT_EQ(character->state(), KXPObjectStateIdle);
  EXPECT_NEAR(character->getPosition().y, start, 1.0f);
  // Up and down again in about 0.25 + 0.28 + 0.47 s.
  EXPECT_NEAR(static_cast<float>(frames) * kStep, 1.0f, 0.1f);
}

// The up force is held for one frame only, then the jump is asked for again while the character is
// still in the air. Only the jump counter differs between the two rows.
TEST_F(CharacterMovementTest, ATapRisesLessThanAHeldJumpAndASecondJumpInTheAirNeedsACountOfTwo) {
  const struct {
    float counter;
    bool secondJump;
  } rows[] = {{1.0f, false}, {2.0f, true}};
  for (const auto& row : rows) {
    SmallField field(kGravity);
    groundOn(field);
    KXModelAssetCharacter* asset = characterAsset();
    setFloat(gameplayOf(asset), "Jump Counter", row.counter);
    KXPObjectAssetCharacter* character = characterOn(field, asset, CCPoint(100.0f, kStandingY + 1.0f));
    ASSERT_NE(character, nullptr);
    settle(field);
    const float start = character->getPosition().y;
    character->jump();
    field.frame(kStep);
    // Releasing after one frame ends the up force long before its 0.25 s are over, so the rest of
    // the rise is free flight.
    character->endJump();
    float apex = start;
    bool jumpedAgain = false;
    for (int i = 0; i < 60; ++i) {
      field.frame(kStep);
      apex = std::max(apex, character->getPosition().y);
      // Eleven steps after the release gravity has taken 11 x 0.83 = 9.2 m/s, leaving at most
      // about 4.8 of the 14 m/s. A granted jump brings the speed back to 14, so the limit of 13
      // tells the two apart.
      if (i == 10) {
        character->jump();
        field.frame(kStep);
        jumpedAgain = verticalSpeed(character) > 13.0f;
        character->endJump();
      }
    }
    EXPECT_EQ(jumpedAgain, row.secondJump) << "jump counter " << row.counter;
    // A second jump lifts the apex further, so the bounds of a tap apply only to the row without
    // one. The held jump of the test above rises about 98 points.
    if (!row.secondJump) {
      EXPECT_GT(apex - start, 20.0f);
      EXPECT_LT(apex - start, 60.0f) << "a tap is well below a held jump";
    }
  }
}

// Calls only update() and never steps the world, so neither gravity nor a contact alters the
// velocities and flags read here. The order of setGrounded, update and jump matters, because each
// one changes what the next finds.
TEST_F(CharacterMovementTest, TheBounceForceDecidesWhetherAJumpLeavesTheGroundAndThrowsTheLandingCharacterOnce) {
  SmallField field;
  KXPObjectAssetCharacter* character = characterOn(field, characterAsset(), CCPoint(100.0f, 300.0f));
  ASSERT_NE(character, nullptr);
  // One-sided bounce: the probe decides.
  settings()->setBounceForce(CCPoint(0.0f, 50.0f));
  character->update(kStep);  // a new bounce force forgets the ground
  character->setGrounded(true);
  character->endJump();
  // Uses up the bounce that the landing armed, so that it is not still pending when the jump is
  // tried.
  character->update(kStep);  // the landing's bounce
  character->setGrounded(true);
  character->jump();
  EXPECT_TRUE(character->isGrounded());
  settings()->setBounceForce(CCPoint(10.0f, 50.0f));
  // The bounce force has changed again, so this update clears the ground and it has to be set once
  // more before the jump.
  character->update(kStep);
  character->setGrounded(true);
  character->jump();
  EXPECT_FALSE(character->isGrounded()) << "a two-sided bounce leaves the ground";

  // Landing arms one frame of bounce velocity and ends the up force.
  character->endJump();
  character->jump();
  ASSERT_TRUE(character->hasFlag(KXPCharacterFlagUpForce));
  // The last jump left the ground, so this goes from not grounded to grounded and counts as a
  // landing.
  character->setGrounded(true);
  EXPECT_TRUE(character->hasFlag(KXPCharacterFlagBouncePending));
  EXPECT_FALSE(character->hasFlag(KXPCharacterFlagUpForce));
  character->update(kStep);
  EXPECT_FALSE(character->hasFlag(KXPCharacterFlagBouncePending));
  EXPECT_NEAR(character->body()->GetLinearVelocity().x, 10.0f, 1e-4f);
  EXPECT_NEAR(verticalSpeed(character), 50.0f, 1e-4f);
}

// Being stood on and being told of a touch are separate results of the probe. A decoration is told
// but carries nobody, while a sensor or an object with the collision destroy type does neither.
TEST_F(CharacterMovementTest, TheProbeGroundsOnlyOnSolidObjectsYetWhatIsTouchedStillHears) {
  enum Kind { kPlatform, kSensor, kKiller, kDecoration, kBullet };
  const struct {
    Kind kind;
    bool grounded;
    bool heard;
  } rows[] = {
      {kPlatform, true, true},    {kSensor, false, false}, {kKiller, false, false},
      {kDecoration, false, true}, {kBullet, true, true},
  };
  for (const auto& row : rows) {
    SmallField field;
    // Every kind starts as the same solid platform, and one property is then changed, so a
    // differing result comes from that property alone.
    ProbeAsset* below = platformOn(field, CCPoint(100.0f, kGroundTop - 10.0f), 200.0f, 20.0f);
    if (row.kind == kSensor) below->body()->GetFixtureList()->SetSensor(true);
    if (row.kind == kKiller) below->setDestroyType(KXPDestroyTypeCollision);
    if (row.kind == kDecoration) below->setObjectType(KXPObjectTypeDecoration);
    if (row.kind == kBullet) below->setDestroyType(KXPDestroyTypeEnemyCollision);
    below->addCallback(KXPAssetCallbackBeginContact, below, asset_callback_selector(ProbeAsset::touched));
    // Just above the ground: the probe reaches a little below the character's box.
    KXPObjectAssetCharacter* character = characterOn(field, characterAsset(), CCPoint(100.0f, kStandingY + 0.1f));
    ASSERT_NE(character, nullptr);
    // Placing the character may already have reported a touch or found the ground. Clearing both
    // leaves only what the explicit probe below does.
    below->touches = 0;
    character->setGrounded(false);
    character->probeGround();
    EXPECT_EQ(character->isGrounded(), row.grounded) << "kind " << row.kind;
    EXPECT_EQ(below->touches > 0, row.heard) << "kind " << row.kind;
  }
}

// Covers the three parts of a frame's horizontal and vertical speed: the drag in the air, the cap
// by the move speed and the forced movement along the gameplay direction.
TEST_F(CharacterMovementTest, TheFramesVelocityIsCappedByTheMoveSpeedAndDraggedInTheAir) {
  SmallField field(kGravity);
  KXModelAssetCharacter* asset = characterAsset();
  // The factors are per axis: 0.5 halves the horizontal speed at each update in the air, 1 leaves
  // the vertical speed whole.
  setGameplayPoint(asset, "Air Drag", CCPoint(0.5f, 1.0f));
  KXPObjectAssetCharacter* character = characterOn(field, asset, CCPoint(100.0f, 2000.0f));
  ASSERT_NE(character, nullptr);
  b2Body* body = character->body();

  // Airborne: the horizontal speed halves each frame, the vertical one is free.
  body->SetLinearVelocity(b2Vec2(10.0f, 0.0f));
  character->update(kStep);
  EXPECT_NEAR(body->GetLinearVelocity().x, 5.0f, 1e-4f);

  // Pushed right, at most the move speed of 27 (before the drag); falling well past 27.
  character->setMoveInput(1.0f, 0.0f);
  // Sixty steps are one second, in which gravity adds about 50 m/s downwards. That is a fall of
  // some 25 m or 500 points, and this field has no ground to stop it.
  for (int i = 0; i < 60; ++i) {
    field.frame(kStep);
    // The drag comes after the cap, so what can be read is at most 27 x 0.5 = 13.5.
    EXPECT_LE(std::fabs(body->GetLinearVelocity().x), 27.0f * 0.5f + 1e-3f);
  }
  EXPECT_LT(body->GetLinearVelocity().y, -40.0f) << "the vertical speed is not capped";

  // Forced movement adds the game speed along the gameplay direction: 90 degrees points down.
  character->setMoveInput(0.0f, 0.0f);
  body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
  setBool(gameplayOf(asset), "Forced Movement", true);
  // The character's values came into force when it was created, so a later change to the asset has
  // to be applied again.
  settings()->applyCharacterSettings(gameplayOf(asset));
  // Without a move speed of its own, the character keeps only the game speed of 3 in the result.
  settings()->setMoveSpeed(0.0f, 0.0f);
  settings()->setGameSpeed(3.0f);
  settings()->setGameplayAngle(90.0f);
  character->update(kStep);
  // At 90 degrees the game speed of 3 gives 3 x cos 90 = 0 sideways and -3 x sin 90 = -3
  // vertically; the vertical drag of 1 leaves that unchanged.
  EXPECT_NEAR(body->GetLinearVelocity().x, 0.0f, 1e-4f);
  EXPECT_NEAR(body->GetLinearVelocity().y, -3.0f, 1e-4f);
}

// The character has no input, so any sideways speed it ends up with comes from the platform.
TEST_F(CharacterMovementTest, ACharacterLandingOnAMovingPlatformRidesIt) {
  SmallField field(kGravity);
  ProbeAsset* platform = platformOn(field, CCPoint(100.0f, kGroundTop - 10.0f), 200.0f, 20.0f, true);
  platform->body()->SetLinearVelocity(b2Vec2(2.0f, 0.0f));
  KXModelAssetCharacter* asset = characterAsset();
  setFloat(gameplayOf(asset), "Platform Friction", 1.0f);
  KXPObjectAssetCharacter* character = characterOn(field, asset, CCPoint(100.0f, 200.0f));
  ASSERT_NE(character, nullptr);
  for (int i = 0; i < 120; ++i) field.frame(kStep);
  EXPECT_TRUE(character->isGrounded());
  EXPECT_NEAR(character->body()->GetLinearVelocity().x, 2.0f, 0.05f) << "the platform's friction carries it";
  // The fall of 70 points takes about 0.37 s, in which the platform moves some 15 points ahead. A
  // character that was not carried would be 80 points behind after two seconds, well outside the
  // tolerance.
  EXPECT_NEAR(character->getPosition().x - platform->getPosition().x, 0.0f, 20.0f);
  EXPECT_NEAR(character->getPosition().y, kStandingY, 1.0f);
  // And it can jump off it again.
  character->jump();
  EXPECT_EQ(character->jumpCount(), 1);
  field.frame(kStep);
  EXPECT_GT(verticalSpeed(character), 13.0f);
}

// The ground ends at x 200 and the spikes begin there, their top at y 10. At 6 m/s, or 120 points
// a second, the character covers the 50 points to the edge in under half a second.
TEST_F(CharacterMovementTest, ACharacterFallingIntoAPitOfSpikesDiesAfterTheStep) {
  SmallField field(kGravity);
  platformOn(field, CCPoint(100.0f, kGroundTop - 10.0f), 200.0f, 20.0f);
  Spikes* spikes = Spikes::create(placedUnit(boxObstacle(400.0f, 20.0f), CCPoint(400.0f, 0.0f)));
  spikes->setCollisionType(KXPCollisionTypeCharacter);
  spikes->setDestroyType(KXPDestroyTypeCollision);
  spikes->setKind(KXPObjectKindUnit);
  field.place(spikes, false);
  KXModelAssetCharacter* asset = characterAsset(20.0f, 40.0f, false);
  // A default animation and no defeated one: dying has nothing to show and passes straight on to
  // removed.
  setAnimation(asset, "Default Animation", imageAnimation());
  setGameplayPoint(asset, "Max Speed", CCPoint(6.0f, 0.0f));
  KXPObjectAssetCharacter* character = characterOn(field, asset, CCPoint(150.0f, kStandingY));
  ASSERT_NE(character, nullptr);
  // Removal can make the field let go of the character while the frames run. The extra reference
  // keeps it readable for the checks and is given back at the end.
  character->retain();
  character->setMoveInput(1.0f, 0.0f);
  KXPInputController* controller = KXPInputController::sharedInstance();
  int frames = 0;
  for (; frames < 300 && controller->isAnyCharacterAlive(); ++frames) field.frame(kStep);
  EXPECT_LT(frames, 300);
  EXPECT_EQ(character->state(), KXPObjectStateRemoved) << "no defeated animation: removed at once";
  EXPECT_GT(character->getPosition().x, 200.0f) << "past the edge";
  // Standing on the spikes its centre would be at about y 30, against 130 on the ground.
  EXPECT_LT(character->getPosition().y, 60.0f) << "on the spikes";
  character->release();
}

// The fall does not begin in setState but in the following update, which turns the fixtures into
// sensors and gives the body its upward speed.
TEST_F(CharacterMovementTest, ADeadCharacterFallsThroughTheGroundAndALandingKeepsItDying) {
  SmallField field(kGravity);
  groundOn(field);
  KXModelAssetCharacter* asset = characterAsset();
  setFloat(asset, "Fall Attribute", 1.0f);
  KXPObjectAssetCharacter* character = characterOn(field, asset, CCPoint(100.0f, kStandingY + 1.0f));
  ASSERT_NE(character, nullptr);
  settle(field);
  character->setState(KXPObjectStateDying);
  ASSERT_EQ(character->state(), KXPObjectStateDying);
  field.frame(kStep);
  EXPECT_TRUE(character->body()->GetFixtureList()->IsSensor());
  EXPECT_NEAR(verticalSpeed(character), 20.0f, 1e-4f) << "a hop up at the fall attribute times 20";
  // From 20 m/s upwards the body climbs 4 m and then drops. After 1.5 s it is at 30 - 56 = -26 m,
  // more than 500 points below where it began.
  for (int i = 0; i < 90; ++i) field.frame(kStep);
  EXPECT_LT(character->getPosition().y, kGroundTop - 40.0f) << "then down through the ground";
  // Going from not grounded to grounded is a landing, which puts a living character back to idle.
  // A dying one has to keep its state.
  character->setGrounded(false);
  character->setGrounded(true);
  EXPECT_EQ(character->state(), KXPObjectStateDying);
}

TEST_F(CharacterMovementTest, TheAutoImageDirectionTurnsThePictureOncePastATenth) {
  const struct {
    float scaleX;
    float input;
    float expected;
  } rows[] = {{-1.0f, 0.11f, 1.0f}, {-1.0f, 0.09f, -1.0f}, {1.0f, -0.11f, -1.0f}, {1.0f, 0.5f, 1.0f}};
  SmallField field;
  for (const auto& row : rows) {
    KXModelAssetCharacter* asset = characterAsset();
    setBool(gameplayOf(asset), "Image Direction", true);
    KXPObjectAssetCharacter* character = characterOn(field, asset, CCPoint(100.0f, 100.0f));
    ASSERT_NE(character, nullptr);
    character->setScaleX(row.scaleX);
    character->setMoveInput(row.input, 0.0f);
    EXPECT_FLOAT_EQ(character->getScaleX(), row.expected) << row.scaleX << " " << row.input;
    // The threshold concerns the picture alone; an input of 0.09 sets the moving state as well.
    EXPECT_EQ(character->state(), KXPObjectStateMoving);
  }
}

// In this mode the character is pulled by a mouse joint, so input and game speed shift the joint's
// target in points instead of setting a velocity.
TEST_F(CharacterMovementTest, InFixedPositionModeInputAndGameSpeedMoveTheTargetAndTheBodyTilts) {
  SmallField field;
  KXModelAssetCharacter* asset = characterAsset();
  setBool(gameplayOf(asset), "Direct Movement", true);
  setBool(gameplayOf(asset), "Forced Movement", true);
  setGameplayPoint(asset, "Max Speed", CCPoint(2.0f, 3.0f));
  setBool(asset, "Auto Tilt", true);
  KXPObjectAssetCharacter* character = characterOn(field, asset, CCPoint(100.0f, 100.0f));
  ASSERT_NE(character, nullptr);
  settings()->setGameSpeed(1.5f);
  settings()->setGameplayAngle(0.0f);
  // The axes are set one at a time, and the second call must leave the first value in place, as
  // the movement expected below uses both.
  character->setMoveInputX(1.0f);
  character->setMoveInputY(-1.0f);
  const CCPoint before = character->targetPosition();
  character->update(kStep);
  // (1 x 2, -1 x 3) + 1.5 x dt x 60 along x.
  EXPECT_NEAR(character->targetPosition().x - before.x, 3.5f, 1e-3f);
  EXPECT_NEAR(character->targetPosition().y - before.y, -3.0f, 1e-3f);
  // The joint works in metres, the target position in points, hence the factor 1/20.
  const b2Vec2 target = character->mouseJoint()->GetTarget();
  EXPECT_NEAR(target.x, character->targetPosition().x * 0.05f, 1e-4f);

  // The on-screen stick moves the target by the move speed.
  character->addMoveInput(1.0f, 0.0f);
  EXPECT_EQ(character->state(), KXPObjectStateMoving);
  character->addMoveInput(0.0f, 0.0f);
  EXPECT_EQ(character->state(), KXPObjectStateIdle);

  // Auto tilt: at the speed limit the tilt goes 0.6 of a right angle against the motion.
  character->body()->SetLinearVelocity(b2Vec2(40.0f, 0.0f));
  // The body moves right at 40 m/s, and the tilt against the motion comes out negative: -0.94
  // radians, or 54 degrees.
  character->update(kStep);
  EXPECT_NEAR(character->tilt(), -1.5707963f * 0.6f, 1e-4f);
}
