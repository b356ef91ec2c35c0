/*
 * Holds the settings of a jump as attributes and resolves its shape, animation and sound links to
 * their catalogue types on request. "Event" takes more work than the rest: the constructor offers
 * a short fixed list, loading tests the stored key against the trigger vocabulary, and
 * refreshOptions offers a list built from the document's controls.
 */
#include "model/catalogue/KXModelComponentIsoJump.h"

#include "model/catalogue/KXComponentEvent.h"
#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelPolygon.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/catalogue/detail/KXComponentAttributes.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXPAttributeAnimation.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeShape.h"
#include "model/core/KXPAttributeSound.h"

using namespace cc;
using namespace kx_attributes;
using namespace kx_components;

KXModelComponentIsoJump::KXModelComponentIsoJump() : KXModelComponent(kClassName) {
  m_jumpVelocity = addPoint(this, kJumpVelocity, CCPoint(0.0f, 50.0f));
  m_jumpGravity = addPoint(this, kJumpGravity, CCPoint(0.0f, 100.0f));
  m_jumpSpeed = addFloat(this, kJumpSpeed, 1.0f);
  m_jumpDuration = addFloat(this, kJumpDuration, 0.75f);
  m_jumpTimeout = addFloat(this, kJumpTimeout, 0.25f);
  m_jumpCount = addFloat(this, kJumpCount, 1.0f);
  m_continuousJump = addBoolean(this, kContinuousJump, false);
  m_activateOnRelease = addBoolean(this, kActivateOnRelease, false);
  // These two items serve until refreshOptions runs, as the controls are not looked up here.
  m_event = addEnum(this, kEvent, {{"None", KXComponentEvent::kEventNone}, {"Button", KXComponentEvent::kEventButton}});
  m_synchronizeAnimation = addBoolean(this, kSynchronizeAnimation, false);
  m_collisionShape = addOwnPolygon(this, kCollisionShape);
  m_animation = addAttributeOfKind<KXPAttributeAnimation>(kAnimation);
  m_ground = addAttributeOfKind<KXPAttributeAnimation>(kGround);
  m_jumpSound = addAttributeOfKind<KXPAttributeSound>(kJumpSound);
  m_doubleJumpSound = addAttributeOfKind<KXPAttributeSound>(kDoubleJumpSound);
}

CCPoint KXModelComponentIsoJump::jumpVelocity() const { return m_jumpVelocity->value(); }

CCPoint KXModelComponentIsoJump::jumpGravity() const { return m_jumpGravity->value(); }

float KXModelComponentIsoJump::jumpSpeed() const { return m_jumpSpeed->value(); }

float KXModelComponentIsoJump::jumpDuration() const { return m_jumpDuration->value(); }

float KXModelComponentIsoJump::jumpTimeout() const { return m_jumpTimeout->value(); }

float KXModelComponentIsoJump::jumpCount() const { return m_jumpCount->value(); }

bool KXModelComponentIsoJump::continuousJump() const { return m_continuousJump->value(); }

bool KXModelComponentIsoJump::activateOnRelease() const { return m_activateOnRelease->value(); }

std::string KXModelComponentIsoJump::event() const { return m_event->value(); }

bool KXModelComponentIsoJump::synchronizeAnimation() const { return m_synchronizeAnimation->value(); }

KXModelPolygon* KXModelComponentIsoJump::collisionShape() const {
  // A circle passes this cast too, because KXModelCircle derives from KXModelPolygon. Its points
  // are then a centre and a rim instead of corners, so code that walks them has to tell the two
  // shapes apart.
  return dynamic_cast<KXModelPolygon*>(m_collisionShape->shape());
}

KXModelAnimation* KXModelComponentIsoJump::animation() const {
  return dynamic_cast<KXModelAnimation*>(m_animation->animation());
}

KXModelAnimation* KXModelComponentIsoJump::ground() const {
  return dynamic_cast<KXModelAnimation*>(m_ground->animation());
}

KXModelSound* KXModelComponentIsoJump::jumpSound() const { return dynamic_cast<KXModelSound*>(m_jumpSound->sound()); }

KXModelSound* KXModelComponentIsoJump::doubleJumpSound() const {
  return dynamic_cast<KXModelSound*>(m_doubleJumpSound->sound());
}

KXModel* KXModelComponentIsoJump::clone() const { return registerCopy(new KXModelComponentIsoJump()); }

// The sprites come from "Animation" alone; the ground animation has no part in the result.
KXModel* KXModelComponentIsoJump::animationSprites() const { return m_animation->spriteContainer(); }

void KXModelComponentIsoJump::loadAttributes(const CCDictionary* entry) {
  KXModelComponent::loadAttributes(entry);
  // Follows the base call because it needs the loaded key. The test passed in is isTriggerKey, not
  // the items on offer, which may still be the constructor's two at this point.
  kx_catalogue::reportUnknownKey(m_event, KXComponentEvent::isTriggerKey);
}

void KXModelComponentIsoJump::refreshOptions() {
  // None comes first, so the list is not empty even in a document without controls: two controls
  // give three items, no controls give one.
  KXComponentEvent::Items events = {{"None", KXComponentEvent::kEventNone}};
  const KXComponentEvent::Items controls = KXComponentEvent::controlItems();
  events.insert(events.end(), controls.begin(), controls.end());
  offerItems(m_event, events);
}
