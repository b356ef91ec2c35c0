/*
 * Describes a power-up by its type, rewards, sounds, animations and a group of gameplay values
 * that is shown only for the gameplay type. The values are kept in document units; gameplayValues
 * converts them into a plain struct, and the apply call hands that to one target shared by all
 * power-ups, while push and pop are forwarded to the same target. Without a target these three
 * calls do nothing, so it has to be set first. Loading reads the regular attributes, then lets
 * keys of older documents override them.
 */
#include "model/catalogue/KXModelAssetPowerup.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXPAttributeAnimation.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeSound.h"

using namespace cc;
using namespace kx_attributes;

namespace {

// Keys of older documents.
const char* const kLegacyReward = "Reward";
const char* const kLegacyShowReward = "Show reward";
const char* const kLegacyAnimationRepeat = "Animation Repeat";
// Compared with the stored text character by character, so it has to stay spelled exactly as it is
// here.
const char* const kSinglePlayAnimation = "kSinglrPlayAnimation";

constexpr float kCoinPowerupReward = 10.0f;

// Returning a reference to the pointer lets one function serve as both reader and writer of the
// shared slot, which starts out null on first use. The slot owns nothing: whoever sets a target
// must replace it, or set null, before that target is destroyed.
KXPowerupGameplayTarget*& gameplaySettings() {
  static KXPowerupGameplayTarget* settings = nullptr;
  return settings;
}

// Null when the key is missing or holds something other than a dictionary. The entry is
// dereferenced, so callers test it for null first.
const CCDictionary* subDictionary(const CCDictionary* entry, const char* key) {
  return dynamic_cast<const CCDictionary*>(entry->objectForKey(key));
}

}  // namespace

KXModelAssetPowerup::KXModelAssetPowerup(const std::string& name) : KXModelAsset(kClassName, name) {
  m_idleAnimation = addAttributeOfKind<KXPAttributeAnimation>("Idle Animation");
  m_powerupType = addEnum(this, "Powerup Type",
                          {{"None", kPowerupNone},
                           {"Coin", kPowerupCoin},
                           {"Kill All Enemies", kPowerupKillAllEnemies},
                           {"Invincibility", kPowerupInvincibility},
                           {"Powerup Magnet", kPowerupMagnet},
                           {"Strike", kPowerupStrike},
                           {"Set Checkpoint", kPowerupCheckpoint},
                           {"Next Checkpoint", kPowerupNextCheckpoint},
                           {"Restart Checkpoint", kPowerupRestartCheckpoint},
                           {"Gameplay", kPowerupGameplay}});
  m_animationGroup = addAttributeOfKind<KXPAttributeGroup>("Animation");
  m_startAnimation = addAttributeOfKind<KXPAttributeAnimation>("Start Animation", 0, m_animationGroup);
  m_animationPlacement = addEnum(this, "Animation Placement",
                                 {{"Character", kPowerupCharacterConstraint},
                                  {"Powerup", kPowerupFreeConstraint},
                                  {"Full Screen", kPowerupScreenConstraint}},
                                 0, m_animationGroup);
  m_animationBehaviour = addEnum(this, "Animation Behaviour",
                                 {{"Overlay", kOverlayBehaviour}, {"Replace", kReplaceBehaviour}}, 0, m_animationGroup);
  m_soundGroup = addAttributeOfKind<KXPAttributeGroup>("Sound");
  m_idleSound = addAttributeOfKind<KXPAttributeSound>("Idle Sound", 0, m_soundGroup);
  m_startSound = addAttributeOfKind<KXPAttributeSound>("Start Sound", 0, m_soundGroup);
  m_endSound = addAttributeOfKind<KXPAttributeSound>("End Sound", 0, m_soundGroup);
  m_properties = addAttributeOfKind<KXPAttributeGroup>("Properties");
  m_rewardCoins = addFloat(this, "Reward Coins", 0.0f, 0, m_properties);
  m_showCoinReward = addBoolean(this, "Show coin reward", true, 0, m_properties);
  m_rewardPoints = addFloat(this, "Reward Points", 0.0f, 0, m_properties);
  m_showPointsReward = addBoolean(this, "Show points reward", true, 0, m_properties);
  m_duration = addFloat(this, "Duration", 1.0f, 0, m_properties);
  m_appearanceChance = addFloat(this, kAppearanceChance, 100.0f, 0, m_properties);
  m_activateEffects = addAttributeOfKind<KXPAttributeGroup>("Activate Effects");
  m_cameraShake = addFloat(this, "Camera Shake", 0.0f, 0, m_activateEffects);
  m_cameraFlash = addFloat(this, "Camera Flash", 0.0f, 0, m_activateEffects);
  m_gameplay = addAttributeOfKind<KXPAttributeGroup>("Gameplay properties");
  // The default is written in document units: gameplayValues divides by the same scale, so it
  // comes out as a move speed of 27. The bounce force further down works alike and comes out with
  // a y of 50.
  m_maxSpeed = addPoint(this, "Max Speed", CCPoint(27.0f * kMaxSpeedScale, 0.0f), 0, m_gameplay);
  m_gravity = addPoint(this, "Gravity", CCPointZero, 0, m_gameplay);
  m_jumpForce = addPoint(this, "Jump Force", CCPointZero, 0, m_gameplay);
  m_jumpCounter = addFloat(this, "Jump Counter", 0.0f, 0, m_gameplay);
  m_jumpTimeout = addFloat(this, "Jump Timeout", 0.25f, 0, m_gameplay);
  m_jumpFromGround = addBoolean(this, "Jump From Ground", false, 0, m_gameplay);
  m_rightLeanForce = addFloat(this, "Right Lean Force", 0.0f, 0, m_gameplay);
  m_leftLeanForce = addFloat(this, "Left Lean Force", 0.0f, 0, m_gameplay);
  m_gameSpeedMin = addFloat(this, "Game Speed Min", 0.0f, 0, m_gameplay);
  m_gameSpeedMax = addFloat(this, "Game Speed Max", 0.0f, 0, m_gameplay);
  m_speedIncrease = addFloat(this, "Speed Increase", 0.0f, 0, m_gameplay);
  m_friction = addFloat(this, "Friction", 0.0f, 0, m_gameplay);
  m_timeWarp = addFloat(this, "Time Warp", 0.0f, 0, m_gameplay);
  m_velocityDrag = addFloat(this, "Velocity Drag", 0.0f, 0, m_gameplay);
  m_rotationDrag = addFloat(this, "Rotation Drag", 0.0f, 0, m_gameplay);
  m_bounceForce = addPoint(this, "Bounce Force", CCPoint(0.0f, 50.0f * kBounceForceScale), 0, m_gameplay);
  m_bounce = addFloat(this, "Bounce", 0.0f, 0, m_gameplay);
  m_scoreMultiplier = addFloat(this, "Score Multiplier", 0.0f, 0, m_gameplay);
  m_airDrag = addPoint(this, "Air Drag", CCPointZero, 0, m_gameplay);
  m_platformFriction = addFloat(this, "Platform Friction", 0.0f, 0, m_gameplay);
  m_gameDirection = addFloat(this, "Game Direction", 0.0f, 0, m_gameplay);
  m_fixedRotation = addBoolean(this, "Fixed Rotation", false, 0, m_gameplay);
  m_gameplay->hide();
}

void KXModelAssetPowerup::setGameplaySettings(KXPowerupGameplayTarget* settings) { gameplaySettings() = settings; }

std::string KXModelAssetPowerup::powerupType() const { return m_powerupType->value(); }
int KXModelAssetPowerup::rewardCoins() const { return m_rewardCoins->intValue(); }
int KXModelAssetPowerup::rewardPoints() const { return m_rewardPoints->intValue(); }
bool KXModelAssetPowerup::showCoinReward() const { return m_showCoinReward->value(); }
bool KXModelAssetPowerup::showPointsReward() const { return m_showPointsReward->value(); }
float KXModelAssetPowerup::duration() const { return m_duration->value(); }
int KXModelAssetPowerup::appearanceChance() const { return m_appearanceChance->intValue(); }
float KXModelAssetPowerup::cameraShake() const { return m_cameraShake->value(); }
float KXModelAssetPowerup::cameraFlash() const { return m_cameraFlash->value(); }
std::string KXModelAssetPowerup::animationPlacement() const { return m_animationPlacement->value(); }
std::string KXModelAssetPowerup::animationBehaviour() const { return m_animationBehaviour->value(); }

KXModelAnimation* KXModelAssetPowerup::idleAnimation() const {
  return dynamic_cast<KXModelAnimation*>(m_idleAnimation->animation());
}

KXModelAnimation* KXModelAssetPowerup::startAnimation() const {
  return dynamic_cast<KXModelAnimation*>(m_startAnimation->animation());
}

KXModelSound* KXModelAssetPowerup::idleSound() const { return dynamic_cast<KXModelSound*>(m_idleSound->sound()); }
KXModelSound* KXModelAssetPowerup::startSound() const { return dynamic_cast<KXModelSound*>(m_startSound->sound()); }
KXModelSound* KXModelAssetPowerup::endSound() const { return dynamic_cast<KXModelSound*>(m_endSound->sound()); }

// Builds a fresh struct on each call, so one already handed out does not follow later edits of the
// attributes. Speeds, forces, frictions, bounce, time warp and rotation drag are divided by their
// scales; gravity, jump counter and timeout, velocity drag, score multiplier and direction are
// taken over as they stand. The scales are divisors and must not be zero.
KXPowerupGameplayValues KXModelAssetPowerup::gameplayValues() const {
  KXPowerupGameplayValues values;
  const CCPoint& maxSpeed = m_maxSpeed->value();
  values.moveSpeed = CCPoint(maxSpeed.x / kMaxSpeedScale, maxSpeed.y / kMaxSpeedScale);
  values.gravity = m_gravity->value();
  const CCPoint& jumpForce = m_jumpForce->value();
  values.upForce = CCPoint(jumpForce.x / kJumpForceScale, jumpForce.y / kJumpForceScale);
  values.upForceCounter = m_jumpCounter->value();
  values.upForceDuration = m_jumpTimeout->value();
  values.upForceFromGround = m_jumpFromGround->value();
  values.rightLeanForce = m_rightLeanForce->value() / kLeanForceScale;
  values.leftLeanForce = m_leftLeanForce->value() / kLeanForceScale;
  values.gameSpeedMin = m_gameSpeedMin->value() / kGameSpeedScale;
  values.gameSpeedMax = m_gameSpeedMax->value() / kGameSpeedScale;
  values.gameSpeedIncrease = m_speedIncrease->value() / kGameSpeedScale;
  values.friction = m_friction->value() / kFrictionScale;
  values.simulationTimeScale = m_timeWarp->value() / kTimeWarpScale;
  values.velocityScale = m_velocityDrag->value();
  values.rotationScale = m_rotationDrag->value() / kRotationDragScale;
  const CCPoint& bounceForce = m_bounceForce->value();
  values.bounceForce = CCPoint(bounceForce.x / kBounceForceScale, bounceForce.y / kBounceForceScale);
  values.restitution = m_bounce->value() / kBounceScale;
  values.scoreMultiplier = m_scoreMultiplier->value();
  const CCPoint& airDrag = m_airDrag->value();
  // Turned round into a factor on each axis: a drag of 0 gives 1, half the scale gives 0.5 and the
  // full scale gives 0. A drag beyond the scale gives a negative factor.
  values.characterFriction = CCPoint(1.0f - airDrag.x / kAirDragScale, 1.0f - airDrag.y / kAirDragScale);
  values.platformFriction = m_platformFriction->value() / kPlatformFrictionScale;
  values.gameplayAngle = m_gameDirection->value();
  values.fixedRotation = m_fixedRotation->value();
  return values;
}

// The type is not checked: the values are passed on even while their group is hidden, so the
// caller decides when a power-up may apply them.
void KXModelAssetPowerup::applyGameplayProperties() const {
  if (KXPowerupGameplayTarget* settings = gameplaySettings()) settings->apply(gameplayValues());
}

// This class keeps no count, so the caller has to match each push with a pop;
// applyGameplayProperties pushes nothing by itself.
void KXModelAssetPowerup::pushGameplaySettings() const {
  if (KXPowerupGameplayTarget* settings = gameplaySettings()) settings->push();
}

void KXModelAssetPowerup::popGameplaySettings() const {
  if (KXPowerupGameplayTarget* settings = gameplaySettings()) settings->pop();
}

KXModelSpriteContainer* KXModelAssetPowerup::displaySprites() const {
  return dynamic_cast<KXModelSpriteContainer*>(m_idleAnimation->spriteContainer());
}

void KXModelAssetPowerup::attributeChanged(KXPAttribute* attribute) {
  KXModelAsset::attributeChanged(attribute);
  if (attribute != m_powerupType) return;
  // A coin with a reward of 0 gets 10, one with 25 keeps 25. If setting the reward reports a
  // change in turn, that nested call ends at the test above, as the reward is not the type.
  if (m_powerupType->value() == kPowerupCoin && m_rewardCoins->value() == 0.0f) {
    m_rewardCoins->setValue(kCoinPowerupReward);
  }
  showGameplayPropertiesForType();
}

void KXModelAssetPowerup::loadAttributes(const CCDictionary* entry) {
  // The regular attributes are read first so that the older keys below can override them; in the
  // other order the base could overwrite what they brought in.
  KXModelAsset::loadAttributes(entry);
  if (entry == nullptr) return;
  float reward = 0.0f;
  // The reward is stored only when a number was read, so without the older key the coins loaded
  // above stay. An entry whose "Reward" holds a value of 5 sets Reward Coins to 5.
  if (kx_document::readFloat(subDictionary(entry, kLegacyReward), "value", reward, *this)) {
    m_rewardCoins->setValue(reward);
  }
  const CCDictionary* showReward = subDictionary(entry, kLegacyShowReward);
  // Presence is tested first because a missing flag is not the same as false: without the test,
  // its absence could switch off a display that is on by default.
  if (kx_document::isPresent(showReward, "value")) {
    m_showCoinReward->setValue(showReward->valueForKey("value")->boolValue());
  }
  // Animations are linked with the connections, after every attributes file: only a start animation
  // linked before this entry is read can take the older loop setting.
  KXModelAnimation* start = startAnimation();
  const CCDictionary* repeat = subDictionary(entry, kLegacyAnimationRepeat);
  // Both pointers can be null, and both are used here. Only an exact match with
  // kSinglePlayAnimation changes anything; other text leaves the animation's loop flag alone
  // rather than setting it to true.
  if (start != nullptr && repeat != nullptr &&
      repeat->valueForKey("selectedStringValue")->m_sString == kSinglePlayAnimation) {
    // This sets the flag on the linked animation model itself, so other users of the same model
    // see it too.
    start->setLooped(false);
  }
  // Brings the group in line with the loaded type, whether or not loading reported a change
  // through attributeChanged.
  showGameplayPropertiesForType();
}

KXModel* KXModelAssetPowerup::clone() const { return registerCopy(new KXModelAssetPowerup("Powerup")); }

void KXModelAssetPowerup::showGameplayPropertiesForType() {
  if (m_powerupType->value() == kPowerupGameplay) {
    m_gameplay->show();
  } else {
    m_gameplay->hide();
  }
}
