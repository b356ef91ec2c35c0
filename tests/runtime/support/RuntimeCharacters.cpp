/*
 * Builds player characters as registered models and turns them into runtime objects on a
 * SmallField. characterAsset makes the reusable part: shape, gameplay component and animations,
 * which the setters can then change. characterOn selects an asset, places it and has the factory
 * build the character, while platformOn supplies ground from a box obstacle.
 */
#include "tests/runtime/support/RuntimeCharacters.h"

#include <gtest/gtest.h>

#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelAssetCharacter.h"
#include "model/catalogue/KXModelComponentCharacterGameplaySettings.h"
#include "model/catalogue/KXModelObjectAssetCharacter.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "model/catalogue/KXModelObjectImage.h"
#include "model/catalogue/KXModelPolygon.h"
#include "model/catalogue/KXModelSound.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeAnimation.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeSound.h"
#include "model/core/KXPAttributeSprite.h"
#include "runtime/objects/KXPObjectAsset.h"
#include "runtime/objects/KXPObjectAssetCharacter.h"
#include "services/progress/KXPSettingsController.h"
#include "tests/model/catalogue/SpriteFixtures.h"
#include "tests/runtime/support/RuntimeField.h"
#include "tests/runtime/support/RuntimeTestSupport.h"

using namespace cc;

namespace runtime_testing {

namespace {

// The model is created by class name and then cast, so className must name Model or a class
// derived from it; otherwise the result is null.
template <class Model>
Model* registered(const std::string& className = Model::kClassName) {
  return dynamic_cast<Model*>(KXModelController::sharedInstance()->createModel(className));
}

}  // namespace

KXModelAnimation* imageAnimation(bool withImage) {
  auto* animation = registered<KXModelAnimation>();
  if (withImage) {
    auto* image = registered<KXModelObjectImage>();
    image->imageAttribute()->setSpriteContainer(catalogue_testing::containerWithSprites(1));
    animation->addChild(image);
  }
  return animation;
}

KXModelAssetCharacter* characterAsset(float width, float height, bool withAnimations) {
  auto* asset = registered<KXModelAssetCharacter>();
  // Half extents put the box around the origin: the default 20 x 40 gives corners from (-10, -20)
  // to (10, 20), listed counter-clockwise from the lower left.
  const float x = width * 0.5f;
  const float y = height * 0.5f;
  for (const CCPoint& corner : {CCPoint(-x, -y), CCPoint(x, -y), CCPoint(x, y), CCPoint(-x, y)}) {
    asset->collisionShape()->addPoint(corner);
  }
  auto* gameplay = registered<KXModelComponentCharacterGameplaySettings>();
  setBool(gameplay, "Forced Movement", false);
  attributeOf<KXPAttributePoint>(gameplay, "Jump Force")->setValue(CCPoint(0.0f, 7.0f));
  attributeOf<KXPAttributePoint>(gameplay, "Bounce Force")->setValue(CCPointZero);
  // Once added, this component is the one gameplayOf finds by class name, so later
  // setGameplayPoint calls change these same values.
  asset->addComponent(gameplay);
  if (withAnimations) {
    for (const char* name :
         {"Default Animation", "Move Animation", "Jump Animation", "Shooting Animation", "Defeated Animation"}) {
      // Each slot gets an animation of its own, so a test can change one without touching the
      // others.
      setAnimation(asset, name, imageAnimation());
    }
  }
  return asset;
}

KXModelComponentCharacterGameplaySettings* gameplayOf(KXModelAssetCharacter* asset) {
  return dynamic_cast<KXModelComponentCharacterGameplaySettings*>(
      asset->componentOfClass(KXModelComponentCharacterGameplaySettings::kClassName));
}

// A null attribute is skipped here without a test failure, and the gameplay values then stay as
// they were.
void setGameplayPoint(KXModelAssetCharacter* asset, const std::string& name, const CCPoint& value) {
  if (auto* point = attributeOf<KXPAttributePoint>(gameplayOf(asset), name)) point->setValue(value);
}

void setAnimation(KXModelAssetCharacter* asset, const std::string& name, KXModelAnimation* animation) {
  if (auto* attribute = attributeOf<KXPAttributeAnimation>(asset, name)) attribute->setAnimation(animation);
}

void setSound(KXModelAssetCharacter* asset, const std::string& name, KXModelSound* sound) {
  if (auto* attribute = attributeOf<KXPAttributeSound>(asset, name)) attribute->setSound(sound);
}

KXModelObjectAssetCharacter* placedCharacter(KXModelAssetCharacter* asset, const CCPoint& position) {
  auto* placed = registered<KXModelObjectAssetCharacter>();
  placed->setAsset(asset);
  placed->setPosition(position);
  return placed;
}

KXPObjectAssetCharacter* characterOn(SmallField& field, KXModelAssetCharacter* asset, const CCPoint& position) {
  // The selection is stored as the asset's index within its class. It is set before the factory
  // runs, so it already names this asset while the character is being built.
  KXPSettingsController::sharedInstance()->setSelectedCharacter(
      KXModelController::sharedInstance()->indexInClass(asset));
  auto* character = dynamic_cast<KXPObjectAssetCharacter*>(KXPObjectAsset::create(placedCharacter(asset, position)));
  if (character != nullptr) field.place(character, true);
  return character;
}

ProbeAsset* platformOn(SmallField& field, const CCPoint& centre, float width, float height, bool kinematic) {
  KXModelObjectAssetUnit* unit = placedUnit(boxObstacle(width, height), centre);
  ProbeAsset* platform = ProbeAsset::create(unit, "platform");
  platform->setCollisionType(KXPCollisionTypeCharacter);
  platform->setObjectType(KXPObjectTypePlatform);
  platform->setKind(KXPObjectKindUnit);
  field.place(platform, false);
  // The body exists only once place has run, so the switch to kinematic has to come after it.
  if (kinematic && platform->body() != nullptr) platform->body()->SetType(b2_kinematicBody);
  return platform;
}

}  // namespace runtime_testing
