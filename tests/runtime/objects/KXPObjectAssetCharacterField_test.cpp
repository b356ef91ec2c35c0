// KXPObjectAssetCharacter on a real game field: running into a pit, lives, restarts and checkpoints.

#include <gtest/gtest.h>

#include "model/catalogue/KXModelAssetCharacter.h"
#include "model/catalogue/KXModelComponentCharacterGameplaySettings.h"
#include "model/catalogue/KXModelComponentHealth.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectAssetCharacter.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/objects/KXPObjectAssetCharacter.h"
#include "runtime/screens/KXPScreenUi.h"
#include "services/progress/KXPSettingsController.h"
#include "tests/runtime/support/FieldTestSupport.h"
#include "tests/runtime/support/RuntimeCharacters.h"
#include "tests/runtime/support/RuntimeTestSupport.h"

using namespace cc;
using namespace field_testing;
using runtime_testing::setFloat;

namespace {

class CharacterFieldTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    // The factory's own character row, not the field tests' stand-in.
    KXPObjectAssetFactory::replaceMaker(
        KXModelObjectAssetCharacter::kClassName, [](KXModelObjectAsset* model) -> KXPObjectAsset* {
          return KXPObjectAssetCharacter::create(dynamic_cast<KXModelObjectAssetCharacter*>(model));
        });
  }

  // A runner of two lives, a game-over delay of half a second and a speed of 6 m/s, placed in the
  // start section at x 100 over a ground 300 points long; beyond it a pit of spikes.
  void buildRun(float groundLength = 300.0f) {
    runner = runtime_testing::characterAsset(40.0f, 40.0f);
    runtime_testing::setGameplayPoint(runner, "Max Speed", CCPoint(6.0f, 0.0f));
    setFloat(runner, "Game Over Delay", 0.5f);
    lives = dynamic_cast<KXModelComponentHealth*>(controller().createModel(KXModelComponentHealth::kClassName));
    lives->setRemainingLives(2);
    runner->addComponent(lives);
    KXPSettingsController::sharedInstance()->setSelectedCharacter(controller().indexInClass(runner));
    start = section(3000.0f, 0.0f, -1.0f, true);
    start->addChild(runtime_testing::placedCharacter(runner, CCPoint(100.0f, 61.0f)));
    unit(start, CCPoint(groundLength * 0.5f, 20.0f), groundLength, 40.0f);
    spikes = unit(start, CCPoint(groundLength + 500.0f, -200.0f), 1000.0f, 40.0f);
  }
  // The spikes of this level start hurt what touches them, as an enemy unit does.
  void arm(KXPScreenScene* field) {
    auto* object = dynamic_cast<FieldUnit*>(objectOf(field, spikes));
    ASSERT_NE(object, nullptr);
    object->setDestroyType(KXPDestroyTypeCollision);
    object->onContact = [](FieldUnit* self, KXPObjectAsset* other) {
      KXPObjectAsset::applyCollisionDamage(self, other);
    };
  }
  static KXPObjectAssetCharacter* runnerOf(KXPScreenScene* field) {
    const auto& characters = field->inputController()->characters();
    return characters.empty() ? nullptr : dynamic_cast<KXPObjectAssetCharacter*>(characters.front()->characterObject());
  }
  // Frames until no runner lives (at most count); answers the frames it took.
  static int untilDead(KXPScreenScene* field, int count) {
    int frame = 0;
    for (; frame < count && field->inputController()->isAnyCharacterAlive(); ++frame) frames(1);
    return frame;
  }

  KXModelAssetCharacter* runner = nullptr;
  KXModelComponentHealth* lives = nullptr;
  KXModelLevelSection* start = nullptr;
  KXModelObjectAssetUnit* spikes = nullptr;
};

}  // namespace

TEST_F(CharacterFieldTest, ARunnerDyingInAPitSpendsALifeAndTheLastOneEndsTheGame) {
  buildRun();
  KXPScreenScene* field = play();
  ASSERT_NE(field, nullptr);
  frames(30);
  KXPObjectAssetCharacter* first = runnerOf(field);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isGrounded()) << "standing on the ground";
  const int bodies = bodyCount(field);

  for (int loss = 1; loss <= 2; ++loss) {
    KXPObjectAssetCharacter* character = runnerOf(field);
    ASSERT_NE(character, nullptr) << loss;
    EXPECT_NEAR(character->getPositionX(), 100.0f, 1.0f) << "at its start again";
    arm(field);  // the level's objects are new at every start
    field->inputController()->actionPressed(KXInputActionMoveRight, nullptr);
    EXPECT_LT(untilDead(field, 300), 300) << loss;
    EXPECT_EQ(character->state(), KXPObjectStateDying) << "it shows its defeated animation";
    EXPECT_GT(character->getPositionX(), 300.0f) << "past the edge of the ground";
    frames(40);  // the countdown of half a second, then the restart
    if (loss == 1) {
      EXPECT_EQ(lives->remainingLives(), 1);
      EXPECT_FALSE(field->isGameOver());
      EXPECT_TRUE(field->inputController()->isAnyCharacterAlive());
      EXPECT_NE(runnerOf(field), character) << "a new runner";
      frames(30);
      EXPECT_EQ(bodyCount(field), bodies) << "the old runner took its bodies with it";
    } else {
      EXPECT_EQ(lives->remainingLives(), 0);
      EXPECT_TRUE(field->isGameOver());
      ASSERT_NE(field->overlay(), nullptr);
      EXPECT_FALSE(field->overlay()->buttonsEnabled());
    }
  }
}

TEST_F(CharacterFieldTest, ARestartBringsANewRunnerToTheCheckpoint) {
  buildRun(2000.0f);
  KXPScreenScene* field = play();
  ASSERT_NE(field, nullptr);
  frames(30);
  field->setCheckpoint(CCPoint(600.0f, 61.0f), static_cast<int>(start->id()));
  KXPObjectAssetCharacter* before = runnerOf(field);
  ASSERT_NE(before, nullptr);
  before->setState(KXPObjectStateDying);
  frames(40);
  KXPObjectAssetCharacter* after = runnerOf(field);
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before);
  EXPECT_EQ(lives->remainingLives(), 1);
  EXPECT_NEAR(after->getPositionX(), 600.0f, 1.0f);
  ASSERT_NE(after->body(), nullptr);
  EXPECT_NEAR(after->body()->GetPosition().x * 20.0f, 600.0f, 1.0f) << "its body went there too";
  frames(30);
  EXPECT_TRUE(after->isGrounded()) << "on the ground at the checkpoint";
  EXPECT_NEAR(after->getPositionX(), 600.0f, 1.0f);

  // The field's own restart (the game-over screen's "From Checkpoint") does the same.
  field->requestRestart();
  frames(2);
  KXPObjectAssetCharacter* again = runnerOf(field);
  ASSERT_NE(again, nullptr);
  EXPECT_NEAR(again->getPositionX(), 600.0f, 1.0f);
}
