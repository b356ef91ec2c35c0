/*
 * Fills one shared set of gameplay values in layers: the constructor copies the general settings,
 * then a game screen and a character's component each overwrite their own part in place. Gameplay
 * power-ups come in through a forwarder and work on top, calling push, apply and pop in that
 * order, with a depth counter deciding which push saves and which pop restores. Saved values
 * travel as texts in a retained dictionary, so push and pop must use the same keys and matching
 * formats. A purge discards the whole instance, including overrides, depth and saved texts.
 */
#include "runtime/flow/KXPGameplaySettings.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/KXModelAssetPowerup.h"
#include "model/catalogue/KXModelComponentCharacterGameplaySettings.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/core/KXModelGeneralSettings.h"
#include "platform/DebugLog.h"

using namespace cc;

namespace {

// Turns the gameplay angle, held in degrees, into the radians ccpForAngle takes; 90 becomes about
// 1.5708.
constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;

// What gameplay power-ups hold: it never dies, and it finds the shared settings of the moment.
class SharedSettingsForwarder : public KXPowerupGameplayTarget {
 public:
  // Asking for the instance on each call means a call after a purge builds a fresh one, which
  // starts at depth 0 with nothing saved.
  void push() override { KXPGameplaySettings::sharedInstance()->push(); }
  void pop() override { KXPGameplaySettings::sharedInstance()->pop(); }
  void apply(const KXPowerupGameplayValues& values) override { KXPGameplaySettings::sharedInstance()->apply(values); }
};

// Writes the "{x,y}" form that keptPoint reads back through pointValue. Three decimals survive:
// (1.23456, -50) is kept as "{1.235,-50.000}" and returns as (1.235, -50).
void keepPoint(CCDictionary* kept, const char* key, const CCPoint& point) {
  kept->setObject(CCString::createWithFormat("{%.3f,%.3f}", point.x, point.y), key);
}

// "%f" writes six decimals, so 0.25 comes back exactly while 0.0000004 is kept as "0.000000" and
// comes back as 0.
void keepFloat(CCDictionary* kept, const char* key, float value) {
  kept->setObject(CCString::createWithFormat("%f", static_cast<double>(value)), key);
}

// Stored as "1" or "0", because keptBool reads an integer and takes anything but 0 as true.
void keepBool(CCDictionary* kept, const char* key, bool value) {
  kept->setObject(CCString::createWithFormat("%d", value ? 1 : 0), key);
}

// These three readers undo the writers above; each key has to be read by the reader of the type
// that wrote it.
CCPoint keptPoint(const CCDictionary* kept, const char* key) { return kept->valueForKey(key)->pointValue(); }
float keptFloat(const CCDictionary* kept, const char* key) { return kept->valueForKey(key)->floatValue(); }
bool keptBool(const CCDictionary* kept, const char* key) { return kept->valueForKey(key)->intValue() != 0; }

}  // namespace

// s_shared is set only once the constructor has returned, so nothing the constructor runs may call
// sharedInstance(): it would still find null and start building another instance.
KXPGameplaySettings* KXPGameplaySettings::makeSharedInstance() {
  s_shared = new KXPGameplaySettings();
  return s_shared;
}

// With no instance this does nothing, since deleting null is allowed. Pointers obtained earlier
// from sharedInstance() dangle afterwards.
void KXPGameplaySettings::purgeSharedInstance() {
  delete s_shared;
  s_shared = nullptr;
}

KXPGameplaySettings::KXPGameplaySettings() : m_pushedValues(CCDictionary::create()) {
  // Taken before the early return below, so the release in the destructor is balanced whether or
  // not general settings exist.
  m_pushedValues->retain();
  const KXModelGeneralSettings* general = KXModelGeneralSettings::current();
  if (general == nullptr) {
    debugLog("[KXPGameplaySettings] - general settings: none read yet; the gameplay values are their defaults");
    return;
  }
  m_gravity = general->gravity();
  m_moveSpeed = general->moveSpeed();
  m_bounceForce = general->bounceForce();
  m_upForce = general->jump();
  m_upForceDuration = general->jumpTimeout();
  m_upForceCounter = general->jumpCounter();
  m_jumpGroundThreshold = general->jumpGroundThreshold();
  m_leftLeanForce = general->leftLeanForce();
  m_rightLeanForce = general->rightLeanForce();
  m_simulationTimeScale = general->simulationTimeScale();
  m_friction = general->friction();
  m_characterFriction = general->characterFriction();
  // The general settings store how much velocity is lost per step; a game screen stores what is kept.
  m_velocityScale = 1.0f - general->velocityScale();
  m_rotationScale = general->rotationScale();
  m_restitution = general->restitution();
  m_platformFriction = general->platformFriction();
  m_scoreMultiplier = general->scoreMultiplier();
  m_upForceFromGround = general->jumpFromGround();
  m_fixedPosition = general->fixedPosition();
  m_forcedMovement = general->forcedMovement();
  m_fixedRotation = general->fixedRotation();
  m_autoImageDirection = general->autoImageDirection();
  m_gameSpeedMin = general->gameSpeedMin();
  m_gameSpeedMax = general->gameSpeedMax();
  // The current speed starts here; neither the screen nor the character overrides it, and later
  // changes go through setGameSpeed.
  m_gameSpeed = general->gameSpeedCurrent();
  m_gameSpeedIncrease = general->gameSpeedIncrease();
  m_gameplayAngle = general->gameAngleDirection();
  m_sidesDeletionThreshold = general->sidesDeletionThreshold();
  m_backDeletionThreshold = general->backDeletionThreshold();
}

KXPGameplaySettings::~KXPGameplaySettings() {
  // The constructor is public, so an instance other than the shared one can be destroyed; that
  // must leave the shared pointer alone.
  if (s_shared == this) s_shared = nullptr;
  m_pushedValues->release();
}

// Replaces the limits and increase of the game speed but not the current speed, which is not
// clamped to the new range here. If called while a power-up is in effect, the values push saves
// are overwritten again by the last pop, while the two deletion thresholds stay.
void KXPGameplaySettings::applySceneSettings(const KXModelScreenScene* screen) {
  if (screen == nullptr) return;
  m_gravity = screen->gravity();
  m_simulationTimeScale = screen->timeWarp();
  m_friction = screen->friction();
  // Copied without the constructor's subtraction: 0.75 on a screen means the same as 0.25 in the
  // general settings.
  m_velocityScale = screen->velocityDrag();
  m_restitution = screen->bounce();
  m_scoreMultiplier = screen->scoreMultiplier();
  m_gameSpeedMin = screen->gameSpeedMin();
  m_gameSpeedMax = screen->gameSpeedMax();
  m_gameSpeedIncrease = screen->speedIncrease();
  m_gameplayAngle = screen->gameDirection();
  m_sidesDeletionThreshold = screen->sidesDeletionThreshold();
  m_backDeletionThreshold = screen->backDeletionThreshold();
}

// Touches only movement values, so its order relative to applySceneSettings doesn't matter: the
// two write different members.
void KXPGameplaySettings::applyCharacterSettings(const KXModelComponentCharacterGameplaySettings* component) {
  if (component == nullptr) return;
  m_moveSpeed = component->maxSpeed();
  m_bounceForce = component->bounceForce();
  m_upForce = component->jumpForce();
  m_upForceDuration = component->jumpTimeout();
  m_upForceCounter = component->jumpCounter();
  m_jumpGroundThreshold = component->groundThreshold();
  m_leftLeanForce = component->leftLeanForce();
  m_rightLeanForce = component->rightLeanForce();
  m_characterFriction = component->airDrag();
  m_rotationScale = component->rotationDrag();
  m_platformFriction = component->platformFriction();
  m_upForceFromGround = component->jumpFromGround();
  m_fixedPosition = component->directMovement();
  m_forcedMovement = component->forcedMovement();
  m_fixedRotation = component->fixedRotation();
  m_autoImageDirection = component->imageDirection();
}

void KXPGameplaySettings::push() {
  ++m_overrideDepth;
  // A nested push must not save, or it would replace the original values with those of the outer
  // power-up.
  if (m_overrideDepth > 1) return;
  // The values saved here are exactly those apply() changes; a value added to apply() needs a line
  // here and in pop(). Current game speed, jump ground threshold, deletion thresholds and the
  // fixed position, forced movement and image direction flags are not saved, so changes to them
  // outlast the effect.
  keepPoint(m_pushedValues, "moveSpeed", m_moveSpeed);
  keepPoint(m_pushedValues, "gravity", m_gravity);
  keepPoint(m_pushedValues, "upForce", m_upForce);
  keepFloat(m_pushedValues, "upForceCounter", m_upForceCounter);
  keepFloat(m_pushedValues, "upForceDuration", m_upForceDuration);
  keepBool(m_pushedValues, "upForceFromGround", m_upForceFromGround);
  keepFloat(m_pushedValues, "rightLeanForce", m_rightLeanForce);
  keepFloat(m_pushedValues, "leftLeanForce", m_leftLeanForce);
  keepFloat(m_pushedValues, "gameSpeedMin", m_gameSpeedMin);
  keepFloat(m_pushedValues, "gameSpeedMax", m_gameSpeedMax);
  keepFloat(m_pushedValues, "gameSpeedIncrease", m_gameSpeedIncrease);
  keepFloat(m_pushedValues, "friction", m_friction);
  keepFloat(m_pushedValues, "simulationTimeScale", m_simulationTimeScale);
  keepFloat(m_pushedValues, "velocityScale", m_velocityScale);
  keepFloat(m_pushedValues, "rotationScale", m_rotationScale);
  keepPoint(m_pushedValues, "bounceForce", m_bounceForce);
  keepFloat(m_pushedValues, "restitution", m_restitution);
  keepFloat(m_pushedValues, "scoreMultiplier", m_scoreMultiplier);
  keepPoint(m_pushedValues, "characterFriction", m_characterFriction);
  keepFloat(m_pushedValues, "platformFriction", m_platformFriction);
  keepFloat(m_pushedValues, "gameplayAngleDirection", m_gameplayAngle);
  keepBool(m_pushedValues, "fixedRotation", m_fixedRotation);
}

void KXPGameplaySettings::pop() {
  // Covers a pop that arrives after resetOverrideDepth() or a rebuild; without it, the code below
  // would restore texts from an earlier effect or keys that were never written.
  if (m_overrideDepth == 0) return;
  --m_overrideDepth;
  // An inner pop restores nothing. With gravity -50, power-up A applying -20 and then B applying
  // -80, the first pop leaves -80 in force and the second brings back -50.
  if (m_overrideDepth > 0) return;
  const CCDictionary* kept = m_pushedValues;
  m_moveSpeed = keptPoint(kept, "moveSpeed");
  m_gravity = keptPoint(kept, "gravity");
  m_upForce = keptPoint(kept, "upForce");
  // The counter returns to its value at the outermost push, dropping whatever changed it during
  // the effect.
  m_upForceCounter = keptFloat(kept, "upForceCounter");
  m_upForceDuration = keptFloat(kept, "upForceDuration");
  m_upForceFromGround = keptBool(kept, "upForceFromGround");
  m_rightLeanForce = keptFloat(kept, "rightLeanForce");
  m_leftLeanForce = keptFloat(kept, "leftLeanForce");
  m_gameSpeedMin = keptFloat(kept, "gameSpeedMin");
  m_gameSpeedMax = keptFloat(kept, "gameSpeedMax");
  m_gameSpeedIncrease = keptFloat(kept, "gameSpeedIncrease");
  m_friction = keptFloat(kept, "friction");
  m_simulationTimeScale = keptFloat(kept, "simulationTimeScale");
  m_velocityScale = keptFloat(kept, "velocityScale");
  m_rotationScale = keptFloat(kept, "rotationScale");
  m_bounceForce = keptPoint(kept, "bounceForce");
  m_restitution = keptFloat(kept, "restitution");
  m_scoreMultiplier = keptFloat(kept, "scoreMultiplier");
  m_characterFriction = keptPoint(kept, "characterFriction");
  m_platformFriction = keptFloat(kept, "platformFriction");
  m_gameplayAngle = keptFloat(kept, "gameplayAngleDirection");
  m_fixedRotation = keptBool(kept, "fixedRotation");
}

// Replaces values outright instead of combining them with those in force, and saves nothing
// itself: without a push before it, no pop can undo it.
void KXPGameplaySettings::apply(const KXPowerupGameplayValues& values) {
  setMoveSpeed(values.moveSpeed.x, values.moveSpeed.y);
  setGravity(values.gravity);
  setUpForce(values.upForce);
  setUpForceCounter(values.upForceCounter);
  setUpForceDuration(values.upForceDuration);
  setUpForceFromGround(values.upForceFromGround);
  setRightLeanForce(values.rightLeanForce);
  setLeftLeanForce(values.leftLeanForce);
  setGameSpeedMin(values.gameSpeedMin);
  setGameSpeedMax(values.gameSpeedMax);
  setGameSpeedIncrease(values.gameSpeedIncrease);
  setFriction(values.friction);
  setSimulationTimeScale(values.simulationTimeScale);
  setVelocityScale(values.velocityScale);
  setRotationScale(values.rotationScale);
  setBounceForce(values.bounceForce);
  // No setter for these two: only a power-up changes them outside the overrides.
  m_restitution = values.restitution;
  setScoreMultiplier(values.scoreMultiplier);
  setCharacterFriction(values.characterFriction);
  setPlatformFriction(values.platformFriction);
  setGameplayAngle(values.gameplayAngle);
  m_fixedRotation = values.fixedRotation;
}

// The minus sign makes growing angles turn clockwise with y pointing up: 30 degrees gives about
// (0.866, -0.5).
CCPoint KXPGameplaySettings::gameplayDirection() const { return ccpForAngle(-m_gameplayAngle * kRadiansPerDegree); }

// Calling it again registers the same forwarder and purge function, as the static is created only
// on the first call.
void installGameplaySettings() {
  // Never destroyed: a power-up may still reach it while static objects are torn down.
  static SharedSettingsForwarder* const forwarder = new SharedSettingsForwarder();
  KXModelAssetPowerup::setGameplaySettings(forwarder);
  KXModelGeneralSettings::setGameplaySettingsPurge(&KXPGameplaySettings::purgeSharedInstance);
}
