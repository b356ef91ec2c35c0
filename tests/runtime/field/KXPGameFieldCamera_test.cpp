/*
 * Checks how the field camera scrolls, reacts to a target that leaves its frame, and replaces bad
 * input. An update first scrolls against the gameplay direction, then tests the target against the
 * frame at the new place, where an edge follows, blocks or kills. The camera moves opposite to the
 * view, so lastMovement has the opposite sign to the change of its position. Game speed and angle
 * live in the shared gameplay settings; the fixture sets both to 0, so a test that sets no speed
 * sees the edges alone.
 */
#include "runtime/field/KXPGameFieldCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "model/catalogue/KXModelScreenScene.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/objects/KXPObject.h"
#include "tests/runtime/support/RuntimeFakes.h"
#include "tests/runtime/support/RuntimeTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;
using namespace runtime_testing;
using namespace testing_support;

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A window of 1136 x 640 points; the frame is the whole window unless a test gives one.
class GameFieldCameraTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    m_controller = new KXPInputController();
    m_character = FakeCharacter::create();
    m_character->setPosition(100.0f, 100.0f);
    m_controller->addCharacter(m_character);
    settings()->setGameSpeed(0.0f);
    settings()->setGameplayAngle(0.0f);
  }

  static KXPGameplaySettings* settings() { return KXPGameplaySettings::sharedInstance(); }

  // A field model with those entry keys ("objectFrameRect", "objectFrameEdgeState_<n>").
  static KXModelScreenScene* field(Keys keys = {}) {
    // A new id for each call gives each camera a model of its own, so an earlier test's entries,
    // or a report already made for a model, cannot affect the next.
    static unsigned int id = 100;
    ++id;
    load({entry("KXModelScreenScene", id, keys)});
    return model<KXModelScreenScene>(id);
  }

  static KXPGameFieldCamera* camera(const KXModelScreenScene* model) {
    KXPGameFieldCamera* node = KXPGameFieldCamera::create();
    // Taking the model also sets the frame and the edge states, so reports about bad entries are
    // logged here, before any update.
    node->setScreenModel(model);
    return node;
  }

  KXPInputController* m_controller = nullptr;  // the shared one: the fixture purges it
  FakeCharacter* m_character = nullptr;        // retained by the controller
};

void expectPoint(const CCPoint& got, float x, float y, const std::string& what) {
  EXPECT_NEAR(got.x, x, 1e-3) << what;
  EXPECT_NEAR(got.y, y, 1e-3) << what;
}

}  // namespace

TEST_F(GameFieldCameraTest, ItScrollsAgainstTheGameplayDirectionAtTheGameSpeed) {
  struct Case {
    float angle;
    float speed;
    CCPoint position;
  };
  const Case cases[] = {
      {0.0f, 5.0f, CCPoint(-5.0f, 0.0f)},
      {90.0f, 5.0f, CCPoint(0.0f, 5.0f)},
      {180.0f, 2.0f, CCPoint(2.0f, 0.0f)},
      {0.0f, 0.0f, CCPoint(0.0f, 0.0f)},
  };
  for (const Case& c : cases) {
    settings()->setGameplayAngle(c.angle);
    settings()->setGameSpeed(c.speed);
    KXPGameFieldCamera* node = camera(field());
    // A target inside the frame touches no edge, which leaves the scroll as the sole movement.
    node->setTarget(CCPoint(500.0f, 300.0f));
    node->update(kStep);
    const std::string what = "angle " + std::to_string(c.angle);
    expectPoint(node->getPosition(), c.position.x, c.position.y, what);
    expectPoint(node->lastMovement(), -c.position.x, -c.position.y, what);
  }
}

TEST_F(GameFieldCameraTest, EachEdgeFollowsBlocksOrKillsByItsState) {
  // The target 30 points beyond each edge; without a banner the bottom edge lies 40 points lower.
  struct Case {
    int edge;
    CCPoint target;
    CCPoint follow;  // where the camera goes with smoothing 0.2
    CCPoint push;    // how far a block moves the characters
  };
  const Case cases[] = {
      {0, CCPoint(500.0f, 670.0f), CCPoint(0.0f, -6.0f), CCPoint(0.0f, -30.0f)},
      {1, CCPoint(1166.0f, 300.0f), CCPoint(-6.0f, 0.0f), CCPoint(-30.0f, 0.0f)},
      {2, CCPoint(500.0f, -70.0f), CCPoint(0.0f, 6.0f), CCPoint(0.0f, 30.0f)},
      {3, CCPoint(-30.0f, 300.0f), CCPoint(6.0f, 0.0f), CCPoint(30.0f, 0.0f)},
  };
  for (const Case& c : cases) {
    for (int state : {KXEdgeStateFollow, KXEdgeStateBlock, KXEdgeStateKill}) {
      const std::string what = "edge " + std::to_string(c.edge) + " state " + std::to_string(state);
      // The character is shared by the twelve rounds; a block has moved it and a kill has left it
      // dying, so both are put back.
      m_character->setState(KXPObjectStateIdle);
      m_character->setPosition(100.0f, 100.0f);
      KXPGameFieldCamera* node =
          camera(field({{"objectFrameEdgeState_" + std::to_string(c.edge), str(std::to_string(state))}}));
      node->setSmoothing(0.2f);
      node->setTarget(c.target);
      node->update(kStep);
      const CCPoint moved = state == KXEdgeStateFollow ? c.follow : CCPointZero;
      expectPoint(node->getPosition(), moved.x, moved.y, what);
      const CCPoint pushed = state == KXEdgeStateBlock ? c.push : CCPointZero;
      expectPoint(m_character->getPosition(), 100.0f + pushed.x, 100.0f + pushed.y, what);
      EXPECT_EQ(m_character->state(), state == KXEdgeStateKill ? KXPObjectStateDying : KXPObjectStateIdle) << what;
    }
  }
}

TEST_F(GameFieldCameraTest, TheFrameIsTestedWhereTheScrollLeftIt) {
  settings()->setGameSpeed(5.0f);
  KXPGameFieldCamera* node = camera(field());
  // The target is in field coordinates: 30 beyond the right edge while the camera stands at 0.
  node->setTarget(CCPoint(1166.0f, 300.0f));
  node->update(kStep);
  // Scrolled 5 first, so the target is 25 beyond the right edge.
  expectPoint(node->getPosition(), -30.0f, 0.0f, "scroll then follow");
  expectPoint(node->lastMovement(), 30.0f, 0.0f, "last movement");
  // The camera goes on to -35, which shows the target at 1131, inside the frame again, so nothing
  // is followed.
  node->update(kStep);
  expectPoint(node->lastMovement(), 5.0f, 0.0f, "scroll alone");
}

TEST_F(GameFieldCameraTest, AKillEdgeDoesNotKillDyingCharactersAgain) {
  KXPGameFieldCamera* node = camera(field({{"objectFrameEdgeState_1", str("2")}}));
  node->setTarget(CCPoint(1200.0f, 300.0f));
  node->update(kStep);
  ASSERT_EQ(m_character->state(), KXPObjectStateDying);
  EXPECT_FALSE(m_character->invincible);
  // A kill leaves this flag false, as checked above. Setting it by hand makes it a marker: it
  // stays true only if the second update does not kill again.
  m_character->invincible = true;
  node->update(kStep);
  EXPECT_TRUE(m_character->invincible);
}

TEST_F(GameFieldCameraTest, AResetTakesTheFrameFromTheModelAndForgetsTargetAndMovement) {
  KXPGameFieldCamera* node = KXPGameFieldCamera::create();
  // Without a model there is nothing to take a frame from, so its size stays 0.
  node->reset();
  EXPECT_FLOAT_EQ(node->frameRect().size.width, 0.0f);

  node->setScreenModel(field({{"objectFrameRect", str("{{0.1,0.25},{0.5,0.5}}")}}));
  // The model's frame is in fractions of the window: 0.1 x 1136 = 113.6 and 0.25 x 640 = 160, with
  // half of either side as the size.
  EXPECT_FLOAT_EQ(node->frameRect().origin.x, 113.6f);
  EXPECT_FLOAT_EQ(node->frameRect().origin.y, 160.0f);
  EXPECT_FLOAT_EQ(node->frameRect().size.width, 568.0f);
  EXPECT_FLOAT_EQ(node->frameRect().size.height, 320.0f);

  settings()->setGameSpeed(3.0f);
  // This target lies within the frame, so the update scrolls by 3 and nothing more. Target and
  // movement are then both nonzero and the reset has something to clear.
  node->setTarget(CCPoint(400.0f, 300.0f));
  node->update(kStep);
  node->setTarget(CCPointZero);
  expectPoint(node->target(), 400.0f, 300.0f, "a target of (0, 0) is ignored");
  node->reset();
  expectPoint(node->target(), 0.0f, 0.0f, "target after reset");
  expectPoint(node->lastMovement(), 0.0f, 0.0f, "movement after reset");
}

TEST_F(GameFieldCameraTest, ClampingLowersToTheMaximumThenRaisesToTheMinimum) {
  const CCRect rect(10.0f, 20.0f, 100.0f, 50.0f);
  expectPoint(KXPGameFieldCamera::clampToRect(CCPoint(50.0f, 30.0f), rect), 50.0f, 30.0f, "inside");
  // The rectangle reaches from 10 to 110 in x and from 20 to 70 in y; the axes are clamped
  // separately, so one can hit its maximum and the other its minimum.
  expectPoint(KXPGameFieldCamera::clampToRect(CCPoint(500.0f, -30.0f), rect), 110.0f, 20.0f, "beyond");
  expectPoint(KXPGameFieldCamera::clampToRect(CCPoint(-500.0f, 300.0f), rect), 10.0f, 70.0f, "before");
}

TEST_F(GameFieldCameraTest, AFrameWithoutAreaOrTurnedRoundIsReplacedWithOneLogLine) {
  struct Case {
    const char* frame;
    CCRect expected;
  };
  const Case cases[] = {
      {"{{0.5,0.5},{0,0}}", CCRect(0.0f, 0.0f, 1136.0f, 640.0f)},
      {"{{0.2,0.5},{0.5,0}}", CCRect(0.0f, 0.0f, 1136.0f, 640.0f)},
      {"{{0.75,1},{-0.5,-0.5}}", CCRect(284.0f, 320.0f, 568.0f, 320.0f)},
  };
  for (const Case& c : cases) {
    // The capture starts before the camera exists, as the frame is reported while the model is
    // being set.
    LogCapture log;
    KXPGameFieldCamera* node = camera(field({{"objectFrameRect", str(c.frame)}}));
    EXPECT_FLOAT_EQ(node->frameRect().origin.x, c.expected.origin.x) << c.frame;
    EXPECT_FLOAT_EQ(node->frameRect().origin.y, c.expected.origin.y) << c.frame;
    EXPECT_FLOAT_EQ(node->frameRect().size.width, c.expected.size.width) << c.frame;
    EXPECT_FLOAT_EQ(node->frameRect().size.height, c.expected.size.height) << c.frame;
    EXPECT_EQ(log.count("[KXPGameFieldCamera] - object frame of"), 1u) << c.frame;
    // The field runs on: a target in the middle stays put.
    node->setTarget(CCPoint(568.0f, 480.0f));
    node->update(kStep);
    expectPoint(node->getPosition(), 0.0f, 0.0f, c.frame);
  }
}

TEST_F(GameFieldCameraTest, AGameSpeedThatIsNoNumberNegativeOrHugeKeepsTheFieldRunning) {
  struct Case {
    float speed;
    float x;  // after two updates
    const char* line;
  };
  const Case cases[] = {
      {kNaN, 0.0f, "is no distance"},
      {std::numeric_limits<float>::infinity(), 0.0f, "is no distance"},
      {-4.0f, 8.0f, "is negative"},
      {1e9f, -2.0f * 1136.0f, "cut to the window"},
  };
  for (const Case& c : cases) {
    settings()->setGameSpeed(c.speed);
    KXPGameFieldCamera* node = camera(field());
    // The scroll alone.
    node->setSmoothing(0.0f);
    LogCapture log;
    node->update(kStep);
    node->update(kStep);
    expectPoint(node->getPosition(), c.x, 0.0f, c.line);
    EXPECT_TRUE(std::isfinite(node->lastMovement().x)) << c.line;
    EXPECT_EQ(log.count(c.line), 1u) << c.line;
    // Two updates meet the same bad speed, yet the camera logs one line in total.
    EXPECT_EQ(log.count("[KXPGameFieldCamera]"), 1u) << c.line;
  }
}

TEST_F(GameFieldCameraTest, BadSmoothingTargetsAndEdgeStatesAreReplacedAndReported) {
  KXPGameFieldCamera* node = camera(field({{"objectFrameEdgeState_1", str("1")}}));
  struct Case {
    float factor;
    float kept;
  };
  // Values are held between 0 and 1 and a NaN becomes 1, the full follow. A value in range is kept
  // without a log line.
  for (const Case& c : {Case{3.0f, 1.0f}, Case{-0.5f, 0.0f}, Case{kNaN, 1.0f}, Case{0.5f, 0.5f}}) {
    LogCapture log;
    node->setSmoothing(c.factor);
    EXPECT_FLOAT_EQ(node->smoothing(), c.kept);
    EXPECT_EQ(log.count("[KXPGameFieldCamera] - smoothing:"), c.kept == c.factor ? 0u : 1u);
  }

  node->setTarget(CCPoint(300.0f, 200.0f));
  LogCapture log;
  // Both bad targets are refused, the last good one stays, and the two together give one line.
  node->setTarget(CCPoint(kNaN, 5.0f));
  node->setTarget(CCPoint(std::numeric_limits<float>::infinity(), 5.0f));
  expectPoint(node->target(), 300.0f, 200.0f, "kept target");
  EXPECT_EQ(log.count("[KXPGameFieldCamera] - target:"), 1u);

  // A target the camera cannot reach within the float range leaves it where it is.
  KXPGameFieldCamera* stretched = camera(field());
  // The target's place on the screen is the sum of both, 6.4e38, which is beyond the largest float
  // of about 3.4e38. The follow is dropped, so that the position never becomes infinite.
  stretched->setPosition(3e38f, 0.0f);
  stretched->setTarget(CCPoint(3.4e38f, 300.0f));
  log.clear();
  stretched->update(kStep);
  EXPECT_FLOAT_EQ(stretched->getPositionX(), 3e38f);
  EXPECT_FLOAT_EQ(stretched->lastMovement().x, 0.0f);
  EXPECT_EQ(log.count("is out of reach"), 1u);

  log.clear();
  KXPGameFieldCamera* odd = camera(field({{"objectFrameEdgeState_1", str("7")}}));
  EXPECT_EQ(log.count("[KXPGameFieldCamera] - edge 1 of"), 1u);
  odd->setTarget(CCPoint(1166.0f, 300.0f));
  odd->update(kStep);
  // Without a set smoothing the camera covers the full 30 points in one update.
  expectPoint(odd->getPosition(), -30.0f, 0.0f, "an unknown state follows");
}

TEST_F(GameFieldCameraTest, ObjectsOnTheCameraAnswerTheirHoldersZOrderOnTheLayer) {
  KXPGameFieldCamera* node = camera(field());
  KXPObject* holder = KXPObject::create();
  KXPObject* held = KXPObject::create();
  holder->addChild(held);
  node->addChild(holder, 7);
  // The held object was added without a z-order of its own, so the 7 must come from its holder,
  // the direct child of the camera.
  EXPECT_EQ(held->layerZOrder(), 7);
  EXPECT_EQ(holder->layerZOrder(), 7);
}
