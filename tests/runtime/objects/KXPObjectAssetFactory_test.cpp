/*
 * Checks how a placed model becomes a runtime object through KXPObjectAsset::create, and when it
 * becomes none. A test first calls standIn, which swaps the factory's maker for one model class
 * with a counting one; create then follows instance references, checks the asset, picks the
 * character or draws the powerup's chance, and reaches the maker if nothing stands against it. The
 * tests read the outcome from the returned object, the maker count, the log and the input
 * controller's list. The maker table, the settings and the random generator are shared state, so
 * the fixture puts makers back and tests seed the generator before they rely on its draws.
 */
#include "runtime/objects/KXPObjectAssetFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/catalogue/KXModelAssetCharacter.h"
#include "model/catalogue/KXModelAssetObstacle.h"
#include "model/catalogue/KXModelAssetPowerup.h"
#include "model/catalogue/KXModelObjectAssetCharacter.h"
#include "model/catalogue/KXModelObjectAssetLight.h"
#include "model/catalogue/KXModelObjectAssetPowerup.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "model/catalogue/KXModelObjectImage.h"
#include "model/catalogue/KXModelObjectInstance.h"
#include "model/catalogue/KXModelPolygon.h"
#include "platform/KXRandom.h"
#include "runtime/flow/KXPControlledCharacter.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/objects/KXPObjectAsset.h"
#include "services/progress/KXPSettingsController.h"
#include "tests/runtime/support/RuntimeField.h"
#include "tests/runtime/support/RuntimeTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace runtime_testing;

namespace {

// A character as far as the factory and the input controller see one.
class StandInCharacter : public KXPObjectAsset, public KXPControlledCharacter {
 public:
  // The new object's first reference goes to the autorelease pool, so a test that drops the
  // pointer has nothing to release.
  static StandInCharacter* create(KXModelObjectAsset* model) {
    auto* character = new StandInCharacter(model);
    character->autorelease();
    return character;
  }
  using KXPObjectAsset::KXPObjectAsset;
  // One object plays both roles, the runtime object and the controlled character, so it returns
  // itself.
  KXPObject* characterObject() override { return this; }
  void jump() override {}
  void endJump() override {}
  void startLeanLeft() override {}
  void stopLeanLeft() override {}
  void startLeanRight() override {}
  void stopLeanRight() override {}
  void setShooting(bool) override {}
  // The qualified name is needed: a plain setMoveInput would call this override again without end.
  void setMoveInput(float x, float y) override { KXPObjectAsset::setMoveInput(x, y); }
  void addMoveInput(float, float) override {}
  void setMoveInputX(float) override {}
  void setMoveInputY(float) override {}
  void teleport(const CCPoint& position) override { setPosition(position); }
  bool isFixedPosition() const override { return false; }
  CCPoint targetPosition() const override { return CCPointZero; }
  void setTargetPosition(const CCPoint&) override {}
  void setInvincible(bool) override {}
  const KXModelAsset* characterAsset() const override { return nullptr; }
};

class AssetFactoryTest : public RuntimeTest {
 protected:
  void TearDown() override {
    for (const auto& kind : m_replaced) KXPObjectAssetFactory::replaceMaker(kind.first, kind.second);
    m_replaced.clear();
    KXPSettingsController::purgeSharedInstance();
    RuntimeTest::TearDown();
  }
  // The row builds plain asset objects (characters stand in as such), counting its calls.
  void standIn(const std::string& modelClass) {
    // The class name is captured by value because the maker runs long after standIn has returned.
    KXPObjectAssetFactory::Maker maker = [this, modelClass](KXModelObjectAsset* model) -> KXPObjectAsset* {
      // Counted on entry, so a model that the factory turns down beforehand leaves the number
      // unchanged.
      ++m_made;
      if (modelClass == KXModelObjectAssetCharacter::kClassName) return StandInCharacter::create(model);
      return ProbeAsset::create(model);
    };
    // replaceMaker hands back the maker it displaced, which is kept with its class name for
    // TearDown.
    m_replaced.emplace_back(modelClass, KXPObjectAssetFactory::replaceMaker(modelClass, maker));
  }
  static KXModelAssetCharacter* characterAsset(bool withShape) {
    KXModelAssetCharacter* asset = made<KXModelAssetCharacter>();
    if (withShape) {
      // The corners go round a square of 20 by 20 centred on the origin. Without them the shape
      // stays empty, which the factory treats as not valid.
      for (const CCPoint& corner : {CCPoint(-10, -10), CCPoint(10, -10), CCPoint(10, 10), CCPoint(-10, 10)}) {
        asset->collisionShape()->addPoint(corner);
      }
    }
    return asset;
  }
  static KXModelObjectAssetCharacter* placedCharacter(KXModelAssetCharacter* asset) {
    KXModelObjectAssetCharacter* placed = made<KXModelObjectAssetCharacter>();
    placed->setAsset(asset);
    // The selection test looks for these same values on the substitute model, so a change here
    // must be made there too.
    placed->setPosition(CCPoint(120, 80));
    placed->setRotation(15.0f);
    placed->setScale(CCPoint(2, 2));
    placed->setZDepth(7);
    placed->setOpacity(0.5f);
    return placed;
  }
  static KXModelObjectAssetPowerup* powerup(float chance) {
    KXModelAssetPowerup* asset = made<KXModelAssetPowerup>();
    // The chance is a percentage and belongs to the asset, not to the single placement.
    setFloat(asset, KXModelAssetPowerup::kAppearanceChance, chance);
    KXModelObjectAssetPowerup* placed = made<KXModelObjectAssetPowerup>();
    placed->setAsset(asset);
    return placed;
  }

  int m_made = 0;
  std::vector<std::pair<std::string, KXPObjectAssetFactory::Maker>> m_replaced;
};

}  // namespace

TEST_F(AssetFactoryTest, ModelsWithoutARuntimeKindGiveNothing) {
  EXPECT_EQ(KXPObjectAsset::create(nullptr), nullptr);
  // An asset object entry is listed as a plain object, and images belong to screens.
  EXPECT_EQ(KXPObjectAsset::create(made<KXModelObject>("KXModelObjectAsset")), nullptr);
  EXPECT_EQ(KXPObjectAsset::create(made<KXModelObjectImage>()), nullptr);
  // Kinds whose runtime class is not built yet build nothing, and draw nothing.
  kxSrand(7);
  // Seeding, drawing once and seeding again reveals the number that comes next. If create drew
  // anything in between, the check after it would see a later number.
  const int next = kxRand();
  kxSrand(7);
  EXPECT_EQ(KXPObjectAsset::create(made<KXModelObjectAssetLight>()), nullptr);
  // A chance of 50 would need a draw to decide, so this also shows that the missing maker is
  // noticed before the chance is tried.
  EXPECT_EQ(KXPObjectAsset::create(powerup(50.0f)), nullptr);
  EXPECT_EQ(kxRand(), next);
  EXPECT_EQ(KXPObjectAssetFactory::replaceMaker("KXModelObjectButton", nullptr), nullptr) << "no such row";
}

TEST_F(AssetFactoryTest, AUnitNeedsItsAsset) {
  standIn(KXModelObjectAssetUnit::kClassName);
  KXModelObjectAssetUnit* unit = placedUnit(boxObstacle(10, 10), CCPoint(5, 6));
  KXPObjectAsset* object = KXPObjectAsset::create(unit);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->model(), unit);
  testing_support::LogCapture log;
  KXModelObjectAssetUnit* bare = made<KXModelObjectAssetUnit>();
  EXPECT_EQ(KXPObjectAsset::create(bare), nullptr);
  // The second attempt with the same model fails as well but must not log again. The maker count
  // stays at 1, from the complete unit above.
  EXPECT_EQ(KXPObjectAsset::create(bare), nullptr);
  EXPECT_EQ(m_made, 1);
  EXPECT_EQ(log.count("a unit without an obstacle asset; nothing is placed"), 1u) << "once for the model";
}

TEST_F(AssetFactoryTest, AnInstanceOfAnInstanceGivesOneObjectWithTheOuterTransform) {
  standIn(KXModelObjectAssetUnit::kClassName);
  // The unit, the inner and the outer instance have different positions, so the result shows whose
  // is used. Adding them up would give (355, 266) instead of the expected (300, 200).
  KXModelObjectAssetUnit* unit = placedUnit(boxObstacle(10, 10), CCPoint(5, 6), 10.0f);
  KXModelObjectInstance* inner = made<KXModelObjectInstance>();
  inner->setReference(unit);
  inner->setPosition(CCPoint(50, 60));
  KXModelObjectInstance* outer = made<KXModelObjectInstance>();
  outer->setReference(inner);
  outer->setPosition(CCPoint(300, 200));
  outer->setRotation(45.0f);
  outer->setScale(CCPoint(2, 3));

  KXPObjectAsset* object = KXPObjectAsset::create(outer);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(m_made, 1);
  // The object keeps the unit at the end of the chain as its model, not one of the instances that
  // led to it.
  EXPECT_EQ(object->model(), unit);
  EXPECT_TRUE(object->getPosition().equals(CCPoint(300, 200)));
  EXPECT_FLOAT_EQ(object->getRotation(), 45.0f);
  EXPECT_FLOAT_EQ(object->getScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(object->getScaleY(), 3.0f);

  // A chain that runs in a circle, or ends nowhere, gives nothing.
  testing_support::LogCapture log;
  KXModelObjectInstance* loop = made<KXModelObjectInstance>();
  KXModelObjectInstance* back = made<KXModelObjectInstance>();
  // The two instances refer to each other, so following references must notice the circle and
  // stop.
  loop->setReference(back);
  back->setReference(loop);
  EXPECT_EQ(KXPObjectAsset::create(loop), nullptr);
  EXPECT_EQ(KXPObjectAsset::create(made<KXModelObjectInstance>()), nullptr);
  EXPECT_EQ(m_made, 1);
}

TEST_F(AssetFactoryTest, TheCharacterRulePlacesTheSelectedCharacter) {
  standIn(KXModelObjectAssetCharacter::kClassName);
  // The order of creation sets the numbers that a selection refers to: this asset is 0, the one
  // without a shape is 1 and the placed character's own is 2.
  KXModelAssetCharacter* first = characterAsset(true);
  characterAsset(false);  // character 1
  KXModelAssetCharacter* own = characterAsset(true);
  KXModelObjectAssetCharacter* placed = placedCharacter(own);
  KXPSettingsController* progress = KXPSettingsController::sharedInstance();
  KXPInputController* input = KXPInputController::sharedInstance();
  testing_support::LogCapture log;

  // The selected character exists: a new model places it where the placed one stands.
  progress->setSelectedCharacter(0);
  KXPObjectAsset* character = KXPObjectAsset::create(placed);
  ASSERT_NE(character, nullptr);
  auto* substitute = dynamic_cast<KXModelObjectAssetCharacter*>(character->model());
  ASSERT_NE(substitute, nullptr);
  // The placed model is left as it is. Its own asset is number 2, so finding number 0 on the
  // substitute proves the swap.
  EXPECT_NE(substitute, placed);
  EXPECT_EQ(substitute->asset(), first);
  EXPECT_TRUE(controller().isRegistered(substitute)) << "a model made at run time is registered";
  EXPECT_TRUE(substitute->position(0.0f, 0).equals(CCPoint(120, 80)));
  EXPECT_FLOAT_EQ(substitute->rotation(0.0f, 0), 15.0f);
  EXPECT_TRUE(substitute->scale(0.0f, 0).equals(CCPoint(2, 2)));
  EXPECT_EQ(substitute->zDepth(), 7);
  EXPECT_FLOAT_EQ(substitute->opacity(0.0f, 0), 0.5f);
  EXPECT_EQ(input->characters().size(), 1u);
  EXPECT_EQ(log.count("character created"), 1u);

  // The selected character has no valid shape: no character, though the placed one has.
  progress->setSelectedCharacter(1);
  // A selection that exists but cannot be used does not fall back to the placed character, unlike
  // a selection that names nothing.
  EXPECT_EQ(KXPObjectAsset::create(placed), nullptr);
  EXPECT_EQ(log.count("no character"), 1u) << log.text();

  // The selection names no character asset: the placed model itself.
  for (int selection : {3, 99, -1}) {
    progress->setSelectedCharacter(selection);
    KXPObjectAsset* itself = KXPObjectAsset::create(placed);
    ASSERT_NE(itself, nullptr) << selection;
    EXPECT_EQ(itself->model(), placed) << selection;
  }
  // One character from selection 0 and three from this loop make 4; the failed attempt with
  // selection 1 added none.
  EXPECT_EQ(input->characters().size(), 4u);
  // The selection is still -1, so the placed model itself is tried, and a zero scale shrinks its
  // square to a single point.
  placed->setScale(CCPoint(0, 0));
  EXPECT_EQ(KXPObjectAsset::create(placed), nullptr) << "its own shape is not valid at a zero scale";
}

TEST_F(AssetFactoryTest, PowerupsAppearByTheirChanceOnTheFifteenBitGenerator) {
  standIn(KXModelObjectAssetPowerup::kClassName);
  constexpr int kPlacements = 2000;
  // The rows take in both edges: 99 is the highest result of a draw modulo 100, while 100 and 250
  // need no draw in the replay.
  const struct { float chance; } rows[] = {{0.0f}, {50.0f}, {99.0f}, {100.0f}, {250.0f}};
  for (const auto& row : rows) {
    KXModelObjectAssetPowerup* placed = powerup(row.chance);
    // What the generator will draw, replayed: a placement appears when its draw modulo 100 is at most
    // the chance.
    kxSrand(11);
    int expected = 0;
    // Draws modulo 100 run from 0 to 99 and the comparison includes the chance itself, so 50 lets
    // 51 of 100 values through and 0 still lets one through.
    for (int i = 0; i < kPlacements; ++i) expected += row.chance >= 100.0f || kxRand() % 100 <= row.chance ? 1 : 0;
    // The same seed gives the factory the sequence just replayed. One extra or missing draw per
    // placement would put the two counts out of step.
    kxSrand(11);
    // The count runs on across rows unless it is cleared here.
    m_made = 0;
    int appeared = 0;
    for (int i = 0; i < kPlacements; ++i) appeared += KXPObjectAsset::create(placed) != nullptr ? 1 : 0;
    EXPECT_EQ(appeared, expected) << row.chance;
    // The maker must run for the placements that appear and for no others.
    EXPECT_EQ(m_made, appeared) << row.chance;
    if (row.chance >= 99.0f) {
      EXPECT_EQ(appeared, kPlacements) << "99 already always appears";
    }
    if (row.chance == 0.0f) {
      EXPECT_GT(appeared, 0) << "a chance of 0 still appears about once in a hundred";
      // About 20 of the 2000 placements are expected at a chance of 0, and the limit of 2000 / 25
      // = 80 leaves a wide margin.
      EXPECT_LT(appeared, kPlacements / 25);
    }
  }
}
