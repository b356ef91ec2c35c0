/*
 * Plays an animation model as a node whose children show the model's objects. Construction creates
 * a node for each supported child model, places it and measures the extent; update then advances
 * one clock, hands its time to the models and steps their nodes. The playback holds its own
 * reference to each node besides the parent's, so a node taken out of it stays valid but is left
 * alone until it is a child again. Two static lists are shared by the playbacks: one lets a dying
 * callback target be forgotten, the other stops animations that contain themselves.
 */
#include "runtime/objects/KXPAnimationObject.h"

#include <algorithm>
#include <cmath>

#include "engine/base/CCArray.h"
#include "engine/base/CCRetained.h"
#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelObject.h"
#include "model/catalogue/KXModelObjectImage.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXMath.h"
#include "platform/DebugLog.h"
#include "runtime/field/KXPPhysicsHost.h"
#include "runtime/objects/KXPEmitterControl.h"
#include "runtime/objects/KXPObject.h"
#include "runtime/objects/KXPObjectAsset.h"
#include "runtime/ui/KXPObjectImage.h"

using namespace cc;

namespace {

// Turns a duration in seconds into a frame count.
constexpr float kFramesPerSecond = 30.0f;

// The asset kinds an animation may hold, tested in this order.
const char* const kAssetKinds[] = {
    "KXModelObjectAssetUnit",  "KXModelObjectAssetParticles", "KXModelObjectAssetLight",
    "KXModelObjectAssetTrail", "KXModelObjectAssetFlag",      "KXModelObjectAssetPowerup",
};
constexpr const char* kImageClass = "KXModelObjectImage";
constexpr const char* kParticlesClass = "KXModelObjectAssetParticles";

bool isAssetKind(const KXModelObject* model) {
  return std::any_of(std::begin(kAssetKinds), std::end(kAssetKinds),
                     [model](const char* kind) { return model->isClass(kind); });
}

// Playbacks with a completion callback, so that a dying target can leave them.
std::vector<KXPAnimationObject*>& playbacksWithCallbacks() {
  // A playback is listed while it has a completion target; setCompletionCallback,
  // forgetCompletionTarget and the destructor keep this true.
  static std::vector<KXPAnimationObject*> playbacks;
  return playbacks;
}

// The animations whose playbacks are being built: a unit in an animation builds the playback of its own
// animation, which may hold that unit again.
std::vector<const KXModelAnimation*>& animationsBeingBuilt() {
  // Works as a stack: the constructor pushes its animation before building and pops it afterwards.
  static std::vector<const KXModelAnimation*> building;
  return building;
}

}  // namespace

KXPAnimationObject::KXPAnimationObject(KXModelAnimation* animation, CCNode* owner, bool copySpawnerFlags)
    : m_animation(animation) {
  (void)owner;
  init();
  if (m_animation != nullptr) {
    const float speed = m_animation->animationSpeed();
    // Zero, negative, infinite and NaN speeds are all refused, and m_speed then keeps its initial
    // value.
    if (std::isfinite(speed) && speed > 0.0f) {
      m_speed = speed;
    } else {
      debugLog("[KXPAnimationObject] - %s: speed %f does not advance it; it stays at its start",
               kx_document::describe(*m_animation).c_str(), static_cast<double>(speed));
    }
    std::vector<const KXModelAnimation*>& building = animationsBeingBuilt();
    // If animation A holds a unit that plays B, and B holds a unit that plays A, the list contains
    // A and B when the second playback of A is constructed. It builds nothing, which ends the
    // recursion.
    if (std::find(building.begin(), building.end(), m_animation) != building.end()) {
      debugLog(
          "[KXPAnimationObject] - %s: holds an object that plays this animation again; the inner "
          "playback stays empty",
          kx_document::describe(*m_animation).c_str());
    } else {
      building.push_back(m_animation);
      build(copySpawnerFlags);
      building.pop_back();
      attach();
    }
  }
  // Measured last, because it goes through the children that attach has added.
  measure();
}

KXPAnimationObject* KXPAnimationObject::create(KXModelAnimation* animation, CCNode* owner, bool copySpawnerFlags) {
  KXPAnimationObject* playback = new KXPAnimationObject(animation, owner, copySpawnerFlags);
  playback->autorelease();
  return playback;
}

// Leaves the callback list, so that forgetCompletionTarget never meets a dead playback, and gives
// back the references build took.
KXPAnimationObject::~KXPAnimationObject() {
  std::vector<KXPAnimationObject*>& playbacks = playbacksWithCallbacks();
  playbacks.erase(std::remove(playbacks.begin(), playbacks.end(), this), playbacks.end());
  for (const Entry& entry : m_nodes) entry.node->release();
  m_nodes.clear();
}

// Child models of other kinds, and those for which no node could be created, get no entry. Entries
// can therefore be fewer than the child models, and their indices differ.
void KXPAnimationObject::build(bool copySpawnerFlags) {
  // Null when no field is running; the objects then get neither a layer nor a physics body.
  KXPPhysicsHost* field = KXPPhysicsHost::running();
  const int count = static_cast<int>(m_animation->childCount());
  for (int i = 0; i < count; ++i) {
    KXModelObject* model = m_animation->childAt(i);
    if (model == nullptr) continue;
    if (isAssetKind(model)) {
      KXPObjectAsset* object = KXPObjectAsset::create(model);
      if (object == nullptr) continue;
      if (copySpawnerFlags) object->setSpawner(model->hasSpawner());
      // Moves an object with a spawner behind its siblings at depth 0. It writes to the model
      // itself, so later playbacks of this animation find -1 already there; attach reads the depth
      // afterwards.
      if (model->hasSpawner() && model->zDepth() == 0) model->setZDepth(-1);
      if (field != nullptr) {
        object->setLayer(field->objectLayer());
        object->createPhysicsBody(field, true);
      } else {
        object->setLayer(nullptr);
      }
      if ((object->kind() & KXPObjectKindPowerup) != 0) object->setAttachedToParent(true);
      // A second reference besides the parent's: holds may ask the node for its parent even after
      // it was removed from this playback.
      object->retain();
      m_nodes.push_back(Entry{model, object, model->isClass(kParticlesClass)});
    } else if (KXModelObjectImage* image = dynamic_cast<KXModelObjectImage*>(model);
               image != nullptr && model->isClass(kImageClass)) {
      image->setStickToEdge(false);
      // The image receives speed and looping once, at creation.
      if (KXPObjectImage* node = KXPObjectImage::create(image, m_speed, m_animation->isLooped())) {
        node->retain();
        m_nodes.push_back(Entry{model, node, false});
      }
    }
  }
}

// Places the nodes as the models stand at time 0. Model positions count from the centre, node
// positions from the lower left corner: with a content size of 100 by 60, a model at (10, -5) puts
// its node at (60, 25).
void KXPAnimationObject::attach() {
  const CCSize size = getContentSize();
  const CCPoint centre(size.width * 0.5f, size.height * 0.5f);
  for (const Entry& entry : m_nodes) {
    addChild(entry.node, entry.model->zDepth());
    entry.node->setPosition(entry.model->position(0.0f, 0) + centre);
    entry.node->setRotation(entry.model->rotation(0.0f, 0));
    const CCPoint scale = entry.model->scale(0.0f, 0);
    entry.node->setScaleX(scale.x);
    entry.node->setScaleY(scale.y);
  }
}

// Each child counts as centred on the playback's own position; its offset does not enter. At
// position (0, 0), a child of 40 by 20 with scale -2 covers 80 by 40, from (-40, -20).
void KXPAnimationObject::measure() {
  m_bounds = CCRectZero;
  const CCPoint position = getPosition();
  for (CCObject* object : *getChildren()) {
    const CCNode* child = static_cast<CCNode*>(object);
    // A flipped child (negative scale) covers the same extent.
    const float width = std::fabs(child->getContentSize().width * child->getScaleX());
    const float height = std::fabs(child->getContentSize().height * child->getScaleY());
    m_bounds = m_bounds.unionWithRect(CCRect(position.x - width * 0.5f, position.y - height * 0.5f, width, height));
  }
}

bool KXPAnimationObject::holds(const Entry& entry) const { return entry.node->getParent() == this; }

CCNode* KXPAnimationObject::nodeOf(const KXModelObject* model) const {
  const Entry* entry = heldEntryOf(model);
  return entry != nullptr ? entry->node : nullptr;
}

// Null both for a model that never got a node and for one whose node has left this playback.
const KXPAnimationObject::Entry* KXPAnimationObject::heldEntryOf(const KXModelObject* model) const {
  for (const Entry& entry : m_nodes) {
    if (entry.model == model) return holds(entry) ? &entry : nullptr;
  }
  return nullptr;
}

// The clock runs while the playback is visible; hiding it freezes the time and skips the models
// and nodes.
void KXPAnimationObject::update(float dt) {
  if (m_animation == nullptr) return;
  // The completion may release this playback (a unit that dies of it).
  CCRetained self(this);
  if (isVisible()) m_time += m_speed * dt;
  if (m_time > m_animation->duration()) {
    // The overshoot is dropped: with a duration of 1.0, a time of 0.98 advanced by 0.05 starts
    // again at 0, not at 0.03. This applies to animations that are not looped as well.
    m_time = 0.0f;
    // Called before the images and emitters are halted, so a restart made by the callback is still
    // followed by that halt when the animation is not looped.
    if (m_completionTarget != nullptr && m_completionSelector != nullptr) (m_completionTarget->*m_completionSelector)();
    if (!m_animation->isLooped()) {
      pauseImages();
      stopEmitters();
    }
  }
  // Tested again because the callback may have hidden the playback.
  if (!isVisible()) return;
  const int count = static_cast<int>(m_animation->childCount());
  prefetchPlayed(m_animation->childAt(0));
  for (int i = 0; i < count; ++i) {
    KXModelObject* model = m_animation->childAt(i);
    // Fetches the model of the next round into the cache while this one is worked on; it affects
    // speed, not results.
    prefetchPlayed(m_animation->childAt(i + 1));
    if (model == nullptr) continue;
    // The models belong to the animation, which several playbacks can share, so each one writes
    // its own time before using them.
    model->setAnimationTime(m_time);
    model->update(m_speed * dt);
    // The kind was read when the node was made: no class name is compared in the frame.
    if (const Entry* entry = heldEntryOf(model)) entry->node->update(entry->particles ? dt : m_speed * dt);
  }
}

void KXPAnimationObject::prefetchPlayed(const KXModelObject* model) {
  constexpr int kModelLines = 3;
  if (model != nullptr) cc::ccPrefetchLines(model, kModelLines);
}

// Hands act the images still held here; other node kinds are passed over.
template <class Act>
void KXPAnimationObject::forEachImage(Act act) {
  for (const Entry& entry : m_nodes) {
    if (!holds(entry)) continue;
    if (KXPObjectImage* image = dynamic_cast<KXPObjectImage*>(entry.node)) act(image);
  }
}

void KXPAnimationObject::stopEmitters() {
  for (const Entry& entry : m_nodes) {
    if (!holds(entry)) continue;
    if (KXPEmitterControl* emitters = dynamic_cast<KXPEmitterControl*>(entry.node)) emitters->stopEmitters();
  }
}

// Rewinds the models along with the clock, so that they do not keep the old time until the next
// update. Visibility and the completion callback stay as they are.
void KXPAnimationObject::restart() {
  if (m_animation != nullptr) m_animation->setAnimationTime(0.0f);
  m_time = 0.0f;
  forEachImage([](KXPObjectImage* image) { image->restart(); });
  for (const Entry& entry : m_nodes) {
    if (!holds(entry)) continue;
    if (KXPEmitterControl* emitters = dynamic_cast<KXPEmitterControl*>(entry.node)) emitters->resetEmitters();
  }
}

// Rewinds like restart but halts the images and emitters. The clock has no stopped state: the next
// update of a visible playback counts on from 0.
void KXPAnimationObject::stop() {
  if (m_animation != nullptr) m_animation->setAnimationTime(0.0f);
  m_time = 0.0f;
  forEachImage([](KXPObjectImage* image) { image->stopFrames(); });
  stopEmitters();
}

// Affects the images alone; clock, models and emitters go on.
void KXPAnimationObject::pauseImages() {
  forEachImage([](KXPObjectImage* image) { image->pause(); });
}

void KXPAnimationObject::resumeImages() {
  forEachImage([](KXPObjectImage* image) { image->resume(); });
}

void KXPAnimationObject::showFrame(int index) {
  forEachImage([index](KXPObjectImage* image) { image->showFrame(index); });
}

// Passed on to images and to object assets.
void KXPAnimationObject::setFadeFactor(float factor) {
  m_fadeFactor = factor;
  for (const Entry& entry : m_nodes) {
    if (!holds(entry)) continue;
    if (KXPObjectImage* image = dynamic_cast<KXPObjectImage*>(entry.node)) {
      image->setFadeFactor(factor);
    } else if (KXPObjectAsset* object = dynamic_cast<KXPObjectAsset*>(entry.node)) {
      object->setFadeFactor(factor);
    }
  }
}

// Goes through the actual children rather than the entries, so objects added from outside get the
// layer as well. Images are skipped.
void KXPAnimationObject::setObjectLayer(CCNode* layer) {
  for (CCObject* child : *getChildren()) {
    if (KXPObject* object = dynamic_cast<KXPObject*>(child)) object->setLayer(layer);
  }
}

// The target is not retained, so it has to be withdrawn through forgetCompletionTarget before it
// dies. A null target removes the callback, and setting one repeatedly lists the playback once.
void KXPAnimationObject::setCompletionCallback(SEL_CallFunc selector, CCObject* target) {
  m_completionSelector = selector;
  m_completionTarget = target;
  std::vector<KXPAnimationObject*>& playbacks = playbacksWithCallbacks();
  const bool listed = std::find(playbacks.begin(), playbacks.end(), this) != playbacks.end();
  if (target != nullptr && !listed) playbacks.push_back(this);
  if (target == nullptr && listed)
    playbacks.erase(std::remove(playbacks.begin(), playbacks.end(), this), playbacks.end());
}

void KXPAnimationObject::forgetCompletionTarget(CCObject* target) {
  if (target == nullptr) return;
  std::vector<KXPAnimationObject*>& playbacks = playbacksWithCallbacks();
  for (KXPAnimationObject* playback : playbacks) {
    if (playback->m_completionTarget != target) continue;
    playback->m_completionTarget = nullptr;
    playback->m_completionSelector = nullptr;
  }
  // Done after the loop, since erasing inside it would invalidate its iterators.
  playbacks.erase(
      std::remove_if(playbacks.begin(), playbacks.end(),
                     [](const KXPAnimationObject* playback) { return playback->m_completionTarget == nullptr; }),
      playbacks.end());
}

// The index counts child models, not entries: if model 1 got no node, index 2 still finds the node
// of model 2, and index 1 gives null.
CCNode* KXPAnimationObject::childNode(int index) const {
  if (m_animation == nullptr) return nullptr;
  const KXModelObject* model = m_animation->childAt(index);
  return model != nullptr ? nodeOf(model) : nullptr;
}

int KXPAnimationObject::childCount() const {
  return m_animation != nullptr ? static_cast<int>(m_animation->childCount()) : 0;
}

// Counted in animation time, without the playback speed: 1.5 seconds are 45 frames at any speed.
int KXPAnimationObject::durationFrames() const {
  return m_animation != nullptr ? saturatingToInt(static_cast<double>(m_animation->duration()) * kFramesPerSecond) : 0;
}

// Climbs to whatever stands for this playback in the field: the nearest object answers for itself,
// enclosing playbacks are passed through, and directly below a field layer the topmost node passed
// gives its order. A playback inside another one stored at 3 in the layer answers 3.
int KXPAnimationObject::layerZOrder() const {
  const CCNode* below = this;
  for (const CCNode* ancestor = getParent(); ancestor != nullptr; below = ancestor, ancestor = ancestor->getParent()) {
    if (const KXPObject* object = dynamic_cast<const KXPObject*>(ancestor)) return object->layerZOrder();
    if (dynamic_cast<const KXPAnimationObject*>(ancestor) != nullptr) continue;
    // The stored z-order: a playback's own getZOrder answers its parent's.
    if (dynamic_cast<const KXPFieldLayer*>(ancestor) != nullptr) return below->CCNode::getZOrder();
    // An ancestor of another kind ends the search, even if a field layer lies further up.
    return 0;
  }
  return 0;
}

// Nested playbacks pass the question upwards until a parent of another kind answers. Without a
// parent the stored order counts.
int KXPAnimationObject::getZOrder() const {
  return getParent() != nullptr ? getParent()->getZOrder() : CCNode::getZOrder();
}

// Overwrites the visibility of each held node, including one that was hidden on its own.
void KXPAnimationObject::setVisible(bool visible) {
  CCNode::setVisible(visible);
  for (const Entry& entry : m_nodes) {
    if (holds(entry)) entry.node->setVisible(visible);
  }
}

// The nodes were attached in the constructor, before there was a parent, so they take over its tag
// here. Removal keeps the old tags, and a later change of the parent's tag is not carried over by
// itself.
void KXPAnimationObject::setParent(CCNode* parent) {
  CCNode::setParent(parent);
  if (parent == nullptr) return;
  setTag(parent->getTag());
  for (const Entry& entry : m_nodes) {
    if (holds(entry)) entry.node->setTag(parent->getTag());
  }
}
