#pragma once
// KXPObject: the base of every runtime object placed from a model on a game field or in an animation
// (asset objects and their kinds, texts, background layers, groups).

#include <box2d/b2_collision.h>

#include <memory>
#include <vector>

#include "engine/scene/CCNode.h"

class b2Body;
class KXComponent;
class KXComponentHealth;
class KXModel;

// What an object is doing; 5 makes its parent take it out of the scene graph.
enum KXPObjectState : int {
  KXPObjectStateIdle = 0,
  // Moving or active: a power-up taken, a teleport holding a character, a character with move input.
  KXPObjectStateMoving = 1,
  KXPObjectStateShooting = 2,
  KXPObjectStateJumping = 3,
  KXPObjectStateDying = 4,
  KXPObjectStateRemoved = 5,
};

// Bits of what an object is; the game field compares some kinds for equality, everybody else tests
// bits. The plain asset object is kind 0.
enum KXPObjectKind : unsigned int {
  KXPObjectKindCharacter = 0x1,  // also the hidden bullet spawner of a character
  KXPObjectKindUnit = 0x2,
  KXPObjectKindPowerup = 0x4,
  KXPObjectKindBackground = 0x8,
  KXPObjectKindSpawnedCopy = 0x10,  // added to a unit made by a spawner
  KXPObjectKindEffect = 0x20,       // light, trail, flag, particles
  KXPObjectKindText = 0x40,
  KXPObjectKindTrigger = 0x80,  // logic object, path, gatekeeper, screen jump
  KXPObjectKindTeleport = 0x100,
  KXPObjectKindHeldByPath = 0x200,
  KXPObjectKindGroup = 0x400,
  KXPObjectKindMirror = 0x800,
};

// For the loops that update a field's nodes one after another (see ccPrefetchLines). The default
// covers an asset unit's own members.
inline void prefetchForUpdate(const cc::CCNode* node, int lines = 12) { cc::ccPrefetchLines(node, lines); }

// An engine node with a state, a kind mask, spawner, activated and available flags, an optional
// physics body (created and destroyed by the asset kinds, never by this base), the game-field layer
// it lives in (the camera node, used for coordinates, culling and distances), its runtime
// components and a state to apply at its next update.
//
// Nothing schedules an object: the game field, the UI screen or the holding object calls update, and
// each object updates its own children and takes out those that reached the removed state. A creator
// sets the layer before the body is created and before the first update.
class KXPObject : public cc::CCNode {
 public:
  KXPObject();
  ~KXPObject() override;
  KXPObject(const KXPObject&) = delete;
  KXPObject& operator=(const KXPObject&) = delete;

  static KXPObject* create();

  // Every component's late update, in attach order.
  virtual void lateUpdate();
  // Texts and background layers start their keyframes over.
  virtual void reset() {}
  // Stores the state, then tells every component.
  virtual void setState(int state);
  // 100 x 100 points around the position in layer space (the parent's position added when the parent
  // is not the layer).
  virtual cc::CCRect boundsInLayer();
  virtual void activate() {}
  // Metres: the box of the first proxy of the body's first fixture (the one created last); all zero
  // without a body, a fixture or an enabled body.
  virtual b2AABB physicsBounds() const;
  virtual void setSpawner(bool spawner) { m_spawner = spawner; }
  virtual void setLayer(cc::CCNode* layer) { m_layer = layer; }
  virtual void setKind(unsigned int kind) { m_kind = kind; }
  // A child with a positive tag decides (the last one's visibility); otherwise, with a layer, whether
  // the bounds meet the window widened by the gameplay deletion thresholds; without a layer, true.
  virtual bool isOnScreen();
  // The model the object plays; null here.
  virtual KXModel* model() const { return nullptr; }
  // Light rays stop at objects that answer true.
  virtual bool blocksLight() const { return false; }
  virtual void setAvailable(bool available) { m_available = available; }

  // Applies a pending state, updates the components, then the children (one that reached the removed
  // state is taken out afterwards, with cleanup), then shows the object only while it is on screen.
  void update(float dt) override;

  int state() const { return m_state; }
  unsigned int kind() const { return m_kind; }
  b2Body* body() const { return m_body; }
  bool isSpawner() const { return m_spawner; }
  bool isActivated() const { return m_activated; }
  bool isAvailable() const { return m_available; }
  cc::CCNode* layer() const { return m_layer; }
  // Applied (through setState) at the start of the next update; -1 means none.
  void setPendingState(int state) { m_pendingState = state; }
  int pendingState() const { return m_pendingState; }

  // In attach order; the object owns them.
  std::vector<KXComponent*> components() const;
  // The first health component, or null.
  KXComponentHealth* healthComponent() const;
  // Takes the other object's components' enabled states by position; components past the other's
  // count keep theirs. The game field uses it when it replaces an object by a fresh one at a teleport.
  void copyComponentStates(const KXPObject* other);
  // The z-order the object's outermost holding object has under the game-field camera: through an
  // animation playback, the playback's answer; directly on the camera, the holder's own z-order; 0
  // for anything else, and when the outermost object has no parent.
  int layerZOrder() const;

 protected:
  // The asset kinds create and destroy the body.
  void setBody(b2Body* body) { m_body = body; }
  void setActivated(bool activated) { m_activated = activated; }
  // The component becomes this object's: its owner is set, then it is appended.
  void attachComponent(std::unique_ptr<KXComponent> component);

 private:
  int m_state = KXPObjectStateIdle;
  unsigned int m_kind = 0;
  bool m_spawner = false;
  bool m_activated = false;
  b2Body* m_body = nullptr;       // not owned: the asset kinds destroy it
  cc::CCNode* m_layer = nullptr;  // not retained: the game field holds its camera
  std::vector<std::unique_ptr<KXComponent>> m_components;
  int m_pendingState = -1;
  bool m_available = true;
};
