// The catalogue's side of the model controller's factory table (declared in
// KXModelController.h).

#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelAssetCharacter.h"
#include "model/catalogue/KXModelAssetObstacle.h"
#include "model/catalogue/KXModelAssetPowerup.h"
#include "model/catalogue/KXModelAtlas.h"
#include "model/catalogue/KXModelCircle.h"
#include "model/catalogue/KXModelComponentCharacterGameplaySettings.h"
#include "model/catalogue/KXModelComponentCharacterIcon.h"
#include "model/catalogue/KXModelComponentDamage.h"
#include "model/catalogue/KXModelComponentDeletionThreshold.h"
#include "model/catalogue/KXModelComponentForcedMovement.h"
#include "model/catalogue/KXModelComponentHealth.h"
#include "model/catalogue/KXModelComponentIsoJump.h"
#include "model/catalogue/KXModelComponentMotor.h"
#include "model/catalogue/KXModelComponentMove.h"
#include "model/catalogue/KXModelComponentRotationMapper.h"
#include "model/catalogue/KXModelComponentSlide.h"
#include "model/catalogue/KXModelComponentSpawner.h"
#include "model/catalogue/KXModelComponentWakeup.h"
#include "model/catalogue/KXModelFont.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObject.h"
#include "model/catalogue/KXModelObjectAccelerometer.h"
#include "model/catalogue/KXModelObjectAsset.h"
#include "model/catalogue/KXModelObjectAssetCharacter.h"
#include "model/catalogue/KXModelObjectAssetFlag.h"
#include "model/catalogue/KXModelObjectAssetGatekeeper.h"
#include "model/catalogue/KXModelObjectAssetLight.h"
#include "model/catalogue/KXModelObjectAssetLogic.h"
#include "model/catalogue/KXModelObjectAssetMirror.h"
#include "model/catalogue/KXModelObjectAssetParticles.h"
#include "model/catalogue/KXModelObjectAssetParticlesEmitter.h"
#include "model/catalogue/KXModelObjectAssetPath.h"
#include "model/catalogue/KXModelObjectAssetPowerup.h"
#include "model/catalogue/KXModelObjectAssetScreenJump.h"
#include "model/catalogue/KXModelObjectAssetTeleport.h"
#include "model/catalogue/KXModelObjectAssetTrail.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "model/catalogue/KXModelObjectBackground.h"
#include "model/catalogue/KXModelObjectButton.h"
#include "model/catalogue/KXModelObjectButtonCharacterUnlock.h"
#include "model/catalogue/KXModelObjectButtonControl.h"
#include "model/catalogue/KXModelObjectButtonFacebook.h"
#include "model/catalogue/KXModelObjectButtonPowerup.h"
#include "model/catalogue/KXModelObjectButtonPurchase.h"
#include "model/catalogue/KXModelObjectButtonSoundControl.h"
#include "model/catalogue/KXModelObjectButtonSwitch.h"
#include "model/catalogue/KXModelObjectButtonUrl.h"
#include "model/catalogue/KXModelObjectCharacterSelector.h"
#include "model/catalogue/KXModelObjectEventObserver.h"
#include "model/catalogue/KXModelObjectGroup.h"
#include "model/catalogue/KXModelObjectImage.h"
#include "model/catalogue/KXModelObjectInstance.h"
#include "model/catalogue/KXModelObjectLabel.h"
#include "model/catalogue/KXModelObjectLoadingBar.h"
#include "model/catalogue/KXModelObjectLockButton.h"
#include "model/catalogue/KXModelObjectManipulator.h"
#include "model/catalogue/KXModelObjectSwipeControl.h"
#include "model/catalogue/KXModelObjectUnlocker.h"
#include "model/catalogue/KXModelPolygon.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/KXModelSprite.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/catalogue/KXNode.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelRefreshers.h"
#include "model/core/KXPAttributeShape.h"

namespace {

// Connects class names found in documents to the C++ classes that implement them.
// registerCatalogueFactories hands the controller one creator for each class-name key, and a
// creator builds a fresh model with placeholder values each time it is called. The same call then
// fills the refresher slots with static functions of the label, button, unlocker and UI node
// classes, and installs makeShape for shape attributes. Shapes take this separate path because
// they are chosen by a number and not by a class name. Nothing is kept here: the controller, the
// refreshers and KXPAttributeShape hold what is registered.
KXModel *makeShape(int shapeType) {
  switch (shapeType) {
    // Polygon and circle have no key in the controller's table below, so this switch is where the
    // catalogue builds them. A further shape kind needs its own case here; an entry in the table
    // would not reach it.
    case KXPAttributeShape::kPolygon:
      return new KXModelPolygon();
    case KXPAttributeShape::kCircle:
      return new KXModelCircle();
    default:
      // A number that is neither kPolygon nor kCircle gives null and builds nothing, so whoever
      // calls the shape factory has to be ready for null.
      return nullptr;
  }
}

}  // namespace

// Names the factories give their models until a file overwrites them; classes
// whose constructors take a name and that have none of their own get an empty
// one.
void registerCatalogueFactories(KXModelController &controller) {
  // The lambdas capture nothing and run only when a creator is called, so registering builds no
  // models. Each call returns a new object through a raw pointer and keeps no reference to it,
  // which leaves its lifetime to the caller. The key is the class's own kClassName constant, so a
  // renamed key changes here along with the class, but documents that hold the old string would no
  // longer match.
  controller.registerFactory(KXModelAnimation::kClassName, [] { return new KXModelAnimation(); });
  // The empty name does no harm to the texture lookup, because framesFile() is built from the id:
  // an atlas with id 7 reads data/atlases/atlas_ID7.plist whatever it is called. Width and height
  // start at 0, below their minimum of 128, because the constructor sets the defaults before the
  // limits.
  controller.registerFactory(KXModelAtlas::kClassName, [] { return new KXModelAtlas(""); });
  controller.registerFactory(KXModelFont::kClassName, [] { return new KXModelFont(); });
  controller.registerFactory(KXModelLevelSection::kClassName, [] { return new KXModelLevelSection("Untitled"); });
  // This constructor takes the class name as well as the model's name. Pass the same constant as
  // the key, or the model would carry a class name other than the one it was created under.
  controller.registerFactory(KXModelScreen::kClassName,
                             [] { return new KXModelScreen(KXModelScreen::kClassName, "Untitled"); });
  controller.registerFactory(KXModelScreenScene::kClassName, [] { return new KXModelScreenScene("Untitled"); });
  controller.registerFactory(KXModelSound::kClassName, [] { return new KXModelSound(""); });
  // A new sprite belongs to no atlas. The atlas holds that link as a list of ids, which its
  // loadConnections() resolves to sprite models, so the sprites must exist before the atlas
  // connections are loaded. With the ids 3 and 8, where 8 is not a sprite, only 3 is added.
  controller.registerFactory(KXModelSprite::kClassName, [] { return new KXModelSprite(""); });
  controller.registerFactory(KXModelSpriteContainer::kClassName, [] { return new KXModelSpriteContainer(""); });
  // The component constructors take no arguments here, so any starting name is set by the class
  // itself and not by this table.
  controller.registerFactory(KXModelComponentDamage::kClassName, [] { return new KXModelComponentDamage(); });
  controller.registerFactory(KXModelComponentDeletionThreshold::kClassName,
                             [] { return new KXModelComponentDeletionThreshold(); });
  controller.registerFactory(KXModelComponentForcedMovement::kClassName,
                             [] { return new KXModelComponentForcedMovement(); });
  controller.registerFactory(KXModelComponentHealth::kClassName, [] { return new KXModelComponentHealth(); });
  controller.registerFactory(KXModelComponentIsoJump::kClassName, [] { return new KXModelComponentIsoJump(); });
  controller.registerFactory(KXModelComponentMotor::kClassName, [] { return new KXModelComponentMotor(); });
  controller.registerFactory(KXModelComponentMove::kClassName, [] { return new KXModelComponentMove(); });
  controller.registerFactory(KXModelComponentRotationMapper::kClassName,
                             [] { return new KXModelComponentRotationMapper(); });
  controller.registerFactory(KXModelComponentSlide::kClassName, [] { return new KXModelComponentSlide(); });
  controller.registerFactory(KXModelComponentSpawner::kClassName, [] { return new KXModelComponentSpawner(); });
  controller.registerFactory(KXModelComponentWakeup::kClassName, [] { return new KXModelComponentWakeup(); });
  // The scene, UI and UI start nodes have no headers under their own names in the include list;
  // they come in through KXNode.h.
  controller.registerFactory(KXNodeScene::kClassName, [] { return new KXNodeScene(""); });
  // The first argument is the class name and the second the model's name; they have the same text
  // here but separate roles, so changing the placeholder name must leave the first one alone.
  controller.registerFactory(KXNodeUI::kClassName, [] { return new KXNodeUI(KXNodeUI::kClassName, "KXNodeUI"); });
  controller.registerFactory(KXNodeUIStart::kClassName, [] { return new KXNodeUIStart(""); });
  // The next entry passes this class name too, so models of both C++ types are listed under
  // "KXModelObject". Code that walks that list and needs the asset type has to check with a
  // dynamic_cast, and cannot rely on the class name to tell the two apart.
  controller.registerFactory(KXModelObject::kClassName,
                             [] { return new KXModelObject(KXModelObject::kClassName, "Untitled"); });
  // Asset objects of no kind of their own are listed under "KXModelObject".
  controller.registerFactory(KXModelObjectAsset::kClassName,
                             [] { return new KXModelObjectAsset(KXModelObject::kClassName); });
  controller.registerFactory(KXModelObjectAssetParticles::kClassName, [] { return new KXModelObjectAssetParticles(); });
  controller.registerFactory(KXModelObjectAssetParticlesEmitter::kClassName,
                             [] { return new KXModelObjectAssetParticlesEmitter(); });
  controller.registerFactory(KXModelObjectBackground::kClassName,
                             [] { return new KXModelObjectBackground("Untitled"); });
  controller.registerFactory(KXModelObjectGroup::kClassName, [] { return new KXModelObjectGroup(); });
  controller.registerFactory(KXModelObjectImage::kClassName, [] { return new KXModelObjectImage(); });
  controller.registerFactory(KXModelObjectInstance::kClassName, [] { return new KXModelObjectInstance(); });
  controller.registerFactory(KXModelObjectLabel::kClassName, [] { return new KXModelObjectLabel(); });
  controller.registerFactory(KXModelObjectLoadingBar::kClassName, [] { return new KXModelObjectLoadingBar(); });
  // This entry makes plain buttons only. Each specialised button below has its own key, so a new
  // button class needs a line of its own even though a general button is already registered.
  controller.registerFactory(KXModelObjectButton::kClassName, [] { return new KXModelObjectButton(); });
  controller.registerFactory(KXModelObjectButtonCharacterUnlock::kClassName,
                             [] { return new KXModelObjectButtonCharacterUnlock(); });
  controller.registerFactory(KXModelObjectButtonControl::kClassName, [] { return new KXModelObjectButtonControl(); });
  controller.registerFactory(KXModelObjectButtonFacebook::kClassName, [] { return new KXModelObjectButtonFacebook(); });
  controller.registerFactory(KXModelObjectButtonPowerup::kClassName, [] { return new KXModelObjectButtonPowerup(); });
  controller.registerFactory(KXModelObjectButtonPurchase::kClassName, [] { return new KXModelObjectButtonPurchase(); });
  controller.registerFactory(KXModelObjectButtonSoundControl::kClassName,
                             [] { return new KXModelObjectButtonSoundControl(); });
  controller.registerFactory(KXModelObjectButtonSwitch::kClassName, [] { return new KXModelObjectButtonSwitch(); });
  controller.registerFactory(KXModelObjectButtonUrl::kClassName, [] { return new KXModelObjectButtonUrl(); });
  controller.registerFactory(KXModelObjectLockButton::kClassName, [] { return new KXModelObjectLockButton(); });
  controller.registerFactory(KXModelObjectUnlocker::kClassName, [] { return new KXModelObjectUnlocker(); });
  controller.registerFactory(KXModelObjectManipulator::kClassName, [] { return new KXModelObjectManipulator(); });
  controller.registerFactory(KXModelObjectAccelerometer::kClassName, [] { return new KXModelObjectAccelerometer(); });
  controller.registerFactory(KXModelObjectCharacterSelector::kClassName,
                             [] { return new KXModelObjectCharacterSelector(); });
  controller.registerFactory(KXModelObjectEventObserver::kClassName, [] { return new KXModelObjectEventObserver(); });
  controller.registerFactory(KXModelObjectSwipeControl::kClassName, [] { return new KXModelObjectSwipeControl(); });
  // Assets and the game-field objects that place them.
  controller.registerFactory(KXModelAssetObstacle::kClassName, [] { return new KXModelAssetObstacle("Obstacle"); });
  controller.registerFactory(KXModelAssetCharacter::kClassName, [] { return new KXModelAssetCharacter("Untitled"); });
  controller.registerFactory(KXModelObjectAssetCharacter::kClassName, [] { return new KXModelObjectAssetCharacter(); });
  controller.registerFactory(KXModelComponentCharacterGameplaySettings::kClassName,
                             [] { return new KXModelComponentCharacterGameplaySettings(); });
  controller.registerFactory(KXModelComponentCharacterIcon::kClassName,
                             [] { return new KXModelComponentCharacterIcon(); });
  controller.registerFactory(KXModelObjectAssetUnit::kClassName, [] { return new KXModelObjectAssetUnit(); });
  controller.registerFactory(KXModelObjectAssetLogic::kClassName, [] { return new KXModelObjectAssetLogic(); });
  controller.registerFactory(KXModelObjectAssetTeleport::kClassName, [] { return new KXModelObjectAssetTeleport(); });
  controller.registerFactory(KXModelObjectAssetGatekeeper::kClassName,
                             [] { return new KXModelObjectAssetGatekeeper(); });
  controller.registerFactory(KXModelObjectAssetScreenJump::kClassName,
                             [] { return new KXModelObjectAssetScreenJump(); });
  controller.registerFactory(KXModelObjectAssetMirror::kClassName, [] { return new KXModelObjectAssetMirror(); });
  // The gameplay settings target is static in the class, so a power-up made here needs no wiring
  // of its own. Until the shell installs that target, pushing, applying and popping gameplay
  // values do nothing.
  controller.registerFactory(KXModelAssetPowerup::kClassName, [] { return new KXModelAssetPowerup("Powerup"); });
  // The placed object and the asset it refers to are separate models with separate keys. The kind,
  // rewards and duration belong to the asset above, so one asset can serve several placements.
  controller.registerFactory(KXModelObjectAssetPowerup::kClassName, [] { return new KXModelObjectAssetPowerup(); });
  controller.registerFactory(KXModelObjectAssetLight::kClassName, [] { return new KXModelObjectAssetLight(); });
  controller.registerFactory(KXModelObjectAssetTrail::kClassName, [] { return new KXModelObjectAssetTrail(); });
  controller.registerFactory(KXModelObjectAssetFlag::kClassName, [] { return new KXModelObjectAssetFlag(); });
  controller.registerFactory(KXModelObjectAssetPath::kClassName, [] { return new KXModelObjectAssetPath(); });

  // Each slot belongs to one class: registering again replaces it rather than
  // running it twice.
  KXModelRefreshers::clear(KXModelRefresher::kNodeUI);
  // The add must follow its clear. In the reverse order the slot would lose the function just
  // added and end up empty, and a refresh of it would then do nothing. Run twice in this order,
  // the slot goes from one function to none and back to one.
  KXModelRefreshers::add(KXModelRefresher::kNodeUI, KXNodeUI::refreshAll);
  KXModelRefreshers::clear(KXModelRefresher::kLabels);
  KXModelRefreshers::add(KXModelRefresher::kLabels, KXModelObjectLabel::refreshAll);
  // KXModelObjectUnlocker fills two slots, one for its button lists and one for its character
  // lists. Clearing is done slot by slot, so replacing one leaves the other in place; a single
  // shared slot would lose the first function at the second clear.
  KXModelRefreshers::clear(KXModelRefresher::kUnlockerButtonLists);
  KXModelRefreshers::add(KXModelRefresher::kUnlockerButtonLists, KXModelObjectUnlocker::refreshAllButtonLists);
  KXModelRefreshers::clear(KXModelRefresher::kUnlockerCharacterLists);
  KXModelRefreshers::add(KXModelRefresher::kUnlockerCharacterLists, KXModelObjectUnlocker::refreshAllCharacterLists);
  KXModelRefreshers::clear(KXModelRefresher::kPowerupButtons);
  // The function is passed without an object, so it stands for the whole class and not for one
  // button, and it stays valid when single buttons are created or destroyed.
  KXModelRefreshers::add(KXModelRefresher::kPowerupButtons, KXModelObjectButtonPowerup::refreshAll);
  KXModelRefreshers::clear(KXModelRefresher::kPurchaseButtons);
  KXModelRefreshers::add(KXModelRefresher::kPurchaseButtons, KXModelObjectButtonPurchase::refreshAll);
  KXModelRefreshers::clear(KXModelRefresher::kCharacterUnlockButtons);
  KXModelRefreshers::add(KXModelRefresher::kCharacterUnlockButtons, KXModelObjectButtonCharacterUnlock::refreshAll);
  // This hands the shape attribute, which lives in model/core, a way to build catalogue classes
  // without core including their headers. makeShape is local to its translation unit, so this
  // pointer is how outside code reaches it. Calling the setter again passes the same function, so
  // it needs no clear beforehand.
  KXPAttributeShape::setShapeFactory(makeShape);
}
