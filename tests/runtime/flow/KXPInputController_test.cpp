/*
 * Checks how input reaches the game. Pressed and released actions are kept in a list from which
 * the controller derives the move direction and motor speeds, and each action is also passed to
 * characters, subscribers and listeners. Further tests cover the questions asked about the
 * characters, moving and killing them, and the start position read from the level's models. The
 * last ones feed in gamepad and keypad events and follow which controller is the shared one. Each
 * test gets a fresh controller, because held actions and registered characters would otherwise
 * carry over.
 */
#include "runtime/flow/KXPInputController.h"

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/director/CCDirector.h"
#include "engine/input/CCKeypadDispatcher.h"
#include "model/catalogue/KXModelAssetCharacter.h"
#include "model/catalogue/KXModelComponentHealth.h"
#include "model/core/KXModelLinker.h"
#include "tests/runtime/support/RuntimeFakes.h"
#include "tests/runtime/support/RuntimeTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;
using namespace runtime_testing;

namespace {

using Calls = std::vector<std::string>;

// Gives each test its own controller and a Box2D world for bodies and joints. Fakes record the
// calls they receive, so the tests check what was delivered rather than what a character did with
// it.
class InputControllerTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    m_controller = std::make_unique<KXPInputController>();
  }
  void TearDown() override {
    // The controller goes first, while the scene, its characters and the physics world are still
    // there; the world is only destroyed with the fixture itself.
    m_controller.reset();
    RuntimeTest::TearDown();
  }
  // A character held by the test (the controller retains its own reference).
  FakeCharacter* character(int state = KXPObjectStateIdle) {
    FakeCharacter* made = FakeCharacter::create();
    made->setState(state);
    // Being a child of the running scene keeps the character alive, so the plain pointer returned
    // here stays usable through the test.
    runningScene()->addChild(made);
    return made;
  }
  // A dynamic body with a box of half extents (hx, hy) metres around (x, y).
  b2Body* box(float x, float y, float hx, float hy) {
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.position.Set(x, y);
    b2Body* body = m_world.CreateBody(&definition);
    b2PolygonShape shape;
    shape.SetAsBox(hx, hy);
    body->CreateFixture(&shape, 1.0f);
    return body;
  }

  std::unique_ptr<KXPInputController> m_controller;
  // No gravity, and no test here steps the world, so bodies stay exactly where they are created.
  b2World m_world{b2Vec2(0.0f, 0.0f)};
};

// Makes a node whose user object is the model; that is the place where the controller finds which
// model a sender plays.
CCObject* senderPlaying(KXModel* model) {
  CCNode* node = CCNode::create();
  node->setUserObject(model);
  return node;
}

}  // namespace

// The direction is summed from the list of held actions on each press and release, not stored as a
// single last key, so opposite actions cancel and letting one go brings the other back.
TEST_F(InputControllerTest, TheMoveDirectionIsTheSumOfTheHeldMoveActionsAndReachesLivingCharacters) {
  FakeCharacter* alive = character();
  FakeCharacter* dying = character(KXPObjectStateDying);
  m_controller->addCharacter(alive);
  m_controller->addCharacter(dying);
  // A press or release, the action it concerns, and the direction expected once it has been
  // handled. The rows build on each other.
  const struct {
    bool press;
    int action;
    CCPoint direction;
  } steps[] = {
      {true, KXInputActionMoveLeft, CCPoint(-1.0f, 0.0f)},  {true, KXInputActionMoveRight, CCPoint(0.0f, 0.0f)},
      {false, KXInputActionMoveRight, CCPoint(-1.0f, 0.0f)}, {true, KXInputActionMoveUp, CCPoint(-1.0f, 1.0f)},
      {true, KXInputActionMoveUp, CCPoint(-1.0f, 2.0f)},    {false, KXInputActionMoveUp, CCPoint(-1.0f, 0.0f)},
      {true, KXInputActionMoveDown, CCPoint(-1.0f, -1.0f)}, {false, KXInputActionMoveLeft, CCPoint(0.0f, -1.0f)},
  };
  int row = 0;
  // Traced: left gives (-1, 0), adding right gives (0, 0), and releasing right returns to (-1, 0).
  // Up pressed twice counts twice, giving y = 2, yet one release removes both entries and y falls
  // to 0. Down then gives -1, and releasing left leaves (0, -1).
  for (const auto& step : steps) {
    step.press ? m_controller->actionPressed(step.action, nullptr) : m_controller->actionReleased(step.action, nullptr);
    EXPECT_TRUE(m_controller->moveDirection().equals(step.direction)) << "step " << row;
    EXPECT_TRUE(alive->moveInput.equals(step.direction)) << "step " << row;
    ++row;
  }
  // Only down is still held. The doubled up left no second entry behind, which would otherwise
  // keep pushing characters upwards.
  EXPECT_EQ(m_controller->pressedActions(), std::vector<int>{KXInputActionMoveDown});
  EXPECT_TRUE(dying->moveInput.equals(CCPointZero)) << "a dying character gets no move input";

  // A character added later starts with the held direction.
  FakeCharacter* late = character();
  // Adding a character hands it the current direction at once; otherwise it would stand still
  // until the next press or release.
  m_controller->addCharacter(late);
  EXPECT_TRUE(late->moveInput.equals(CCPoint(0.0f, -1.0f)));
}

// A motor's speed is the linker's speed times the net count of held motor actions, and it is
// written to the joint on each press and release.
TEST_F(InputControllerTest, MotorsTurnAtTheLinkerSpeedOncePerHeldMotorAction) {
  b2Body* ground = box(0.0f, 0.0f, 1.0f, 1.0f);
  b2Body* wheel = box(0.0f, 3.0f, 1.0f, 1.0f);
  b2RevoluteJointDef definition;
  definition.Initialize(ground, wheel, wheel->GetPosition());
  definition.enableMotor = true;
  b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(m_world.CreateJoint(&definition));
  KXModelLinker* linker = made<KXModelLinker>();
  setFloat(linker, "Speed", 3.0f);
  // Registers the pair: the joint is what gets driven and the linker supplies the speed of 3.
  m_controller->addMotor(joint, linker);

  // The actions held together and the speed they add up to. Action 9 counts as -3 and action 10 as
  // +3, so both cancel to 0, while 9 held twice gives -6.
  const struct {
    std::vector<int> held;
    float speed;
  } rows[] = {{{9, 10}, 0.0f}, {{9}, -3.0f}, {{10}, 3.0f}, {{9, 9}, -6.0f}, {{}, 0.0f}};
  for (const auto& row : rows) {
    for (const int action : row.held) m_controller->actionPressed(action, nullptr);
    // The first check asks the controller for the computed speed, the second reads it from the
    // joint, which shows that the press really drove the motor.
    EXPECT_FLOAT_EQ(m_controller->motorSpeed(joint, linker), row.speed);
    EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), row.speed);
    // In the row with 9 twice the first release already clears both entries; the second finds
    // nothing to remove and must do no harm.
    for (const int action : row.held) m_controller->actionReleased(action, nullptr);
    EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), 0.0f);
  }

  // Removing an object's body takes its joints' entries away; nothing is driven any more.
  FakeCharacter* holder = character();
  // The character takes over the wheel's body, one end of the joint, so removing that character
  // has to find the motor through its body.
  holder->useBody(wheel);
  CCArray* removed = CCArray::create();
  removed->addObject(holder);
  m_controller->removeMotorsOfObjects(removed);
  EXPECT_EQ(m_controller->motorCount(), 0u);
  m_controller->actionPressed(KXInputActionMotorClockwise, nullptr);
  // The speed was left at 0 by the last row. An entry that had survived the removal would have set
  // it to 3 or -3 on this press.
  EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), 0.0f);
}

// Leaving out a dying character concerns only the calls made on characters; subscriptions and
// listeners are served whether or not any character could act.
TEST_F(InputControllerTest, CharacterActionsSkipDyingCharactersWhileSubscribersAndListenersStillHear) {
  FakeCharacter* dying = character(KXPObjectStateDying);
  FakeCharacter* alive = character();
  m_controller->addCharacter(dying);
  FakeSubscriber subscriber;
  FakeListener listener;
  m_controller->subscribeAction(KXInputActionJump, &subscriber, callfuncO_selector(FakeSubscriber::heard), 0);
  m_controller->addActionListener(&listener, KXInputActionJump);

  m_controller->jumpButtonPressed(nullptr);
  EXPECT_TRUE(dying->calls.empty());
  EXPECT_EQ(subscriber.senders.size(), 1u);
  // A listener receives a flag instead of a sender: true for a press and false for a release.
  EXPECT_EQ(listener.calls, std::vector<bool>{true});

  m_controller->addCharacter(alive);
  // Pairs each button method with the one call it must cause on a living character. Presses and
  // releases map to separate calls, such as "shoot" and "stopShooting".
  const struct {
    void (KXPInputController::*button)(CCObject*);
    const char* call;
  } rows[] = {{&KXPInputController::jumpButtonPressed, "jump"},
              {&KXPInputController::jumpButtonReleased, "endJump"},
              {&KXPInputController::rotateLeftButtonPressed, "startLeanLeft"},
              {&KXPInputController::rotateLeftButtonReleased, "stopLeanLeft"},
              {&KXPInputController::rotateRightButtonPressed, "startLeanRight"},
              {&KXPInputController::rotateRightButtonReleased, "stopLeanRight"},
              {&KXPInputController::shootButtonPressed, "shoot"},
              {&KXPInputController::shootButtonReleased, "stopShooting"}};
  for (const auto& row : rows) {
    // Cleared for each row, so the comparison below also fails if a button causes an extra call.
    alive->calls.clear();
    (m_controller.get()->*row.button)(nullptr);
    EXPECT_EQ(alive->calls, Calls{row.call});
  }
  EXPECT_TRUE(dying->calls.empty());
  // The listener was registered for jump alone. It heard the first press, then the press and
  // release from the first two rows, and none of the six lean and shoot rows.
  EXPECT_EQ(listener.calls, (std::vector<bool>{true, true, false}));
}

// Two matching rules apply. Button actions compare the subscription's filter with the model the
// sender plays, while posting compares it with a filter passed by the caller.
TEST_F(InputControllerTest, SubscriptionsHearSendersPlayingTheirFilterModelAndPostingHasItsOwnRule) {
  // Both models are of the same class, so only their ids can tell the senders apart.
  KXModel* seven = made<KXModelLinker>();
  KXModel* other = made<KXModelLinker>();
  CCObject* sevenSender = senderPlaying(seven);
  CCObject* otherSender = senderPlaying(other);
  CCObject* plainSender = CCNode::create();
  const unsigned int id = seven->id();
  // A filter of 0 hears everything. With a filter set, a sender playing that model is heard and so
  // is a null sender, but a node without a model is not: having no model is treated as a mismatch,
  // having no sender is not.
  const struct {
    unsigned int filter;
    CCObject* sender;
    bool heard;
  } rows[] = {{0, sevenSender, true},  {0, nullptr, true},    {id, sevenSender, true},
              {id, otherSender, false}, {id, nullptr, true}, {id, plainSender, false}};
  int row = 0;
  for (const auto& entry : rows) {
    FakeSubscriber subscriber;
    m_controller->subscribeAction(KXInputActionButtonPressed, &subscriber, callfuncO_selector(FakeSubscriber::heard),
                                  entry.filter);
    m_controller->subscribeAction(KXInputActionButtonReleased, &subscriber, callfuncO_selector(FakeSubscriber::heard),
                                  entry.filter);
    m_controller->actionButtonPressed(entry.sender);
    m_controller->actionButtonReleased(entry.sender);
    // Two deliveries when heard, one for the press and one for the release, since both were
    // subscribed with the same filter.
    EXPECT_EQ(subscriber.senders.size(), entry.heard ? 2u : 0u) << "row " << row;
    // The subscriber lives on the stack of this loop pass and the controller still refers to it,
    // so it must be unsubscribed before the pass ends.
    m_controller->unsubscribeTarget(&subscriber);
    ++row;
  }

  // Posting skips a subscription only when both filters are set and differ.
  const struct {
    unsigned int subscribed;
    unsigned int posted;
    bool heard;
  } posts[] = {{0, 0, true}, {0, 5, true}, {5, 0, true}, {5, 5, true}, {5, 6, false}};
  // The sender plays no model here, yet filter 5 posted to a subscription on 5 is heard, where the
  // button rule would have refused it. Only 5 against 6 is turned down.
  for (const auto& post : posts) {
    FakeSubscriber subscriber;
    m_controller->subscribeAction(KXInputActionSwipeLeft, &subscriber, callfuncO_selector(FakeSubscriber::heard),
                                  post.subscribed);
    m_controller->postAction(plainSender, KXInputActionSwipeLeft, post.posted);
    EXPECT_EQ(subscriber.senders.size(), post.heard ? 1u : 0u) << post.subscribed << " / " << post.posted;
    // Guards the front() call below, which is undefined on an empty vector.
    if (post.heard) {
      EXPECT_EQ(subscriber.senders.front(), plainSender);
    }
    m_controller->unsubscribeTarget(&subscriber);
  }
}

// Callbacks may change the subscriptions while a delivery is running. The loop therefore runs over
// a copy for stability, but has to check that a target is still subscribed before calling it.
TEST_F(InputControllerTest, DeliveriesWorkOnCopiesAndAnUnsubscribedTargetIsNeverCalledAgain) {
  testing_support::LogCapture log;
  FakeSubscriber first;
  FakeSubscriber added;
  // Held by a unique_ptr so that it can be destroyed in the middle of a delivery; calling it after
  // that would use freed memory.
  auto late = std::make_unique<FakeSubscriber>();
  const SEL_CallFuncO heard = callfuncO_selector(FakeSubscriber::heard);
  // The first subscriber subscribes another and unsubscribes the last one while it is called.
  first.onHeard = [&] {
    m_controller->subscribeAction(KXInputActionShoot, &added, heard, 0);
    // Makes the callback harmless if it runs again after the target is already gone.
    if (late != nullptr) {
      m_controller->unsubscribeTarget(late.get());
      late.reset();
    }
  };
  m_controller->subscribeAction(KXInputActionShoot, &first, heard, 0);
  m_controller->subscribeAction(KXInputActionShoot, late.get(), heard, 0);
  // Subscribed twice on purpose: unsubscribing works by target and must remove both entries, not
  // just the first match.
  m_controller->subscribeAction(KXInputActionShoot, late.get(), heard, 0);

  // The first subscriber is called, adds another and destroys the last one. The copy still lists
  // two entries for the destroyed target, and both must be skipped.
  m_controller->actionPressed(KXInputActionShoot, nullptr);
  EXPECT_EQ(first.senders.size(), 1u);
  EXPECT_TRUE(added.senders.empty()) << "a subscription made during a delivery shows in the next one";
  EXPECT_EQ(log.count("action unsubscribed"), 2u) << "both subscriptions of the target go";

  // Without this the second delivery would subscribe the added target once more, and its count
  // would no longer be explained by a single subscription.
  first.onHeard = nullptr;
  m_controller->actionReleased(KXInputActionShoot, nullptr);
  EXPECT_EQ(first.senders.size(), 2u);
  EXPECT_EQ(added.senders.size(), 1u);

  // Listeners: one removed while another is called is not called afterwards.
  FakeListener a;
  FakeListener b;
  m_controller->addActionListener(&a, KXInputActionJump);
  m_controller->addActionListener(&b, KXInputActionJump);
  // The listener added first removes the second during the same delivery, so the second, though
  // present when the delivery began, must hear nothing.
  a.onCalled = [&] { m_controller->removeActionListener(&b); };
  m_controller->actionPressed(KXInputActionJump, nullptr);
  EXPECT_EQ(a.calls, std::vector<bool>{true});
  EXPECT_TRUE(b.calls.empty());
  m_controller->clearActionListeners();
  m_controller->actionReleased(KXInputActionJump, nullptr);
  // Still the one call from the press: after clearing, the release reaches nobody.
  EXPECT_EQ(a.calls.size(), 1u);
}

TEST_F(InputControllerTest, CharacterQueriesForTheFieldAndTheCamera) {
  // With no character added the answer is true, so a level that has not placed its characters yet
  // does not look lost.
  EXPECT_TRUE(m_controller->isAnyCharacterAlive()) << "before any character";
  EXPECT_TRUE(m_controller->charactersBounds().equals(CCRectZero));
  EXPECT_EQ(m_controller->firstCharacterHealth(), nullptr);
  EXPECT_EQ(m_controller->firstCharacterZOrder(), 0);

  FakeCharacter* runner = character();
  runner->setPosition(100.0f, 50.0f);
  runner->setZOrder(7);
  FakeCharacter* fixed = character();
  fixed->fixedPosition = true;
  fixed->setPosition(1000.0f, 1000.0f);
  // A fixed-position character counts with its target, not with its node position. The position is
  // set far away at (1000, 1000) so that using it would be noticed.
  fixed->target = CCPoint(300.0f, 150.0f);
  FakeCharacter* bodiless = character();
  bodiless->setPosition(200.0f, 100.0f);
  // The body need not match the node position: the bounds come from bodies in metres, while the
  // centre comes from positions and targets.
  runner->useBody(box(1.0f, 2.0f, 0.5f, 0.5f));
  fixed->useBody(box(4.0f, 3.0f, 1.0f, 0.5f));
  m_controller->addCharacter(runner);
  m_controller->addCharacter(fixed);
  m_controller->addCharacter(bodiless);

  // The mean of (100, 50), the target (300, 150) and (200, 100) is (600 / 3, 300 / 3) = (200,
  // 100). A missing body does not keep a character out of the centre.
  EXPECT_TRUE(m_controller->charactersCenter().equals(CCPoint(200.0f, 100.0f)));
  // Bodies from (0.5, 1.5) to (5, 3.5) metres; the bodiless character adds nothing.
  const CCRect bounds = m_controller->charactersBounds();
  // At 20 points per metre the left edge 0.5 becomes 10 and the bottom 1.5 becomes 30; the width
  // 4.5 becomes 90 and the height 2 becomes 40. The tolerance leaves room for the thin skin Box2D
  // puts around polygons.
  EXPECT_NEAR(bounds.origin.x, 10.0f, 0.5f);
  EXPECT_NEAR(bounds.origin.y, 30.0f, 0.5f);
  EXPECT_NEAR(bounds.size.width, 90.0f, 1.0f);
  EXPECT_NEAR(bounds.size.height, 40.0f, 1.0f);
  EXPECT_EQ(m_controller->firstCharacterZOrder(), 7);

  // With every character dying (or removed) the centre stays where it was.
  runner->setState(KXPObjectStateDying);
  fixed->setState(KXPObjectStateRemoved);
  bodiless->setState(KXPObjectStateDying);
  // With nobody left to average, the last computed centre is returned again, so a camera following
  // it does not jump to the origin.
  EXPECT_TRUE(m_controller->charactersCenter().equals(CCPoint(200.0f, 100.0f)));
  fixed->setState(KXPObjectStateDying);
  EXPECT_FALSE(m_controller->isAnyCharacterAlive());
  // The reset empties the character list, forgets the remembered centre and goes back to answering
  // that someone is alive.
  m_controller->reset();
  EXPECT_TRUE(m_controller->isAnyCharacterAlive());
  EXPECT_TRUE(m_controller->charactersCenter().equals(CCPointZero));
  EXPECT_TRUE(m_controller->characters().empty());
  m_controller->addCharacter(character(KXPObjectStateDying));
  // An empty controller answers true and one holding only a dying character answers false, so the
  // query cannot be reduced to searching the list for a living character.
  EXPECT_FALSE(m_controller->isAnyCharacterAlive()) << "once a character was added";
}

TEST_F(InputControllerTest, TheFirstCharactersHealthComesFromItsAssetsComponents) {
  // The character asset 40 is linked to the health component 41 through its "components" list,
  // which holds ids as strings.
  load({entry("KXModelAssetCharacter", 40), entry("KXModelComponentHealth", 41)},
       {links(40, {{"components", array({str("41")})}})});
  FakeCharacter* runner = character();
  runner->asset = model<KXModelAssetCharacter>(40);
  ASSERT_NE(runner->asset, nullptr);
  m_controller->addCharacter(runner);
  // Returns the catalogue's own component model, not a copy, so both pointers are equal.
  EXPECT_EQ(m_controller->firstCharacterHealth(), controller().modelById(41));
}

// The group operations treat fixed-position and dying characters differently, so one of each is
// used next to an ordinary runner.
TEST_F(InputControllerTest, PlacingShiftingAndKillingCharacters) {
  FakeCharacter* runner = character();
  FakeCharacter* fixed = character();
  fixed->fixedPosition = true;
  FakeCharacter* dying = character(KXPObjectStateDying);
  for (FakeCharacter* each : {runner, fixed, dying}) m_controller->addCharacter(each);

  // Placing applies to all three, the dying one included. It sets both target and position and
  // runs one update on each.
  m_controller->placeCharacters(CCPoint(50.0f, 60.0f));
  for (FakeCharacter* each : {runner, fixed, dying}) {
    EXPECT_TRUE(each->target.equals(CCPoint(50.0f, 60.0f)));
    EXPECT_TRUE(each->getPosition().equals(CCPoint(50.0f, 60.0f)));
    EXPECT_EQ(each->updates, 1);
  }

  // A shift teleports the runner from (50, 60) to (60, 55). The fixed character only has its
  // target moved and its node stays, and the dying one is left alone.
  m_controller->shiftCharacters(10.0f, -5.0f);
  EXPECT_TRUE(runner->getPosition().equals(CCPoint(60.0f, 55.0f)));
  EXPECT_TRUE(fixed->target.equals(CCPoint(60.0f, 55.0f)));
  EXPECT_TRUE(fixed->getPosition().equals(CCPoint(50.0f, 60.0f))) << "fixed-position characters move their target";
  EXPECT_TRUE(dying->getPosition().equals(CCPoint(50.0f, 60.0f)));
  m_controller->shiftCharacters(0.0f, 0.0f);
  // One teleport from placing and one from the real shift; a zero shift returns without adding a
  // third.
  EXPECT_EQ(runner->teleports, 2) << "no teleport for a zero shift";

  m_controller->applyAnalogInput(0.5f, -0.25f);
  // Unlike the held move direction, analog input is passed on to a dying character too.
  EXPECT_TRUE(dying->analogInput.equals(CCPoint(0.5f, -0.25f)));

  // Killing also takes invincibility away, so that flag does not protect anyone from it.
  m_controller->killCharacters();
  for (FakeCharacter* each : {runner, fixed, dying}) {
    EXPECT_FALSE(each->invincible);
    EXPECT_EQ(each->state(), KXPObjectStateDying);
  }
}

// The start position is computed from the level's models, before any character object exists; none
// is added to the controller in this test.
TEST_F(InputControllerTest, TheStartPositionIsTheMeanOfTheCharactersInTheInitialSections) {
  EXPECT_TRUE(m_controller->startCharactersPosition().equals(CCPointZero));
  load({entry("KXModelLevelSection", 10, {{"initSection", str("1")}}),
        entry("KXModelLevelSection", 11, {{"initSection", str("0")}}),
        entry("KXModelObjectAssetCharacter", 20, {{"Position", value("{100,40}")}}),
        entry("KXModelObjectAssetCharacter", 21, {{"Position", value("{300,60}")}}),
        entry("KXModelObjectAssetCharacter", 22, {{"Position", value("{900,900}")}}),
        entry("KXModelObjectImage", 23, {{"Position", value("{900,900}")}})},
       {links(10, {{"children", array({str("20"), str("21"), str("23")})}}),
        links(11, {{"children", array({str("22")})}})});
  // Section 10 is initial and holds characters at (100, 40) and (300, 60), whose mean is (200,
  // 50). Character 22 is skipped because its section is not initial, and object 23 because it is
  // an image. Either one at (900, 900) would pull the mean far off.
  EXPECT_TRUE(m_controller->startCharactersPosition().equals(CCPoint(200.0f, 50.0f)));
}

// Buttons are turned into the same actions as the on-screen controls, while axes set the
// characters' move input directly.
TEST_F(InputControllerTest, GamepadButtonsAndAxes) {
  FakeCharacter* runner = character();
  m_controller->addCharacter(runner);
  testing_support::LogCapture log;
  const struct {
    int button;
    const char* pressed;
    const char* released;
  } buttons[] = {{0, "jump", "endJump"}, {1, "shoot", "stopShooting"}};
  for (const auto& row : buttons) {
    runner->calls.clear();
    m_controller->gamepadButtonPressed(row.button);
    m_controller->gamepadButtonReleased(row.button);
    EXPECT_EQ(runner->calls, (Calls{row.pressed, row.released}));
  }
  const struct {
    int button;
    CCPoint direction;
  } pads[] = {{12, CCPoint(0.0f, 1.0f)}, {13, CCPoint(1.0f, 0.0f)}, {14, CCPoint(0.0f, -1.0f)}, {15, CCPoint(-1.0f, 0.0f)}};
  // Each button is released before the next is pressed, so every direction is seen alone and not
  // summed with the one before.
  for (const auto& row : pads) {
    m_controller->gamepadButtonPressed(row.button);
    EXPECT_TRUE(m_controller->moveDirection().equals(row.direction)) << row.button;
    m_controller->gamepadButtonReleased(row.button);
  }
  runner->calls.clear();
  // A button without a mapping neither calls the character nor leaves an entry among the held
  // actions.
  m_controller->gamepadButtonPressed(7);
  EXPECT_TRUE(runner->calls.empty());
  EXPECT_TRUE(m_controller->pressedActions().empty());
  EXPECT_EQ(log.count("Gamepad press button: 12"), 1u);
  EXPECT_EQ(log.count("Gamepad release button: 15"), 1u);

  const struct {
    int value;
    int axis;
    CCPoint input;
  } axes[] = {{8000, 1, CCPoint(0.0f, 0.0f)},  {16384, 1, CCPoint(0.5f, 0.0f)}, {16384, 0, CCPoint(0.5f, -0.5f)},
              {-32768, 0, CCPoint(0.5f, 1.0f)}, {-8000, 1, CCPoint(0.0f, 1.0f)}, {32767, 2, CCPoint(0.0f, 1.0f)}};
  // Values are divided by 32768 and small ones count as zero: 8000 is about 0.24 and gives 0,
  // while 16384 gives 0.5. Axis 1 sets x and axis 0 sets y with the sign turned, so -32768 gives y
  // = 1. Each axis keeps its last value, so the rows build on each other, and axis 2 changes
  // nothing.
  for (const auto& row : axes) {
    m_controller->gamepadAxisMoved(row.value, row.axis);
    EXPECT_TRUE(runner->moveInput.equals(row.input)) << row.value << " on " << row.axis;
  }
  EXPECT_EQ(log.count("Gamepad axis: 1   value: 16384   valueF: 0.500000"), 1u) << log.text();
}

// Constructing a controller makes it the shared one, and asking for the shared one creates it if
// none exists. The keypad registration must not be repeated each time, or one key would be
// delivered several times.
TEST_F(InputControllerTest, TheSharedControllerIsTheLastOneConstructedAndOneKeypadRegistrationServesTheRun) {
  EXPECT_EQ(KXPInputController::existingInstance(), m_controller.get());
  auto field = std::make_unique<KXPInputController>();
  EXPECT_EQ(KXPInputController::sharedInstance(), field.get());
  // The fixture's controller is still alive, but it was replaced as the shared one and does not
  // take that place again.
  field.reset();
  EXPECT_EQ(KXPInputController::existingInstance(), nullptr) << "a deleted shared controller is forgotten";

  FakeScreen* screen = FakeScreen::create();
  runningScene()->addChild(screen);
  CCKeypadDispatcher* keypad = CCDirector::sharedDirector()->getKeypadDispatcher();
  // Menus ask while no field lives: each time a controller is made; a field's comes and goes between.
  for (int round = 0; round < 3; ++round) {
    KXPInputController* made = KXPInputController::sharedInstance();
    EXPECT_EQ(KXPInputController::sharedInstance(), made);
    auto between = std::make_unique<KXPInputController>();
    KXPInputController::purgeSharedInstance();
    // The controller made last is the shared one, so the purge has already taken it. The pointer
    // gives up ownership here instead of deleting it a second time.
    between.release();
  }
  screen->calls.clear();
  keypad->dispatchKeypadMSG(kTypeBackClicked);
  EXPECT_EQ(screen->calls, Calls{"back"}) << "one registration, one delivery";

  // Every key release is first reported to the screen as "up" with its code. Some codes then cause
  // a second call: back, a move numbered 12 to 15 like the gamepad's direction buttons, or press.
  // Code 50 has no second meaning.
  const struct {
    int code;
    Calls calls;
  } ups[] = {{4, {"up 4", "back"}},       {97, {"up 97", "back"}},    {19, {"up 19", "move 12"}},
             {20, {"up 20", "move 13"}},  {21, {"up 21", "move 14"}}, {22, {"up 22", "move 15"}},
             {23, {"up 23", "press"}},    {96, {"up 96", "press"}},   {99, {"up 99", "press"}},
             {100, {"up 100", "press"}}, {50, {"up 50"}}};
  for (const auto& row : ups) {
    screen->calls.clear();
    keypad->dispatchKeyUp(row.code);
    EXPECT_EQ(screen->calls, row.calls) << row.code;
  }
  screen->calls.clear();
  keypad->dispatchKeyDown(19);
  // A key going down is only reported. The move for code 19 comes with the release, so one
  // keystroke does not move twice.
  EXPECT_EQ(screen->calls, Calls{"down 19"});

  // Without a screen on top nothing is forwarded, and nothing breaks.
  screen->removeFromParent();
  keypad->dispatchKeyUp(23);
  keypad->dispatchKeypadMSG(kTypeBackClicked);
  // The single entry is the "down 19" from before, so neither the key release nor the back key
  // reached the removed screen.
  EXPECT_EQ(screen->calls.size(), 1u);
}
