/*
 * Tests the character asset, its gameplay and icon components, and the placed object that answers
 * with the asset's values. Stored text goes through load in two steps, values first and links
 * second, and the results are read back through typed lookups by id. A placed character holds a
 * link to its asset and forwards questions to it, so the tests set values on the asset and read
 * them from the placed object. Two kinds of older data are covered as well: icon links stored on
 * the character itself, and defaults that depend on the document's version. Models that tests
 * build on the stack, without createModel or load, are used to check defaults and visibility rules
 * alone.
 */
#include "model/catalogue/KXModelAssetCharacter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelComponentCharacterGameplaySettings.h"
#include "model/catalogue/KXModelComponentCharacterIcon.h"
#include "model/catalogue/KXModelObjectAssetCharacter.h"
#include "model/catalogue/KXModelSound.h"
#include "model/core/KXModelGeneralSettings.h"
#include "model/core/KXPAttributeAnimation.h"
#include "model/core/KXPAttributeEnum.h"
#include "tests/model/catalogue/AssetTestSupport.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;
using namespace asset_testing;

namespace {

class CharacterTest : public CatalogueTest {};

// The result of attributeNamed is used without a null check, so the name must be one the model
// really has.
bool visible(const KXModel& model, const char* name) { return model.attributeNamed(name)->isVisible(); }

}  // namespace

TEST_F(CharacterTest, ANewCharacterCastsAShadowJumpsOnceAndIsFree) {
  KXModelAssetCharacter* character =
      dynamic_cast<KXModelAssetCharacter*>(controller().createModel("KXModelAssetCharacter"));
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(character->name(), "Untitled");
  EXPECT_EQ(character->attributeAt(1)->name(), "Collision Shape");
  EXPECT_TRUE(character->castShadow());
  EXPECT_FALSE(character->autoTilt());
  EXPECT_FALSE(character->jumpAnimationAttribute()->isLooped());
  EXPECT_EQ(character->purchaseMethod(), "kFree");
  EXPECT_EQ(character->adNetwork(), "kHeyzap");
  EXPECT_EQ(character->price(), 0.0f);
  EXPECT_EQ(character->displaySprites(), nullptr);
  // All four start hidden because a new character's purchase method is kFree, which needs none of
  // them.
  for (const char* hidden : {"Price", "Store Identifier", "Web Link", "Ad Network"}) {
    EXPECT_FALSE(visible(*character, hidden)) << hidden;
  }
}

TEST_F(CharacterTest, ThePurchaseMethodShowsTheOneValueItNeeds) {
  // One row pairs a purchase method with the single attribute it should reveal.
  struct Row {
    const char* method;
    const char* shown;  // null: none
  };
  const Row rows[] = {
      {"kInGameCurrency", "Price"},
      {"kInAppPurchase", "Store Identifier"},
      {"kRewardedVideos", "Ad Network"},
      {"kWebLink", "Web Link"},
      {"kFree", nullptr},
  };
  KXModelAssetCharacter character("Untitled");
  KXPAttributeEnum* method = dynamic_cast<KXPAttributeEnum*>(character.attributeNamed("Purchase Method"));
  ASSERT_NE(method, nullptr);
  for (const Row& row : rows) {
    method->setValue(row.method);
    // The test reports the change itself after setValue, since attributeChanged is where the model
    // reacts to the new method.
    character.attributeChanged(method);
    for (const char* name : {"Price", "Store Identifier", "Web Link", "Ad Network"}) {
      // The null test comes first because building a std::string from a null pointer is undefined.
      // With kInAppPurchase only "Store Identifier" compares equal, so the other three must be
      // hidden; with kFree all four must be.
      EXPECT_EQ(visible(character, name), row.shown != nullptr && std::string(row.shown) == name)
          << row.method << " " << name;
    }
  }
  // Another key, or another attribute, changes nothing.
  method->setValue(KXModelAssetCharacter::kWebLink);
  character.attributeChanged(method);
  method->setValue("kSomethingElse");
  // Web Link was shown by the step before, so an unknown method must neither hide it nor show
  // something else.
  character.attributeChanged(method);
  EXPECT_TRUE(visible(character, "Web Link"));
  // Price is reported as changed while the method still holds the unknown key, and the visible set
  // must stay as it was.
  character.attributeChanged(character.attributeNamed("Price"));
  EXPECT_TRUE(visible(character, "Web Link"));
}

TEST_F(CharacterTest, IconsThatOlderDocumentsLinkedDirectlyMoveIntoAnIconComponent) {
  // The three flags choose which links the character's entry gets; icons is the number of icon
  // components the character should own after loading.
  struct Row {
    const char* name;
    bool regular;
    bool locked;
    bool storedComponent;
    size_t icons;
  };
  const Row rows[] = {
      {"unlocked only", true, false, false, 1},
      {"both", true, true, false, 1},
      {"neither", false, false, false, 0},
      {"legacy keys and a stored component", true, false, true, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Every row uses the ids 1, 12, 13 and 20 again, so the models of the row before have to go
    // first.
    controller().clean();
    // The links are put together by hand because each key may be absent, and an absent key is what
    // the "neither" row is about.
    std::string characterLinks = "<dict><key>id</key>" + str("1");
    if (row.regular) characterLinks += "<key>Unlocked Animation</key>" + link(12);
    if (row.locked) characterLinks += "<key>Locked Animation</key>" + link(13);
    if (row.storedComponent) characterLinks += "<key>components</key>" + array({str("20")});
    characterLinks += "</dict>";
    // Icon component 20 is loaded in every row but linked to the character only when
    // storedComponent is set. In the other rows it exists in the controller without belonging to
    // the character.
    load({entry("KXModelAssetCharacter", 1), entry("KXModelAnimation", 12), entry("KXModelAnimation", 13),
          entry("KXModelComponentCharacterIcon", 20)},
         {characterLinks, links(20, {{"Selected Icon", link(13)}})});
    const KXModelAssetCharacter* character = model<KXModelAssetCharacter>(1);
    ASSERT_NE(character, nullptr);
    // Component 20 always counts as one. A regular or locked link adds one more made during
    // loading, and "both" still gives 2, because the two links go into the same new component.
    EXPECT_EQ(controller().modelsOfClass("KXModelComponentCharacterIcon").size(), row.regular || row.locked ? 2u : 1u);
    size_t icons = 0;
    // isClass adds 0 or 1, so the sum is the number of icon components among all the character's
    // components.
    for (const KXModelComponent* component : character->components())
      icons += component->isClass("KXModelComponentCharacterIcon");
    EXPECT_EQ(icons, row.icons);
    const KXModelComponentCharacterIcon* first =
        dynamic_cast<KXModelComponentCharacterIcon*>(character->componentOfClass("KXModelComponentCharacterIcon"));
    if (row.icons == 0) {
      EXPECT_EQ(first, nullptr);
      continue;
    }
    ASSERT_NE(first, nullptr);
    // With a stored component the first icon is not the one made from the older links, so the
    // checks on icons 12 and 13 further down do not apply.
    if (row.storedComponent) {
      // The stored one comes first: readers take it.
      EXPECT_EQ(first->id(), 20u);
      continue;
    }
    EXPECT_TRUE(controller().isRegistered(first));
    EXPECT_EQ(first->regularIcon(), controller().modelById(12));
    // In the "unlocked only" row animation 13 is loaded but not linked, so the locked icon must
    // stay null.
    EXPECT_EQ(first->lockedIcon(), row.locked ? controller().modelById(13) : nullptr);
    EXPECT_EQ(first->selectedIcon(), nullptr);
  }
}

TEST_F(CharacterTest, GameplaySettingsTakeTheFirstEditorsDefaultsInItsDocuments) {
  // This component is built before the test creates any general settings; its values are the
  // baseline that the second one is compared with.
  KXModelComponentCharacterGameplaySettings current;
  EXPECT_TRUE(current.maxSpeed().equals(CCPoint(27.0f, 0.0f)));
  EXPECT_TRUE(current.bounceForce().equals(CCPoint(0.0f, 50.0f)));
  EXPECT_TRUE(current.jumpForce().equals(CCPointZero));
  EXPECT_EQ(current.jumpTimeout(), 0.25f);
  EXPECT_EQ(current.groundThreshold(), 0.01f);
  EXPECT_EQ(current.rotationDrag(), 1.0f);
  EXPECT_TRUE(current.airDrag().equals(CCPoint(1.0f, 1.0f)));
  EXPECT_TRUE(current.forcedMovement());
  EXPECT_FALSE(current.directMovement());
  EXPECT_FALSE(current.fixedRotation());
  EXPECT_FALSE(current.imageDirection());
  EXPECT_FALSE(current.jumpFromGround());

  KXModelGeneralSettings* settings =
      dynamic_cast<KXModelGeneralSettings*>(controller().createModel("KXModelGeneralSettings"));
  ASSERT_NE(settings, nullptr);
  // The model's own generated id is written into the entry, so the reload changes the version and
  // not the identity.
  settings->loadAttributes(parse(dict({{"id", str(std::to_string(settings->id()))}, {"_qdVersion", str("1.4.2")}})));
  // The version has to be loaded before this component is built, because the defaults are chosen
  // from it. With 1.4.2 the jump force becomes (0, 5) instead of zero, while maximum speed and
  // bounce force drop to zero.
  KXModelComponentCharacterGameplaySettings older;
  EXPECT_TRUE(older.maxSpeed().equals(CCPointZero));
  EXPECT_TRUE(older.bounceForce().equals(CCPointZero));
  EXPECT_TRUE(older.jumpForce().equals(CCPoint(0.0f, 5.0f)));
  EXPECT_TRUE(older.airDrag().equals(CCPoint(0.2f, 0.0f)));
}

TEST_F(CharacterTest, APlacedCharacterAnswersWithItsAssetsValuesAndReadsBack) {
  // Model 1 is the asset and model 2 the placed character. Values stand in the first list, while
  // the animations, sounds, components and the asset itself are joined by id in the second.
  load({entry("KXModelAssetCharacter", 1,
              {{"Name", dict({{"value", str("Hero")}})},
               {"Cast Shadow", dict({{"value", str("0")}})},
               {"Auto Tilt", dict({{"value", str("1")}})},
               {"Fall Attribute", dict({{"value", str("4.5")}})},
               {"Camera Shake", dict({{"value", str("2")}})},
               {"Camera Flash", dict({{"value", str("0.5")}})},
               {"Purchase Method", dict({{"selectedStringValue", str("kInGameCurrency")}, {"visible", str("1")}})},
               {"Price", dict({{"value", str("250.75")}})}}),
        entry("KXModelObjectAssetCharacter", 2, {{"zDepth", str("3")}}), entry("KXModelAnimation", 10),
        entry("KXModelAnimation", 11, {{"looped", str("0")}}), entry("KXModelSound", 15),
        entry("KXModelComponentCharacterGameplaySettings", 16, {{"Jump Force", dict({{"value", str("{0,12}")}})}})},
       {links(1, {{"Default Animation", link(10)},
                  {"Jump Animation", link(11)},
                  {"Move Animation", link(10)},
                  {"Jump Sound", link(15)},
                  {"Ground Collision", link(15)},
                  {"components", array({str("16")})}}),
        links(2, {{"Asset", link(1)}})});
  const KXModelAssetCharacter* asset = model<KXModelAssetCharacter>(1);
  const KXModelObjectAssetCharacter* placed = model<KXModelObjectAssetCharacter>(2);
  ASSERT_NE(asset, nullptr);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->characterAsset(), asset);
  EXPECT_EQ(placed->defaultAnimation(), controller().modelById(10));
  EXPECT_EQ(placed->jumpAnimation(), controller().modelById(11));
  // Default and move both link animation 10, and two sound slots link sound 15: one model may
  // serve several attributes.
  EXPECT_EQ(placed->moveAnimation(), controller().modelById(10));
  // An attribute without a link answers null, as the shooting sound below does too.
  EXPECT_EQ(placed->shootingAnimation(), nullptr);
  EXPECT_EQ(placed->jumpSound(), controller().modelById(15));
  EXPECT_EQ(placed->groundCollisionSound(), controller().modelById(15));
  EXPECT_EQ(placed->shootSound(), nullptr);
  EXPECT_FALSE(placed->castShadow());
  EXPECT_TRUE(placed->autoTilt());
  EXPECT_EQ(placed->fallAttribute(), 4.5f);
  EXPECT_EQ(placed->cameraShake(), 2.0f);
  EXPECT_EQ(placed->cameraFlash(), 0.5f);
  // The fraction is cut off and not rounded: 250.75 gives 250.
  EXPECT_EQ(asset->priceAsInt(), 250);
  // The entry for Price stores no visible flag. Loading a purchase method of kInGameCurrency is
  // enough to show it, with no attributeChanged call from the test.
  EXPECT_TRUE(visible(*asset, "Price"));
  // The loop flag follows the linked animation model: one stored without a loop plays once.
  EXPECT_FALSE(asset->jumpAnimationAttribute()->isLooped());
  // Placed characters have no looping sound; their shape is their asset's.
  EXPECT_EQ(placed->idleSound(), nullptr);
  EXPECT_EQ(placed->collisionShape(), asset->collisionShape());
  const KXModelComponentCharacterGameplaySettings* settings = dynamic_cast<KXModelComponentCharacterGameplaySettings*>(
      asset->componentOfClass("KXModelComponentCharacterGameplaySettings"));
  ASSERT_NE(settings, nullptr);
  // The stored text "{0,12}" reads as x = 0 and y = 12, replacing the default jump force.
  EXPECT_TRUE(settings->jumpForce().equals(CCPoint(0.0f, 12.0f)));
  expectRoundTrip();

  // Without an asset to ask, a placed character must answer null, false or 0 and not follow the
  // missing link.
  KXModelObjectAssetCharacter empty;
  EXPECT_EQ(empty.defaultAnimation(), nullptr);
  EXPECT_FALSE(empty.castShadow());
  EXPECT_EQ(empty.cameraFlash(), 0.0f);
}

TEST_F(CharacterTest, CopiesOfCharactersAndTheirComponentsKeepTheirClassAndValues) {
  load({entry("KXModelAssetCharacter", 1, {{"Name", dict({{"value", str("Hero")}})}}),
        entry("KXModelObjectAssetCharacter", 2), entry("KXModelAnimation", 10),
        entry("KXModelComponentCharacterGameplaySettings", 16, {{"Rotation Drag", dict({{"value", str("3")}})}}),
        entry("KXModelComponentCharacterIcon", 17)},
       {links(1, {{"components", array({str("16"), str("17")})}}), links(2, {{"Asset", link(1)}}),
        links(17, {{"Regular Icon", link(10)}})});
  const KXModelAssetCharacter* asset = model<KXModelAssetCharacter>(1);
  ASSERT_NE(asset, nullptr);
  const KXModelAssetCharacter* copy = dynamic_cast<KXModelAssetCharacter*>(asset->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Hero");
  // The original has index 0 in its class, so the copy is listed right behind it at 1.
  EXPECT_EQ(controller().indexInClass(copy), 1);
  ASSERT_EQ(copy->components().size(), 2u);
  // The components keep the order of the links, 16 and then 17, so they can be read by position.
  const auto* settings = dynamic_cast<const KXModelComponentCharacterGameplaySettings*>(copy->components()[0]);
  const auto* icon = dynamic_cast<const KXModelComponentCharacterIcon*>(copy->components()[1]);
  ASSERT_NE(settings, nullptr);
  ASSERT_NE(icon, nullptr);
  // A different pointer with the same rotation drag of 3 shows that the component was cloned, so
  // editing the copy leaves the original as it was.
  EXPECT_NE(settings, asset->components()[0]);
  EXPECT_EQ(settings->rotationDrag(), 3.0f);
  // An animation link copies as a copy of the animation.
  ASSERT_NE(icon->regularIcon(), nullptr);
  EXPECT_NE(icon->regularIcon(), controller().modelById(10));

  const KXModelObjectAssetCharacter* placedCopy =
      dynamic_cast<KXModelObjectAssetCharacter*>(model<KXModelObjectAssetCharacter>(2)->clone());
  ASSERT_NE(placedCopy, nullptr);
  EXPECT_TRUE(placedCopy->isClass("KXModelObjectAssetCharacter"));
  // The asset link is shared, unlike components and icon animations: a copied placement still
  // refers to the same character.
  EXPECT_EQ(placedCopy->characterAsset(), asset);
}
