/*
 * Checks the life of a KXPObjectAssetCharacter from its creation out of a placed model to dying
 * and removal, along with its picture nodes, joints, bullet spawner, log lines and sounds. The
 * cases fill in an asset row, put characters made from it on a small field, drive them by states,
 * input or frames, and read back flags, nodes and bodies. Settings, input controller and model
 * registry are singletons, so creating a character also changes what they answer. An asset has to
 * be complete before its character is created. A death asked for inside a physics step waits for
 * the character's next update.
 */
#include "runtime/objects/KXPObjectAssetCharacter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/platform/CCFileUtils.h"
#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelAssetCharacter.h"
#include "model/catalogue/KXModelAssetObstacle.h"
#include "model/catalogue/KXModelComponentCharacterGameplaySettings.h"
#include "model/catalogue/KXModelComponentDamage.h"
#include "model/catalogue/KXModelObjectAssetCharacter.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "model/catalogue/KXModelSound.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeString.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/objects/KXPAnimationObject.h"
#include "runtime/objects/KXPObjectAssetFactory.h"
#include "services/progress/KXPSettingsController.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/runtime/support/RuntimeCharacters.h"
#include "tests/runtime/support/RuntimeField.h"
#include "tests/runtime/support/RuntimeTestSupport.h"
#include "tests/runtime/support/SoundTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace cc;
using namespace runtime_testing;

namespace {

constexpr float kStep = 1.0f / 60.0f;
const b2Vec2 kGravity(0.0f, -50.0f);

// Adds to the field fixture a way to exchange the factory's maker for units, and a reading of
// which picture a character shows.
class CharacterTest : public FieldObjectTest {
 protected:
  // The factory's table outlives the test, so a maker left in it would build the units of later
  // cases. The flag is needed because m_unitMaker stays empty until a test exchanges it, and
  // writing it back then would wipe out the row.
  void TearDown() override {
    // Only a row this test changed: the others keep their makers.
    if (m_unitsStoodIn) KXPObjectAssetFactory::replaceMaker(KXModelObjectAssetUnit::kClassName, m_unitMaker);
    m_unitsStoodIn = false;
    FieldObjectTest::TearDown();
  }
  // Units become plain asset objects, as the bullet spawner needs one.
  void standInForUnits() {
    m_unitsStoodIn = true;
    m_unitMaker = KXPObjectAssetFactory::replaceMaker(
        KXModelObjectAssetUnit::kClassName,
        [](KXModelObjectAsset* model) -> KXPObjectAsset* { return ProbeAsset::create(model, "unit"); });
  }
  // Which of the five nodes shows: "default", "move", "jump", "shooting", "defeated", "none", or
  // "several".
  static std::string shownNode(const KXPObjectAssetCharacter* character) {
    const std::pair<const char*, KXPAnimationObject*> nodes[] = {{"default", character->defaultNode()},
                                                                 {"move", character->moveNode()},
                                                                 {"jump", character->jumpNode()},
                                                                 {"shooting", character->shootingNode()},
                                                                 {"defeated", character->defeatedNode()}};
    std::string shown = "none";
    for (const auto& node : nodes) {
      // A node the character never built is null and counts as hidden.
      if (node.second == nullptr || !node.second->isVisible()) continue;
      // The first visible node gives its name and a further one turns the answer into "several",
      // which then stays. Default and move both visible give "several", so a comparison with one
      // name also proves that the others are hidden.
      shown = shown == "none" ? node.first : "several";
    }
    return shown;
  }

  // Empty until standInForUnits has run; m_unitsStoodIn tells whether it holds something to put
  // back.
  KXPObjectAssetFactory::Maker m_unitMaker;
  bool m_unitsStoodIn = false;
};

// A begin-contact callback that kills the character touching its owner, noting whether the world was
// stepping then.
class Killer : public CCObject {
 public:
  // Objects keep a plain reference to their callback target, so this one withdraws itself before
  // its memory goes.
  ~Killer() override { KXPObjectAsset::forgetCallbackTarget(this); }
  // Notes the first call only.
  void kill(KXPObjectAsset* owner, KXPObjectAsset* other) {
    (void)owner;
    auto* character = dynamic_cast<KXPObjectAssetCharacter*>(other);
    // stateInCallback is -1 until the first kill and holds a state from then on, so it serves as
    // the mark for "already called" too.
    if (character == nullptr || stateInCallback >= 0) return;
    // Read before the state is changed. A locked world is in the middle of its step, when bodies
    // and fixtures must not be created or destroyed.
    duringStep = character->physicsHost()->physicsWorld()->IsLocked();
    character->setState(KXPObjectStateDying);
    // Read straight after the request, so a test can see whether the death took effect at once or
    // was put off.
    stateInCallback = character->state();
  }
  bool duringStep = false;
  int stateInCallback = -1;
};

}  // namespace

// The placed model supplies the position and the settings choose the asset. The character is
// therefore built from another model than the one handed to create.
TEST_F(CharacterTest, TheFactoryBuildsTheSelectedCharacterWhereTheOneWasPlacedWithADynamicBodyOfItsOwnCategory) {
  SmallField field;
  KXModelAssetCharacter* placedAsset = characterAsset();
  KXModelAssetCharacter* selected = characterAsset(30.0f, 30.0f);
  setGameplayPoint(selected, "Jump Force", CCPoint(0.0f, 7.0f));
  KXModelObjectAssetCharacter* placed = placedCharacter(placedAsset, CCPoint(200.0f, 300.0f));
  // The index counts the character assets in the order they were made: placedAsset is 0, selected
  // is 1.
  KXPSettingsController::sharedInstance()->setSelectedCharacter(1);

  // Has to exist before the character is created, or it would miss the line written then.
  testing_support::LogCapture log;
  auto* character = dynamic_cast<KXPObjectAssetCharacter*>(KXPObjectAsset::create(placed));
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(log.count("character created"), 1u);
  EXPECT_EQ(character->characterAsset(), selected);
  EXPECT_NE(character->characterModel(), placed) << "a substitute placement of the selected asset";
  // The substitute placement was not made by this test, yet it has to be in the model registry
  // like any other model.
  EXPECT_TRUE(KXModelController::sharedInstance()->isRegistered(character->characterModel()));
  EXPECT_TRUE(character->getPosition().equals(CCPoint(200.0f, 300.0f)));
  EXPECT_EQ(KXPInputController::sharedInstance()->characters().size(), 1u);
  EXPECT_TRUE(KXPGameplaySettings::sharedInstance()->upForce().equals(CCPoint(0.0f, 7.0f)))
      << "the character's own gameplay values are in force";
  EXPECT_EQ(character->kind(), static_cast<unsigned int>(KXPObjectKindCharacter));
  EXPECT_EQ(character->collisionType(), KXPCollisionTypeCharacter);
  EXPECT_EQ(character->destroyType(), KXPDestroyTypeEnemyCollision);

  field.place(character);
  b2Body* body = character->body();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetType(), b2_dynamicBody);
  const b2Fixture* fixture = body->GetFixtureList();
  // Two fixtures collide when each one's mask contains the other's category. Between two
  // characters 0x0002 & 0x0001 is 0, and the shared negative group rules a contact out as well.
  EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0002);
  EXPECT_EQ(fixture->GetFilterData().maskBits, 0x0001);
  EXPECT_EQ(fixture->GetFilterData().groupIndex, -1);
  EXPECT_FALSE(fixture->IsSensor());
  EXPECT_FALSE(body->IsFixedRotation());
  // The target starts where the character was placed, even in physics mode, where no joint pulls
  // towards it.
  EXPECT_TRUE(character->targetPosition().equals(CCPoint(200.0f, 300.0f)));
  EXPECT_EQ(character->mouseJoint(), nullptr) << "physics mode has no joint";
}

// The two share an asset, the input controller and one spot on the field, but neither a contact
// nor a state.
TEST_F(CharacterTest, TwoCharactersOnOneFieldPassThroughEachOtherAndDieEachAlone) {
  SmallField field(kGravity);
  platformOn(field, CCPoint(200.0f, 100.0f), 400.0f, 20.0f);
  KXModelAssetCharacter* asset = characterAsset();
  KXPObjectAssetCharacter* below = characterOn(field, asset, CCPoint(200.0f, 131.0f));
  KXPObjectAssetCharacter* above = characterOn(field, asset, CCPoint(200.0f, 200.0f));
  ASSERT_NE(below, nullptr);
  ASSERT_NE(above, nullptr);
  // The upper one has 70 points to fall, about 0.37 s; 1.5 s leaves it time to come to rest. Were
  // they to collide, it would stand some 40 points higher, on top of the other.
  for (int i = 0; i < 90; ++i) field.frame(kStep);
  EXPECT_NEAR(above->getPosition().y, below->getPosition().y, 1.0f) << "both stand on the ground, one in the other";

  KXPInputController* controller = KXPInputController::sharedInstance();
  // One press through the controller sets the upper character shooting, and the death of the other
  // must not undo that.
  controller->actionPressed(8, nullptr);
  ASSERT_EQ(above->state(), KXPObjectStateShooting);
  below->setState(KXPObjectStateDying);
  EXPECT_EQ(above->state(), KXPObjectStateShooting) << "the other keeps shooting";
  EXPECT_TRUE(above->hasFlag(KXPCharacterFlagShooting));
  // Stays true as long as one character lives, and turns false only after the second death.
  EXPECT_TRUE(controller->isAnyCharacterAlive());
  above->setState(KXPObjectStateDying);
  EXPECT_FALSE(controller->isAnyCharacterAlive());
}

// Dying is a one-way street: from there only removed is accepted, and removed accepts nothing
// more. Invincibility blocks the way into dying but no other change, as the last row shows.
TEST_F(CharacterTest, DyingIsRefusedWhileInvincibleAndLeadsOnlyToRemoval) {
  const struct {
    int from;
    bool invincible;
    int to;
    int expected;
  } rows[] = {
      {KXPObjectStateIdle, true, KXPObjectStateDying, KXPObjectStateIdle},
      {KXPObjectStateIdle, false, KXPObjectStateDying, KXPObjectStateDying},
      {KXPObjectStateDying, false, KXPObjectStateIdle, KXPObjectStateDying},
      {KXPObjectStateDying, false, KXPObjectStateJumping, KXPObjectStateDying},
      {KXPObjectStateDying, false, KXPObjectStateRemoved, KXPObjectStateRemoved},
      {KXPObjectStateRemoved, false, KXPObjectStateIdle, KXPObjectStateRemoved},
      {KXPObjectStateRemoved, false, KXPObjectStateDying, KXPObjectStateRemoved},
      {KXPObjectStateShooting, true, KXPObjectStateJumping, KXPObjectStateJumping},
  };
  SmallField field;
  KXModelAssetCharacter* asset = characterAsset();  // with a defeated animation: dying lasts
  for (const auto& row : rows) {
    KXPObjectAssetCharacter* character = characterOn(field, asset, CCPoint(100.0f, 100.0f));
    ASSERT_NE(character, nullptr);
    // A row that begins at removed is led through dying first, the order in which a death runs.
    if (row.from == KXPObjectStateRemoved) character->setState(KXPObjectStateDying);
    character->setState(row.from);
    // Set only after the starting state is reached, because an invincible character would refuse
    // the dying that some rows begin with.
    character->setInvincible(row.invincible);
    character->setState(row.to);
    EXPECT_EQ(character->state(), row.expected) << row.from << " -> " << row.to << " invincible " << row.invincible;
  }
}

// The picture depends on three things together: the state, the moving and shooting flags, and
// whether the wanted animation holds anything. When the wanted one is empty the choice falls back,
// in most rows to the default node.
TEST_F(CharacterTest, OneNodeShowsByStateFlagsAndContent) {
  enum Content { kAll, kNoMove, kNoShooting, kNoJump };
  const struct {
    Content content;
    bool moving;
    bool shooting;
    int state;
    const char* shown;
  } rows[] = {
      {kAll, false, false, KXPObjectStateIdle, "default"},
      {kAll, true, false, KXPObjectStateIdle, "move"},
      {kNoMove, true, true, KXPObjectStateIdle, "shooting"},
      {kNoShooting, false, true, KXPObjectStateIdle, "default"},
      {kAll, true, false, KXPObjectStateMoving, "move"},
      {kNoMove, true, false, KXPObjectStateMoving, "default"},
      {kAll, false, true, KXPObjectStateShooting, "shooting"},
      {kNoShooting, false, true, KXPObjectStateShooting, "default"},
      // Moving while shooting keeps the move animation on.
      {kAll, true, true, KXPObjectStateShooting, "move"},
      {kAll, false, false, KXPObjectStateJumping, "jump"},
      {kNoJump, false, false, KXPObjectStateJumping, "default"},
  };
  SmallField field;
  for (const auto& row : rows) {
    // Starts without animations, so that each slot below is filled by this test alone and an empty
    // one is empty on purpose.
    KXModelAssetCharacter* asset = characterAsset(20.0f, 40.0f, false);
    setAnimation(asset, "Default Animation", imageAnimation());
    setAnimation(asset, "Defeated Animation", imageAnimation());
    setAnimation(asset, "Move Animation", imageAnimation(row.content != kNoMove));
    setAnimation(asset, "Shooting Animation", imageAnimation(row.content != kNoShooting));
    setAnimation(asset, "Jump Animation", imageAnimation(row.content != kNoJump));
    KXPObjectAssetCharacter* character = characterOn(field, asset, CCPoint(100.0f, 100.0f));
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->jumpNode() != nullptr, row.content != kNoJump) << "a jump node only with content";
    if (row.moving) {
      // Sets the moving flag and the moving state. The row's own state is set further down, which
      // is how "moving" can be combined with idle or shooting.
      character->setMoveInput(1.0f, 0.0f);
      character->setVisible(true);  // as the frame's update shows it
    }
    if (row.shooting) character->setShooting(true);
    // Comes after the flags, since the input and shooting calls change the state themselves. In
    // the second row the moving flag outlasts the return to idle, and the move node shows.
    character->setState(row.state);
    // Makes the character choose its node again from the state and flags it has now.
    character->setVisible(true);
    EXPECT_EQ(shownNode(character), row.shown) << "state " << row.state << " moving " << row.moving << " shooting "
                                               << row.shooting << " content " << row.content;
  }

  // Hidden, or replaced by a layer node (a power-up's picture): nothing of its own shows.
  KXPObjectAssetCharacter* character = characterOn(field, characterAsset(), CCPoint(100.0f, 100.0f));
  character->setVisible(false);
  EXPECT_EQ(shownNode(character), "none");
  character->setVisible(true);
  // While a layer node stands in for the picture, even a visible character shows none of its five
  // nodes.
  character->addLayerNode(1, CCNode::create());
  EXPECT_EQ(shownNode(character), "none");
}

// With nothing to play, one call takes the character through dying to removed. The controller
// forgets it at once, but the node stays in the tree until its parent's next update.
TEST_F(CharacterTest, DeathWithoutADefeatedAnimationRemovesTheCharacterAtOnce) {
  SmallField field;
  KXModelAssetCharacter* asset = characterAsset(20.0f, 40.0f, false);
  setAnimation(asset, "Default Animation", imageAnimation());
  KXPObjectAssetCharacter* character = characterOn(field, asset, CCPoint(100.0f, 100.0f));
  ASSERT_NE(character, nullptr);
  KXPInputController* controller = KXPInputController::sharedInstance();
  testing_support::LogCapture log;
  character->setState(KXPObjectStateDying);
  EXPECT_EQ(character->state(), KXPObjectStateRemoved);
  EXPECT_EQ(log.count("deathAnimationDidEnd --- "), 1u);
  EXPECT_TRUE(controller->characters().empty());
  EXPECT_FALSE(controller->isAnyCharacterAlive());
  EXPECT_FALSE(character->blocksLight());
  // Its parent's next update takes it out.
  KXPObject* holder = KXPObject::create();
  // Between leaving the field and joining the holder the character has no parent, so this
  // reference is what keeps it alive. It is released once the holder owns the character.
  character->retain();
  // Passing false moves the node without cleaning it up, so it arrives at the holder as it was.
  character->removeFromParentAndCleanup(false);
  holder->addChild(character);
  character->release();
  // The parent's update is what drops a child in the removed state.
  holder->update(kStep);
  EXPECT_EQ(holder->getChildrenCount(), 0u);
}

// The defeated animation holds the character in the dying state, out of play but still drawn, and
// it does not move on to removed by itself.
TEST_F(CharacterTest, DeathWithADefeatedAnimationShowsItAndStaysDying) {
  SmallField field;
  KXPObjectAssetCharacter* character = characterOn(field, characterAsset(), CCPoint(100.0f, 100.0f));
  ASSERT_NE(character, nullptr);
  // Gives the character a move input to lose, since the check on the moving flag would otherwise
  // prove nothing.
  character->setMoveInput(1.0f, 0.0f);
  character->setState(KXPObjectStateDying);
  EXPECT_EQ(character->state(), KXPObjectStateDying);
  ASSERT_NE(character->defeatedNode(), nullptr);
  EXPECT_EQ(shownNode(character), "defeated");
  EXPECT_FALSE(character->hasFlag(KXPCharacterFlagMoving)) << "the move input stops";
  EXPECT_FALSE(character->blocksLight());
  // Half a second of frames, to show that time alone neither ends the state nor changes the
  // picture.
  for (int i = 0; i < 30; ++i) field.frame(kStep);
  EXPECT_EQ(character->state(), KXPObjectStateDying) << "the defeated animation has no end of its own";
  EXPECT_EQ(shownNode(character), "defeated");
  EXPECT_FALSE(KXPInputController::sharedInstance()->isAnyCharacterAlive());
}

// A contact callback runs while the world is locked. The request made there is only noted, and the
// character carries it out in its update once the step is over.
TEST_F(CharacterTest, DyingAskedForDuringTheStepHappensAtTheCharactersNextUpdate) {
  Killer killer;  // outlives the field, whose spikes call it
  SmallField field(kGravity);
  // Its feet are at y 120 and the top of the spikes at 110. Those 10 points take about 0.14 s or
  // nine frames, so the touch comes well within the 30 frames allowed.
  KXPObjectAssetCharacter* character = characterOn(field, characterAsset(), CCPoint(100.0f, 140.0f));
  ASSERT_NE(character, nullptr);
  ProbeAsset* spikes = platformOn(field, CCPoint(100.0f, 100.0f), 200.0f, 20.0f);
  spikes->addCallback(KXPAssetCallbackBeginContact, &killer, asset_callback_selector(Killer::kill));
  for (int i = 0; i < 30 && killer.stateInCallback < 0; ++i) field.frame(kStep);
  ASSERT_TRUE(killer.duringStep) << "the touch came from the step";
  // The state right after setState, still inside the callback: not dying yet.
  EXPECT_NE(killer.stateInCallback, KXPObjectStateDying);
  EXPECT_EQ(character->state(), KXPObjectStateDying) << "the frame's update after the step";
  ASSERT_NE(character->defeatedNode(), nullptr);
}

// Two ways to ask for a death: a mark that the next update acts on and invincibility refuses, and
// the controller's kill, which takes the invincibility away first.
TEST_F(CharacterTest, AnInvincibleCharacterSurvivesUntilTheControllerKillsIt) {
  SmallField field;
  KXPObjectAssetCharacter* character = characterOn(field, characterAsset(), CCPoint(100.0f, 100.0f));
  ASSERT_NE(character, nullptr);
  character->setInvincible(true);
  // An invincible character deals damage of its own, 100 here, and none once the invincibility has
  // ended.
  EXPECT_FLOAT_EQ(character->invincibleDamage(), 100.0f);
  character->markForDeath();
  // Acts on the mark and clears it even though the death is refused, so the same request does not
  // return with every frame.
  character->update(kStep);
  EXPECT_EQ(character->state(), KXPObjectStateIdle);
  EXPECT_FALSE(character->isMarkedForDeath()) << "a refused death is not asked for again and again";
  KXPInputController::sharedInstance()->killCharacters();
  EXPECT_FALSE(character->isInvincible());
  EXPECT_EQ(character->state(), KXPObjectStateDying);
  EXPECT_FLOAT_EQ(character->invincibleDamage(), 0.0f);
}

// The character hangs on a mouse joint between its own body and a second, fixtureless ground body.
// The test follows that pair through holding, release, fall and removal.
TEST_F(CharacterTest, FixedPositionModePullsTheCharacterToItsTargetAndFallsWithoutCrashing) {
  SmallField field(kGravity);
  KXModelAssetCharacter* asset = characterAsset();
  setBool(gameplayOf(asset), "Direct Movement", true);
  setFloat(asset, "Fall Attribute", 2.0f);
  // Taken before the character exists. It brings two bodies, its own and the ground body, and both
  // must be gone at the end.
  const int bodiesBefore = field.world()->GetBodyCount();
  KXPObjectAssetCharacter* character = characterOn(field, asset, CCPoint(100.0f, 200.0f));
  ASSERT_NE(character, nullptr);
  ASSERT_TRUE(character->isFixedPosition());
  b2MouseJoint* joint = character->mouseJoint();
  ASSERT_NE(joint, nullptr);
  ASSERT_NE(character->groundBody(), nullptr);
  EXPECT_EQ(character->groundBody()->GetFixtureList(), nullptr);
  EXPECT_FLOAT_EQ(joint->GetMaxForce(), 10000.0f);
  float stiffness = 0.0f;
  float damping = 0.0f;
  // Works out the joint's values for a frequency of 10 Hz and a damping ratio of 1, which is
  // critical damping. They depend on the mass of the character's body, so they are computed here
  // and not written as constants.
  b2LinearStiffness(stiffness, damping, 10.0f, 1.0f, character->groundBody(), character->body());
  EXPECT_FLOAT_EQ(joint->GetStiffness(), stiffness);
  EXPECT_FLOAT_EQ(joint->GetDamping(), damping);

  // Held at its target against gravity; the bounds are those at the target.
  character->setTargetPosition(CCPoint(140.0f, 200.0f));
  // Two seconds for the joint to draw the body 40 points to the right and hold it up against
  // gravity.
  for (int i = 0; i < 120; ++i) field.frame(kStep);
  EXPECT_NEAR(character->getPosition().x, 140.0f, 2.0f);
  EXPECT_NEAR(character->getPosition().y, 200.0f, 2.0f);
  const b2AABB bounds = character->physicsBounds();
  // The middle of the bounds is 140 x 0.05 = 7 m. The tolerance is 0.02 points, far tighter than
  // for the position above, as the bounds are taken at the target and not at a body that may lag
  // behind it.
  EXPECT_NEAR((bounds.lowerBound.x + bounds.upperBound.x) * 0.5f, 140.0f * 0.05f, 1e-3f);

  character->setAvailable(false);
  EXPECT_FLOAT_EQ(joint->GetMaxForce(), 0.0f) << "released while a path or teleport holds it";
  character->setAvailable(true);
  EXPECT_FLOAT_EQ(joint->GetMaxForce(), 10000.0f);
  // On return the target is set to where the character now is. An old target would pull it back
  // with the full force.
  EXPECT_TRUE(character->targetPosition().equals(character->getPosition()));

  // The fall makes the body and what is joined to it sensors; the ground body has no fixture.
  character->setState(KXPObjectStateDying);
  EXPECT_TRUE(character->isFalling());
  // The fall is carried out in this frame. isFalling is a request for it and is clear again
  // afterwards, so the fall starts only once.
  field.frame(kStep);
  EXPECT_TRUE(character->body()->GetFixtureList()->IsSensor());
  EXPECT_FLOAT_EQ(character->body()->GetLinearVelocity().x, 0.0f);
  EXPECT_FALSE(character->isFalling());

  // The character takes its ground body with it.
  character->setState(KXPObjectStateRemoved);
  field.camera()->removeChild(character, true);
  // The bodies are counted after a step of zero length, which moves nothing.
  step(0.0f);
  EXPECT_EQ(field.world()->GetBodyCount(), bodiesBefore);
}

// A body cannot be teleported alone when something is joined to it: the joint would tear the parts
// back together. The whole group is shifted by one offset.
TEST_F(CharacterTest, TeleportMovesTheBodyAndWhatIsJoinedToItByTheSameOffset) {
  SmallField field;
  KXPObjectAssetCharacter* character = characterOn(field, characterAsset(), CCPoint(100.0f, 100.0f));
  ASSERT_NE(character, nullptr);
  ProbeAsset* wheel = platformOn(field, CCPoint(100.0f, 60.0f), 20.0f, 20.0f);
  b2RevoluteJointDef hinge;
  hinge.Initialize(character->body(), wheel->body(), character->body()->GetPosition());
  // The joint is what makes the wheel part of the group; nothing else connects it to the
  // character.
  field.physics().createJoint(hinge);

  character->teleport(CCPoint(300.0f, 150.0f));
  EXPECT_NEAR(character->body()->GetPosition().x, 15.0f, 1e-4f);
  EXPECT_NEAR(character->body()->GetPosition().y, 7.5f, 1e-4f);
  // The offset is (200, 50) points. The wheel goes from (100, 60) to (300, 110), which is (15,
  // 5.5) in metres, still 40 points below the character.
  EXPECT_NEAR(wheel->body()->GetPosition().x, 15.0f, 1e-4f);
  EXPECT_NEAR(wheel->body()->GetPosition().y, 5.5f, 1e-4f);
  // The node takes its position from the body in update, and zero time means no movement is added.
  character->update(0.0f);
  EXPECT_TRUE(character->getPosition().equals(CCPoint(300.0f, 150.0f)));
}

// The character builds a unit model and an obstacle model out of its bullet animation and attaches
// the spawner made from them. Both models are registered, as if they came from the catalogue.
TEST_F(CharacterTest, ABulletAnimationGivesTheCharacterAHiddenSpawnerOfRegisteredModels) {
  // Must come before the character is created, because the spawner is built from a unit model
  // during that creation.
  standInForUnits();
  SmallField field;
  KXModelAssetCharacter* asset = characterAsset();
  KXModelAnimation* bullet = imageAnimation();
  // The generated obstacle takes its name from the animation, which is checked below.
  bullet->nameAttribute()->setValue("Spark");
  setAnimation(asset, "Bullet Animation", bullet);
  auto* damage = made<KXModelComponentDamage>();
  damage->setDamage(3);
  damage->setDamageDelay(0.5f);
  asset->addComponent(damage);
  KXPObjectAssetCharacter* character = characterOn(field, asset, CCPoint(100.0f, 100.0f));
  ASSERT_NE(character, nullptr);
  KXPObjectAsset* spawner = character->bulletSpawner();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->getParent(), character);
  EXPECT_TRUE(spawner->isSpawner());
  EXPECT_EQ(spawner->kind(), static_cast<unsigned int>(KXPObjectKindCharacter));
  EXPECT_EQ(spawner->layer(), field.camera());
  EXPECT_TRUE(spawner->isAttachedToParent()) << "its body follows the character";

  auto* unit = dynamic_cast<KXModelObjectAssetUnit*>(spawner->assetModel());
  ASSERT_NE(unit, nullptr);
  KXModelController* controller = KXModelController::sharedInstance();
  EXPECT_TRUE(controller->isRegistered(unit));
  EXPECT_TRUE(unit->linearVelocity().equals(CCPoint(60.0f, 0.0f)));
  EXPECT_EQ(unit->collisionType(), "kNoCollision");
  EXPECT_EQ(unit->destroyType(), "kDestroyEnemyCollision");
  EXPECT_EQ(unit->spawnAction(), "kShootingSpawning");
  EXPECT_TRUE(unit->hasSpawner());
  KXModelAssetObstacle* obstacle = unit->obstacleAsset();
  ASSERT_NE(obstacle, nullptr);
  EXPECT_TRUE(controller->isRegistered(obstacle));
  EXPECT_EQ(obstacle->name(), "Spark");
  // The animation itself is shared with the character's asset, whereas the damage component is a
  // separate copy with equal values.
  EXPECT_EQ(obstacle->idleAnimation(), bullet);
  auto* copy = dynamic_cast<KXModelComponentDamage*>(obstacle->componentOfClass(KXModelComponentDamage::kClassName));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, damage);
  EXPECT_EQ(copy->damage(), 3);
  EXPECT_FLOAT_EQ(copy->damageDelay(), 0.5f);

  // Without a bullet animation, shooting only changes the state and the picture.
  KXPObjectAssetCharacter* unarmed = characterOn(field, characterAsset(), CCPoint(100.0f, 100.0f));
  EXPECT_EQ(unarmed->bulletSpawner(), nullptr);
  unarmed->setShooting(true);
  // The frame runs the shooting character's update without a spawner, which must neither fail nor
  // change its state.
  field.frame(kStep);
  EXPECT_EQ(unarmed->state(), KXPObjectStateShooting);
  EXPECT_EQ(shownNode(unarmed), "shooting");
}

// Faulty content has to be named in the log once and then be lived with. Each block captures its
// own log, so the counts of one do not mix with those of the next.
TEST_F(CharacterTest, BrokenAnimationsAndJumpValuesAreReportedOnceAndPlayNothingWrong) {
  SmallField field;
  {
    testing_support::LogCapture log;
    KXPObjectAssetCharacter* bare = characterOn(field, characterAsset(20.0f, 40.0f, false), CCPoint(100.0f, 100.0f));
    ASSERT_NE(bare, nullptr);
    // Ten frames, because a report written from the frame's update would appear ten times instead
    // of once.
    for (int i = 0; i < 10; ++i) field.frame(kStep);
    bare->jump();
    bare->setShooting(true);
    // Jump, shooting and death are each tried without a picture to show; with no defeated
    // animation the last one leads straight to removed.
    bare->setState(KXPObjectStateDying);
    EXPECT_EQ(log.count("has no animations"), 1u);
    EXPECT_EQ(log.count("no default animation"), 0u) << "one line for the whole fault";
    EXPECT_EQ(bare->state(), KXPObjectStateRemoved);
  }
  {
    testing_support::LogCapture log;
    KXModelAssetCharacter* asset = characterAsset(20.0f, 40.0f, false);
    // An animation that exists but holds nothing is a different fault from a missing one, and gets
    // a line of its own.
    setAnimation(asset, "Default Animation", imageAnimation(false));
    setAnimation(asset, "Move Animation", imageAnimation());
    KXPObjectAssetCharacter* character = characterOn(field, asset, CCPoint(100.0f, 100.0f));
    ASSERT_NE(character, nullptr);
    for (int i = 0; i < 10; ++i) field.frame(kStep);
    EXPECT_EQ(log.count("holds no objects; the character shows nothing at rest"), 1u);
    EXPECT_EQ(log.count("no jump animation"), 1u);
    EXPECT_EQ(character->jumpNode(), nullptr);
  }
  // Each row breaks one value, and the text is the part of the log line that must name it.
  const struct {
    CCPoint force;
    float timeout;
    float counter;
    const char* line;
  } rows[] = {
      {CCPoint(0.0f, 0.0f), 0.25f, 0.0f, "jump force (0, 0) has no length"},
      {CCPoint(0.0f, -5.0f), 0.25f, 0.0f, "points down"},
      {CCPoint(0.0f, 5.0f), 0.0f, 0.0f, "jump timeout 0.000000 is not positive"},
      {CCPoint(0.0f, 5.0f), -1.0f, 0.0f, "jump timeout -1.000000 is not positive"},
      {CCPoint(0.0f, 5.0f), 0.25f, -2.0f, "jump counter -2.000000 is negative"},
  };
  for (const auto& row : rows) {
    testing_support::LogCapture log;
    KXModelAssetCharacter* asset = characterAsset();
    setGameplayPoint(asset, "Jump Force", row.force);
    setFloat(gameplayOf(asset), "Jump Timeout", row.timeout);
    setFloat(gameplayOf(asset), "Jump Counter", row.counter);
    KXPObjectAssetCharacter* character = characterOn(field, asset, CCPoint(100.0f, 100.0f));
    ASSERT_NE(character, nullptr);
    // Jumps three times with a frame after each, so that a report per jump or per frame would
    // raise the count above one.
    for (int i = 0; i < 3; ++i) {
      character->jump();
      field.frame(kStep);
    }
    EXPECT_EQ(log.count(row.line), 1u) << row.line;
    // The broken value picks the check. The row whose force points down meets none of the three
    // conditions and is judged by its log line alone.
    if (row.force.getLength() == 0.0f) {
      EXPECT_EQ(character->jumpCount(), 0) << "no jump without a force";
    } else if (row.timeout <= 0.0f) {
      // A timeout that is not positive does not refuse the jump; the up force is simply over after
      // the first frame.
      EXPECT_FALSE(character->hasFlag(KXPCharacterFlagUpForce)) << "the up force lasted one step";
    } else if (row.counter < 0.0f) {
      // All three jumps in the air are counted, so a negative counter acts like zero, which sets
      // no limit.
      EXPECT_EQ(character->jumpCount(), 3) << "not limited";
    }
  }
}

// ---- sounds

namespace {

using CharacterSoundTest = runtime_testing::WithSounds<CharacterTest>;

}  // namespace

// Both characters play the same sound model, so each has to keep the id of its own playback.
// Stopping through the model would end whichever loop was started last.
TEST_F(CharacterSoundTest, EachCharacterStopsItsOwnShootLoopOfASharedSound) {
  SmallField field;
  KXModelAssetCharacter* asset = characterAsset();
  setSound(asset, "Shoot Sound", sound());
  setSound(asset, "Jump Sound", sound());
  setSound(asset, "Defeated Sound", sound());
  setGameplayPoint(asset, "Jump Force", CCPoint(0.0f, 5.0f));
  KXPObjectAssetCharacter* first = characterOn(field, asset, CCPoint(100.0f, 100.0f));
  KXPObjectAssetCharacter* second = characterOn(field, asset, CCPoint(100.0f, 100.0f));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  first->setShooting(true);
  second->setShooting(true);
  // An id of 0 or more stands for a running playback, and -1 means there is none.
  const int firstLoop = first->shootSoundId();
  const int secondLoop = second->shootSoundId();
  ASSERT_GE(firstLoop, 0);
  ASSERT_GE(secondLoop, 0);
  EXPECT_NE(firstLoop, secondLoop);
  // The sound model remembers the later playback; the first character still ends its own.
  first->setShooting(false);
  EXPECT_FALSE(AudioEngine::isLoop(firstLoop));
  EXPECT_TRUE(AudioEngine::isLoop(secondLoop));
  EXPECT_EQ(first->shootSoundId(), -1);
  // A second shooting state without an idle one keeps one loop.
  second->setState(KXPObjectStateShooting);
  // Entering the shooting state again ends the old loop before a new one starts. Otherwise the old
  // one would go on with nobody holding its id.
  EXPECT_FALSE(AudioEngine::isLoop(secondLoop));
  const int renewed = second->shootSoundId();
  EXPECT_TRUE(AudioEngine::isLoop(renewed));

  // The jump sound has an id of its own beside the shoot loop.
  second->jump();
  EXPECT_GE(second->jumpSoundId(), 0);
  second->setState(KXPObjectStateDying);
  EXPECT_FALSE(AudioEngine::isLoop(renewed)) << "death ends the shoot loop";
  EXPECT_GE(second->defeatedSoundId(), 0);
}
