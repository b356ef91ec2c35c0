#pragma once
// KXPObjectAsset plays a KXModelObjectAsset: the game-field object of every placed asset model, and
// the base of characters, units, power-ups, lights, trails, flags, paths, particles, logic objects,
// teleports, gatekeepers, screen jumps and mirrors.

#include <box2d/box2d.h>

#include <functional>
#include <map>
#include <vector>

#include "engine/base/CCGeometry.h"
#include "runtime/flow/KXPActionListener.h"
#include "runtime/objects/KXPObject.h"

class KXFixtureDefinition;
class KXModelObject;
class KXModelObjectAsset;
class KXModelPolygon;
class KXModelSound;
class KXPObjectAsset;
class KXPPhysicsHost;

// A member operation of a callback's target, called with the object that carries the callback and the
// other object (null for a removal).
typedef void (cc::CCObject::*KXPAssetCallbackFunction)(KXPObjectAsset* owner, KXPObjectAsset* other);
#define asset_callback_selector(_SELECTOR) static_cast<KXPAssetCallbackFunction>(&_SELECTOR)

enum KXPAssetCallbackKind : int {
  KXPAssetCallbackRemoval = 0,       // when the owner reaches the removed state (or dies)
  KXPAssetCallbackBeginContact = 1,  // at the begin of each contact of the owner
};

// "kNoCollision" (the fixture is a sensor), "kCharacterCollision" (solid).
enum KXPCollisionType : int { KXPCollisionTypeNone = 0, KXPCollisionTypeCharacter = 1 };
// "kDestroyNo", "kDestroyCollision", "kDestroyEnemyCollision", "kDestroyAllCollision".
enum KXPDestroyType : int {
  KXPDestroyTypeNone = 0,
  KXPDestroyTypeCollision = 1,
  KXPDestroyTypeEnemyCollision = 2,
  KXPDestroyTypeAllCollision = 3,
};
// "kNoWakeup", "kTimeBasedWakeup" (a distance rule, despite its key), "kCollisionBasedWakeup".
enum KXPWakeupType : int { KXPWakeupTypeNone = 0, KXPWakeupTypeDistance = 1, KXPWakeupTypeCollision = 2 };
// "kNoSleep", "kDistanceBasedSleep".
enum KXPSleepType : int { KXPSleepTypeNone = 0, KXPSleepTypeDistance = 1 };
// "kPlatformObjectType", "kEnemyObjectType", "kDecorationObjectType"; 0 for any other key.
enum KXPObjectType : int {
  KXPObjectTypeOther = 0,
  KXPObjectTypePlatform = 1,
  KXPObjectTypeEnemy = 2,
  KXPObjectTypeDecoration = 3,
};

// The object takes its transform from the model (time 0, track 0), one runtime component per component
// model of its asset, an optional Box2D body, a looping idle sound whose volume follows the distance to
// the window centre, callbacks that other objects hang on it, and animation nodes stacked under
// integer keys.
//
// Physics. The body is made by createPhysicsBody in the field's world (static, the kinds change its
// type) and belongs to this object: bodies and fixtures carry it as user data (runtime/field/
// KXPPhysics.h). Every structural change (the body, its fixtures, its type, SetTransform) goes through
// the field (KXPPhysicsHost), so one asked for during a step or a contact callback happens after the
// step. The field destroys the body through destroyPhysicsBody before it deletes its world; the
// destructor destroys a body that is still there. The fixture made from the model's shape is the main
// fixture; a component that needs another shape swaps it (swapMainFixture) and gives it back
// (restoreMainFixture); only the component that swapped last can restore, so two components never
// destroy each other's fixtures.
//
// Units: points and degrees clockwise on the node, metres and radians counter-clockwise in the world.
// The own linear velocity is in points per 1/32 s, the own angular velocity in 1/32 radian per second.
//
// Callback targets are not retained: a target that dies leaves every list (KXPObjectAsset targets do
// so themselves; another target calls forgetCallbackTarget in its destructor). Layer and overlay nodes
// are retained while stored. The destructor reads no model.
class KXPObjectAsset : public KXPObject, public KXPActionListener {
 public:
  // The runtime object of a placed model, by its class (KXPObjectAssetFactory.cpp): autoreleased, or
  // null for a null model, a class without a runtime kind and a kind that declines the model.
  static KXPObjectAsset* create(KXModelObject* model);

  // A plain asset object for the model (kinds build on it; the factory makes none): the caller
  // autoreleases or releases it. A null model gives an object at the origin with nothing to play.
  explicit KXPObjectAsset(KXModelObjectAsset* model);
  ~KXPObjectAsset() override;

  // ---- physics
  // A static body at the node's place in its parent (x 0.05) and angle, with one fixture from the
  // model's collision shape at the node's scale: density 0.1, the gameplay friction and restitution, a
  // sensor for collision type 0. None at a zero or non-finite scale or position, without a shape or
  // when the shape gives no fixture (logged), and for a still decoration when allowBodiless is set.
  // During a step the creation happens after it. Nothing when the object has a body already.
  virtual void createPhysicsBody(KXPPhysicsHost* field, bool allowBodiless);
  // Destroys the body (and with it its fixtures and joints) and forgets it; after the step when the
  // world is stepping. Nothing without a body.
  void destroyPhysicsBody();
  // The field the body lives in; null without a body.
  KXPPhysicsHost* physicsHost() const { return m_physicsHost; }
  // The fixture standing for the object's shape now: the one made from the model's shape, or the one
  // a component swapped in. Null without a body.
  b2Fixture* mainFixture() const { return m_mainFixture; }
  // The main fixture gets the shape at the node's current scale, keeping its material, sensor flag and
  // filter; swapper (a component) becomes the one that may restore it. False, changing nothing, when
  // there is no body or the shape gives no fixture. During a step the swap happens after it.
  bool swapMainFixture(const void* swapper, const KXModelPolygon* shape);
  // When swapper made the current swap: the main fixture is made again from the model's shape as the
  // body creation made it (with the filter it had). Nothing for anybody else.
  void restoreMainFixture(const void* swapper);
  const void* fixtureSwapper() const { return m_fixtureSwapper; }
  // SetTransform and SetType through the field (after the step during one). Nothing without a body.
  void setBodyTransform(const b2Vec2& position, float angle);  // metres, radians
  void setBodyType(b2BodyType type);
  // A joint of the body is being destroyed with another body: forget it.
  virtual void jointDestroyed(b2Joint* joint) { (void)joint; }

  // ---- contacts (the field's contact listener, inside the step; the character's ground probe with no
  // contact and fromPhysics false)
  // Runs the begin-contact callbacks with this object and the other.
  virtual void beginContact(KXPObjectAsset* other, b2Contact* contact, bool fromPhysics);
  virtual void endContact(KXPObjectAsset* other, b2Contact* contact) { (void)other, (void)contact; }
  virtual void preSolve(KXPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold) {
    (void)other, (void)contact, (void)oldManifold;
  }

  // ---- the collision damage rule (KXPObjectAssetDamage.cpp)
  // Whether the attacker hurts the victim it touches, and by how much: the amount comes from the
  // attacker's damage component (a character without one deals 99 while invincible, else nothing; any
  // other asset 1), the attacker's destroy type says which victims it hits, and a hit goes to the
  // victim's health component, or marks the victim for death without one. Nothing when either is a
  // spawner, the attacker is dying or the victim is an invincible character. It changes no physics
  // structure, so contact callbacks may call it.
  static void applyCollisionDamage(KXPObjectAsset* attacker, KXPObjectAsset* victim);

  // ---- behaviour the kinds override
  // The own velocity turns to the direction (x, y) and keeps its speed.
  virtual void setMoveInput(float x, float y);
  virtual void spawn() {}
  // Points along the gameplay direction: the object wakes up while its distance to the characters is
  // below it.
  virtual float activationDistance() const { return 1000.0f; }
  // Points of own movement after which an object with distance sleep stops.
  virtual float sleepDistance() const { return 0.0f; }
  virtual void refreshBounds() {}
  virtual bool isContactEnabled() const { return true; }
  virtual void setFadeFactor(float factor) { m_fadeFactor = factor; }

  // ---- animation nodes
  // The node leaves its old parent (with cleanup) and becomes a child stored under the key; the lowest
  // key is shown (a new node of an equal or lower key takes the place and starts over), the others are
  // hidden. Nothing for null or a node already under that key.
  virtual void addLayerNode(int key, cc::CCNode* node);
  // The node leaves this object and the key. When it was shown, the last node added under the first of
  // keys 1 to 4 that has one is shown and starts over.
  virtual void removeLayerNode(int key, cc::CCNode* node);
  // Shown on top, started over; nothing for null or a node already there.
  virtual void addOverlayNode(cc::CCNode* node);
  virtual void removeOverlayNode(cc::CCNode* node);
  // The node shown among the layer nodes, or null.
  cc::CCNode* currentLayerNode() const;

  // ---- base operations
  // The object update, the idle sound, then with a body: wake-up by distance, sleep after the travelled
  // distance, own movement, the node following the body (or the body following the node when attached
  // to its parent), the gameplay velocity scale, and a pending death becoming the dying state.
  void update(float dt) override;
  // The shown layer node follows.
  void setVisible(bool visible) override;
  // Leaving the idle state stops the idle sound; dying makes the object children die; the removed state
  // runs the removal callbacks once.
  void setState(int state) override;
  KXModel* model() const override;
  KXModelObjectAsset* assetModel() const { return m_model; }

  // Input controller: press true, release false (a spawner starts over when the trigger resets it).
  void setSpawnTriggered(bool triggered) override;

  // ---- callbacks (targets not retained)
  void addCallback(int kind, cc::CCObject* target, KXPAssetCallbackFunction function);
  // The first record of that target.
  void removeCallbacks(cc::CCObject* target);
  std::size_t callbackCount() const { return m_callbacks.size(); }
  // Every record of the target on every asset object goes: a target that is not an asset object calls
  // it in its destructor.
  static void forgetCallbackTarget(cc::CCObject* target);

  // ---- distances (points; negative behind, along the gameplay direction)
  float distanceToCharacters();
  float distanceToScreenCentre();
  // The idle sound's volume by distance to the window centre (fading out while no character lives);
  // started in the idle state, stopped at volume 0. The field calls it for objects it no longer updates.
  void updateLoopSound(float dt);
  int loopSoundId() const { return m_loopSoundId; }

  // ---- values
  int collisionType() const { return m_collisionType; }
  int destroyType() const { return m_destroyType; }
  int wakeupType() const { return m_wakeupType; }
  int sleepType() const { return m_sleepType; }
  int objectType() const { return m_objectType; }
  bool hasLinearMovement() const { return m_linearMovement; }
  bool isStopped() const { return m_stopped; }
  float travelled() const { return m_travelled; }  // points
  const cc::CCPoint& linearVelocity() const { return m_linearVelocity; }
  void setLinearVelocity(const cc::CCPoint& velocity) { m_linearVelocity = velocity; }
  float angularVelocity() const { return m_angularVelocity; }
  void setAngularVelocity(float velocity) { m_angularVelocity = velocity; }
  bool isAttachedToParent() const { return m_attachedToParent; }
  void setAttachedToParent(bool attached) { m_attachedToParent = attached; }
  int sectionId() const { return m_sectionId; }
  void setSectionId(int id) { m_sectionId = id; }
  void markForDeath() { m_pendingDeath = true; }
  bool isMarkedForDeath() const { return m_pendingDeath; }
  bool isSpawnTriggered() const { return m_spawnTriggered; }
  float spawnCooldown() const { return m_spawnCooldown; }  // seconds
  float fadeFactor() const { return m_fadeFactor; }

 protected:
  void setCollisionType(int type) { m_collisionType = type; }
  void setDestroyType(int type) { m_destroyType = type; }
  void setWakeupType(int type) { m_wakeupType = type; }
  void setSleepType(int type) { m_sleepType = type; }
  void setObjectType(int type) { m_objectType = type; }
  void setLinearMovement(bool on) { m_linearMovement = on; }
  void setSpawnCooldown(float seconds) { m_spawnCooldown = seconds; }
  void setResetCooldownOnTrigger(bool reset) { m_resetCooldownOnTrigger = reset; }
  void setIdleSound(KXModelSound* sound) { m_idleSound = sound; }
  // Kinds with an update of their own take the death mark themselves.
  void clearDeathMark() { m_pendingDeath = false; }
  KXModelSound* idleSound() const { return m_idleSound; }

  // Nothing to collide with, nothing that hurts, no own movement, no spawning: the body creation
  // leaves such an object bodiless when bodiless objects are allowed.
  bool isStillDecoration() const;
  // The fixture definition the body creation uses for a shape at the node's scale: density 0.1,
  // friction and restitution from the gameplay settings, a sensor for collision type 0, user data this
  // object. Without a shape when the shape gives none.
  KXFixtureDefinition fixtureDefinition(const KXModelPolygon* shape) const;
  // Runs the change now, or after the step when the world is stepping (this object is kept alive).
  void requestPhysicsChange(std::function<void()> change);

 private:
  struct Callback {
    int kind;
    cc::CCObject* target;  // not retained: a dying target leaves the list (forgetCallbackTarget)
    KXPAssetCallbackFunction function;
    unsigned long long serial;  // tells a live record from a copy of a removed one
  };
  void runCallbacks(int kind, KXPObjectAsset* other, bool holdSelf);
  bool hasCallback(unsigned long long serial) const;
  void stopLoopSound();
  void followBody();
  void moveBodyToNode();
  void showLayerNode(std::multimap<int, cc::CCNode*>::iterator entry);
  cc::CCPoint positionInLayer();
  float distanceAlongGameplay(const cc::CCPoint& centre, const cc::CCPoint& position) const;
  // The main fixture becomes one made from the definition; keepMaterial keeps the old fixture's
  // density, friction, restitution and sensor flag (the filter is always kept).
  void replaceMainFixture(const b2FixtureDef& definition, bool keepMaterial);
  // Forgets the body and destroys it (after the step during one). notifyContacts false first takes
  // this object off the body, so no contact or joint report reaches it (the destructor).
  void dropBody(bool notifyContacts);

  KXModelObjectAsset* m_model;  // not retained: the controller keeps it until clean
  int m_loopSoundId = -1;
  int m_collisionType = KXPCollisionTypeNone;
  int m_destroyType = KXPDestroyTypeNone;
  int m_wakeupType = KXPWakeupTypeNone;
  int m_sleepType = KXPSleepTypeNone;
  float m_angularVelocity = 0.0f;  // 1/32 radian per second
  cc::CCPoint m_linearVelocity;    // points per 1/32 s
  bool m_linearMovement = false;
  bool m_stopped = false;
  float m_travelled = 0.0f;  // points
  bool m_attachedToParent = false;
  bool m_spawnTriggered = false;
  float m_spawnCooldown = 0.0f;  // seconds
  bool m_resetCooldownOnTrigger = true;
  int m_sectionId = 0;
  int m_objectType = KXPObjectTypeOther;
  bool m_pendingDeath = false;
  // Read in every step, so kept beside the step's other members, ahead of what only changes rarely.
  bool m_hasCurrentLayerNode = false;
  std::multimap<int, cc::CCNode*>::iterator m_currentLayerNode;  // into m_layerNodes
  KXModelSound* m_idleSound = nullptr;  // not retained: the controller keeps it until clean
  std::multimap<int, cc::CCNode*> m_layerNodes;  // each retained while stored
  std::vector<cc::CCNode*> m_overlayNodes;       // each retained while stored
  std::vector<Callback> m_callbacks;
  unsigned long long m_nextCallbackSerial = 1;
  float m_fadeFactor = 1.0f;
  KXPPhysicsHost* m_physicsHost = nullptr;  // not owned: alive while the body is
  b2Fixture* m_mainFixture = nullptr;       // owned by the body
  const void* m_fixtureSwapper = nullptr;   // never dereferenced
  bool m_bodyRequested = false;             // a creation waits for the end of a step
  bool m_reportedBadTransform = false;
};
