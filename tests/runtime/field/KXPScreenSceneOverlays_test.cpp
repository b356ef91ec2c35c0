/*
 * Plays a real game field and checks how pausing, device keys and requests made in the middle of a
 * physics step change the field and the overlay on it. Each test first lays out sections and
 * objects in the model, then play() brings up the field made from them, and frames() moves it on.
 * The model pointers kept from the layout are the keys by which the runtime objects are found
 * afterwards.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "model/catalogue/KXModelObjectButton.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "runtime/field/KXPGameFieldCamera.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/screens/KXPScreenUi.h"
#include "tests/runtime/support/FieldTestSupport.h"

using namespace cc;
using namespace field_testing;

namespace {

class FieldFlowTest : public FieldTest {
 protected:
  // The start section holds a ground and a box that falls onto it.
  void buildFall() {
    KXModelLevelSection* start = section(1000.0f, 0.0f, -1.0f, true);
    unit(start, CCPoint(500.0f, 20.0f), 1000.0f, 40.0f);
    box = unit(start, CCPoint(300.0f, 400.0f), 40.0f, 40.0f, true);
  }
  // The object is looked up anew on each call, because a restart replaces it while the model stays
  // the same. Without an object the answer is -1.
  float boxHeight(const KXPScreenScene* field) const {
    const KXPObject* object = objectOf(field, box);
    return object != nullptr ? object->getPositionY() : -1.0f;
  }
  static std::string overlayKey(const KXPScreenScene* field) {
    return field->overlay() != nullptr ? field->overlay()->screenKey() : std::string();
  }

  // Set by buildFall(), so it is null in a test that does not call it.
  KXModelObjectAssetUnit* box = nullptr;
};

}  // namespace

TEST_F(FieldFlowTest, APausedFieldStepsNoPhysicsUntilItResumes) {
  buildFall();
  KXPScreenScene* field = play();
  EXPECT_EQ(overlayKey(field), "HUD");
  field->pauseGame(nullptr);
  EXPECT_TRUE(field->isPaused());
  EXPECT_EQ(overlayKey(field), "Pause");
  // Taken after the pause began, so a single step within the next ten frames would show as a
  // difference.
  const float held = boxHeight(field);
  frames(10);
  EXPECT_FLOAT_EQ(boxHeight(field), held) << "no step while paused";
  field->pauseGame(nullptr);
  EXPECT_EQ(overlayKey(field), "Pause") << "nothing while paused";

  // The pause screen's way back leads to the HUD, which was on show while the field ran.
  ASSERT_TRUE(navigator().followUILink("Back", false));
  // The link was followed on the navigator; after this call the field shows the navigator's screen
  // and has resumed.
  field->rebuildOverlayUi();
  EXPECT_FALSE(field->isPaused());
  EXPECT_EQ(overlayKey(field), "HUD");
  frames(10);
  EXPECT_LT(boxHeight(field), held);

  // A pause button named after a link the HUD does not have leaves the field running.
  KXModelObjectButton* nowhere = button(KXModelScreen::screenForKey("HUD"), "Nowhere", "kPauseButton");
  // The button's model travels as the user object of a plain node, which is enough for pauseGame()
  // to find the link's name.
  CCNode* sender = CCNode::create();
  sender->setUserObject(nowhere);
  field->pauseGame(sender);
  EXPECT_FALSE(field->isPaused());
  EXPECT_EQ(overlayKey(field), "HUD");
}

TEST_F(FieldFlowTest, DeviceKeysStartAndEndTheCharactersActions) {
  KXModelLevelSection* start = section(1000.0f, 0.0f, -1.0f, true);
  character(start, CCPoint(100.0f, 100.0f));
  KXPScreenScene* field = play();
  ASSERT_EQ(field->inputController()->characters().size(), 1u);
  auto* runner = dynamic_cast<FieldCharacter*>(field->inputController()->characters().front());
  ASSERT_NE(runner, nullptr);
  const struct Row {
    int code;
    CCPoint move;  // while held
    const char* press;
    const char* release;
  } rows[] = {
      {19, CCPoint(0.0f, 1.0f), nullptr, nullptr},
      {20, CCPoint(0.0f, -1.0f), nullptr, nullptr},
      {21, CCPoint(-1.0f, 0.0f), nullptr, nullptr},
      {22, CCPoint(1.0f, 0.0f), nullptr, nullptr},
      {23, CCPoint(), "jump", "endJump"},
      {96, CCPoint(), "jump", "endJump"},
      {99, CCPoint(), "jump", "endJump"},
      {100, CCPoint(), "jump", "endJump"},
      {42, CCPoint(), nullptr, nullptr},
  };
  // Codes 19 to 22 give a direction while held and no calls, the four jump codes give calls and no
  // direction, and 42 must leave both untouched.
  for (const Row& row : rows) {
    // The calls add up on the same runner, so each row starts with an empty list.
    runner->calls.clear();
    field->onKeyDown(row.code);
    EXPECT_TRUE(runner->moveInput.equals(row.move)) << row.code;
    field->onKeyUp(row.code);
    EXPECT_TRUE(runner->moveInput.equals(CCPointZero)) << row.code;
    std::vector<std::string> expected;
    // Code 23 expects "jump" then "endJump", in that order; a row without a press name expects an
    // empty list.
    if (row.press != nullptr) expected = {row.press, row.release};
    EXPECT_EQ(runner->calls, expected) << row.code;
  }
}

TEST_F(FieldFlowTest, AScreenJumpOrARestartTouchedInsideTheStepWaitsUntilItHasEnded) {
  buildFall();
  KXPScreenScene* field = play();
  auto* falling = dynamic_cast<FieldUnit*>(objectOf(field, box));
  ASSERT_NE(falling, nullptr);
  int touches = 0;
  falling->onContact = [&touches, field](FieldUnit*, KXPObjectAsset*) {
    ++touches;
    // Inside Step: a restart or a jump made here would take the world's bodies away under it.
    EXPECT_TRUE(field->world()->IsLocked());
    // Both requests must survive the step: the checks below find a new box from the restart and
    // the Pause overlay from the jump.
    field->restartLevel(false);
    field->jumpToScreen("Pause", true, false, true);
  };
  // One frame at a time, so the loop ends with the frame of the first contact and the checks see
  // the field before the new box can fall far.
  for (int i = 0; i < 120 && touches == 0; ++i) frames(1);
  ASSERT_EQ(touches, 1);
  EXPECT_TRUE(field->isPaused());
  EXPECT_EQ(overlayKey(field), "Pause");
  // The restart made the box again at its start.
  KXPObject* again = objectOf(field, box);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, falling);
  // The new box may have begun to fall, hence the tolerance; it is still near 400, far above the
  // ground placed at 20.
  EXPECT_NEAR(again->getPositionY(), 400.0f, 1.0f);
}
