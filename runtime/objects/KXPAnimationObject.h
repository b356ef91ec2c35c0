#pragma once
// KXPAnimationObject plays a KXModelAnimation: one runtime node per child model, driven from one clock.

#include <vector>

#include "engine/base/CCGeometry.h"
#include "engine/scene/CCNode.h"
#include "runtime/objects/KXPObjectHolders.h"

class KXModelAnimation;
class KXModelObject;

// The child models of the six asset kinds that animations hold (units, particles, lights, trails,
// flags, power-ups) become asset objects through the factory; images become KXPObjectImage nodes (never
// stuck to the screen edge); other models get no node. While a game field runs, the asset objects take
// its camera as their layer and get their bodies in its world; power-ups follow their node with their
// body. The nodes are children at their model's zDepth, laid out once at construction, in the
// animation's order.
//
// The clock advances by the animation speed while the node is visible and wraps at the duration:
// then the completion callback runs and, when the animation does not loop, the images pause and the
// emitters stop (restart brings them back). A speed that is not positive holds the clock (logged).
// Nothing schedules a playback: its owner calls update.
//
// The completion target is not retained. A target that dies leaves the playback (asset objects do so
// themselves; any other target calls forgetCompletionTarget in its destructor), and a playback that its
// own completion releases stays alive until the completion returns.
class KXPAnimationObject : public cc::CCNode, public KXPLayerZOrderSource {
 public:
  // Not autoreleased: the caller keeps the reference (or autoreleases it). A null animation gives an
  // empty node. owner may be null and is not used otherwise; copySpawnerFlags passes each model's
  // spawner answer on to its object (every caller but the character selector).
  KXPAnimationObject(KXModelAnimation* animation, cc::CCNode* owner, bool copySpawnerFlags);
  // The same, autoreleased.
  static KXPAnimationObject* create(KXModelAnimation* animation, cc::CCNode* owner, bool copySpawnerFlags);
  ~KXPAnimationObject() override;
  KXPAnimationObject(const KXPAnimationObject&) = delete;
  KXPAnimationObject& operator=(const KXPAnimationObject&) = delete;

  // Seconds: the clock, the completion, then (while visible) every child model's clock and update and
  // its node's update (particles get the raw dt, the others dt times the speed).
  void update(float dt) override;
  // Clock 0 (the animation model's too); images start their frames over, emitters start over.
  void restart();
  // Clock 0; images stop their frames, emitters stop.
  void stop();
  void pauseImages();
  void resumeImages();
  void showFrame(int index);
  // Images take it as their fade factor, asset objects as theirs.
  void setFadeFactor(float factor);
  float fadeFactor() const { return m_fadeFactor; }
  // Every runtime object among the children takes the layer.
  void setObjectLayer(cc::CCNode* layer);

  // The selector runs on the target each time the clock passes the duration. The target is not
  // retained.
  void setCompletionCallback(cc::SEL_CallFunc selector, cc::CCObject* target);
  // Every playback forgets the target as its completion target.
  static void forgetCompletionTarget(cc::CCObject* target);

  // The node of the animation's child model at index, or null.
  cc::CCNode* childNode(int index) const;
  // The animation's child models; 0 without an animation.
  int childCount() const;
  // The children's extent (content size times scale, each centred on this node's position), united
  // with the zero rectangle at construction.
  const cc::CCRect& boundingRect() const { return m_bounds; }
  // Frames at 30 per second, truncated.
  int durationFrames() const;
  float time() const { return m_time; }  // seconds, already times the speed
  KXModelAnimation* animation() const { return m_animation; }

  // The z-order of the outermost game-field node holding this playback: through a runtime object, its
  // answer; directly on the camera, this node's own stored z-order; otherwise 0.
  int layerZOrder() const override;
  // The parent's z-order when there is a parent (what the holder's order is), else the node's own.
  int getZOrder() const override;
  // The children of the animation's models follow.
  void setVisible(bool visible) override;
  // A new parent's tag goes to this node and every child of the animation's models.
  void setParent(cc::CCNode* parent) override;

 private:
  struct Entry {
    KXModelObject* model;  // not retained: the animation holds it
    cc::CCNode* node;      // retained; passed over once it is no longer a child of this node
    bool particles;        // the model is a particles object: its node runs on the raw dt
  };
  bool holds(const Entry& entry) const;
  void build(bool copySpawnerFlags);
  void attach();
  void measure();
  cc::CCNode* nodeOf(const KXModelObject* model) const;
  const Entry* heldEntryOf(const KXModelObject* model) const;  // null as nodeOf
  // A hint ahead of the model's update: see prefetchForUpdate.
  static void prefetchPlayed(const KXModelObject* model);
  template <class Act>
  void forEachImage(Act act);
  void stopEmitters();

  KXModelAnimation* m_animation;  // not retained: the controller keeps it until clean
  float m_time = 0.0f;            // seconds
  float m_speed = 0.0f;           // the animation's speed, when positive; else 0
  cc::CCRect m_bounds;
  cc::SEL_CallFunc m_completionSelector = nullptr;
  cc::CCObject* m_completionTarget = nullptr;  // not retained: a dying target calls forgetCompletionTarget
  std::vector<Entry> m_nodes;                  // in the animation's order
  float m_fadeFactor = 1.0f;
};
