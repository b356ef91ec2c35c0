#pragma once
// KXPObjectAssetUnit plays a KXModelObjectAssetUnit: a placed obstacle asset on the game field
// (ground, platforms, crates, enemies, bullets, decorations, wheels).

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "engine/base/CCGeometry.h"
#include "runtime/objects/KXPObjectAsset.h"

class KXModel;
class KXModelAnimation;
class KXModelObjectAssetUnit;
class KXPAnimationObject;
class KXPInputController;

// A unit shows its obstacle's idle animation while it lives and its defeated animation when it dies
// (without one, dying is removal at once). It moves by its own fixed velocity (linear movement: a
// kinematic body, or a dynamic bullet body for the destroy types that hit enemies or everything) or
// as a free dynamic body given one push (physics movement); either starts in the first update after
// it wakes up. It wakes up by its distance to the characters, or by a character's touch, and with
// distance sleep stops after it has travelled that far (KXPObjectAsset's update).
//
// Spawners: a unit with a spawner component makes copies of itself through the running game field,
// always or while the shoot or jump action is held (as an action listener of the input controller
// it was a spawner under); a copy carries KXPObjectKindSpawnedCopy, never spawns, and is removed once
// it leaves the screen. A spawner shows nothing and its fixture is a sensor.
//
// One-way platforms: with a one-way vector on its shape, a contact is solid only when the direction
// from the platform to the other object lies within 90 degrees of that vector, with the two angles
// compared as atan2 gives them (no wrap at pi): a vector of angle pi passes a normal of angle -3
// radians. An object found passing goes on passing, by its model, until its contact ends.
//
// The idle playback is a child and, like every child, updates with the object; the unit then updates
// the playback of its state once more, so unit animations run at twice their speed.
//
// Logic objects queue changes of position and rotation, applied to the body at the next update.
//
// Values from the document are checked where they would fault: a unit whose obstacle has no idle
// animation, no collision shape or a shape that makes no fixture has no body, and a spawner whose
// interval is not above 0 spawns at most once a frame; each is logged once per model.
class KXPObjectAssetUnit : public KXPObjectAsset {
 public:
  // How a queued value changes the current one.
  static constexpr const char* kQueueNone = "kNone";
  static constexpr const char* kQueueAdd = "kAdd";
  static constexpr const char* kQueueMultiply = "kMultiply";
  static constexpr const char* kQueueReplace = "kReplace";
  // Units of wake-up distances (points along the gameplay direction).
  static constexpr float kFarDistance = 3000.0f;

  // Autoreleased; null for a null model. The asset-object factory makes units (and declines a unit
  // model without an asset).
  static KXPObjectAssetUnit* create(KXModelObjectAssetUnit* model);

  explicit KXPObjectAssetUnit(KXModelObjectAssetUnit* model);
  ~KXPObjectAssetUnit() override;

  // ---- logic objects: the value and its key (kAdd, kMultiply, kReplace; anything else keeps the
  // current value) replace what the slot held; the next update applies all three slots together.
  void queuePositionX(float value, const std::string& key);  // points
  void queuePositionY(float value, const std::string& key);  // points
  void queueRotation(float value, const std::string& key);   // degrees clockwise

  // The one-way test for a contact whose normal (in this unit's body frame) points from this unit to
  // the other object; (0, 0) stands for the other body's velocity reversed. True (solid) without a
  // shape on either side or without a one-way vector.
  bool acceptsContact(KXPObjectAsset* other, const b2Vec2& normal) const;

  // ---- overrides
  // State 4: the defeated playback replaces the idle one (removal at once without it) and the death
  // sound plays. State 5: a spawner stops listening, the defeated playback goes, the wake-up sound
  // stops.
  void setState(int state) override;
  // The local bounds around the unit's place in the layer.
  cc::CCRect boundsInLayer() override;
  // Once, with a body, unless removed: the wake-up sound (for units with a wake-up rule) and, for a
  // unit that moves and is no spawner, the start of its movement at the next update.
  void activate() override;
  // False: the idle playback shows and the action listening ends. True: both playbacks hide and the
  // spawn action decides when it spawns.
  void setSpawner(bool spawner) override;
  // A spawned copy's inner units do not spawn.
  void setKind(unsigned int kind) override;
  bool blocksLight() const override { return collisionType() != KXPCollisionTypeNone; }
  // No body without an idle playback, without a shape or with one that makes no fixture; a spawner's
  // fixture is a sensor.
  void createPhysicsBody(KXPPhysicsHost* field, bool allowBodiless) override;
  // While both are visible and the other lives: the callbacks, the damage rule, a character's touch
  // waking a collision-woken unit, and (from the physics step) the one-way test.
  void beginContact(KXPObjectAsset* other, b2Contact* contact, bool fromPhysics) override;
  void endContact(KXPObjectAsset* other, b2Contact* contact) override;
  // Off for objects passing through, and for the unit's own holder when it follows its parent or
  // moves by itself.
  void preSolve(KXPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold) override;
  // A copy on the running game field where this unit is, once the cooldown has run out; not during
  // a physics step.
  void spawn() override;
  float activationDistance() const override;
  float sleepDistance() const override;
  // Centred on the unit: the idle playback's size at the node's scale.
  void refreshBounds() override;
  bool isContactEnabled() const override { return m_contactEnabled; }
  void setFadeFactor(float factor) override;
  // The asset object's update, the state's playback once more, the start of the movement, a dying
  // unit's fixture turned sensor, spawning and its cooldown, the queued changes, the late update.
  void update(float dt) override;
  // A spawned copy that leaves the screen is removed; otherwise the playback of the state shows.
  void setVisible(bool visible) override;

  // ---- what tests and the field read
  KXModelObjectAssetUnit* unitModel() const { return m_model; }
  KXPAnimationObject* idlePlayback() const { return m_idlePlayback; }
  KXPAnimationObject* defeatedPlayback() const { return m_defeatedPlayback; }
  const cc::CCRect& localBounds() const { return m_localBounds; }
  bool isStartingToMove() const { return m_startMoving; }
  // The models of the objects passing through this one-way platform now, in the order they came.
  const std::vector<const KXModel*>& passingModels() const { return m_passing; }
  int wakeUpSoundId() const { return m_wakeUpSoundId; }
  int deathSoundId() const { return m_deathSoundId; }

 private:
  struct QueuedChange {
    float value = 0.0f;
    std::string key = kQueueNone;
  };
  // The defeated playback's completion: a dying unit is removed.
  void defeatedAnimationDidEnd();
  KXPAnimationObject* makePlayback(KXModelAnimation* animation);
  void startMoving();
  void applyQueuedChanges();
  void listenForSpawnAction(int actionId);
  void stopListening();
  bool isPassing(const KXModel* model) const;

  KXModelObjectAssetUnit* m_model;  // not retained: the controller keeps it until clean
  int m_wakeUpSoundId = -1;
  int m_deathSoundId = -1;
  KXPAnimationObject* m_idlePlayback = nullptr;      // retained; a child while the unit lives
  KXPAnimationObject* m_defeatedPlayback = nullptr;  // retained; a child once the unit dies
  cc::CCRect m_localBounds;                          // points, around the unit's position
  bool m_startMoving = false;
  bool m_contactEnabled = true;
  bool m_anyQueued = false;  // a change was queued since the last apply: most frames have none
  // Compared, never dereferenced: a model may be cleaned while an object of it still passes.
  std::vector<const KXModel*> m_passing;
  QueuedChange m_queuedX;
  QueuedChange m_queuedY;
  QueuedChange m_queuedRotation;
  // The controller this spawner listens to, compared with the existing one before it is told to
  // forget this unit (a field's controller may go before its objects); null while not listening.
  KXPInputController* m_listeningTo = nullptr;
};
