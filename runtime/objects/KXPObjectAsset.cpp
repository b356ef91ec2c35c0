/*
 * Ties a model-built node to its physics body, idle loop sound, callbacks and animation nodes.
 * Each update runs the base step, adjusts the loop's volume, brings body and node into agreement
 * and applies a marked death last. State changes drive the rest: leaving idle stops the sound,
 * dying spreads to child objects, and removal runs the removal callbacks and clears the list.
 * Callback targets are raw pointers, so a shared registry of assets lets a dying target be struck
 * from every list. Layer nodes compete by key for one visible place, while overlays are shown
 * beside them.
 */
#include "runtime/objects/KXPObjectAsset.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <unordered_set>

#include "engine/audio/AudioEngine.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCRetained.h"
#include "engine/director/CCDirector.h"
#include "model/catalogue/KXModelObjectAsset.h"
#include "model/catalogue/KXModelSound.h"
#include "model/core/KXMath.h"
#include "model/core/KXModelComponent.h"
#include "model/core/KXModelGeneralSettings.h"
#include "runtime/components/KXComponent.h"
#include "runtime/field/KXPPhysics.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/objects/KXPAnimationObject.h"
#include "runtime/objects/KXPModelPlacement.h"

using namespace cc;

namespace {

constexpr float kFramesPerVelocityUnit = 32.0f;  // own velocities are per 1/32 s
constexpr float kProjectionReach = 10000.0f;     // points either side of the centre
constexpr float kSameDirection = 0.05f;          // per component of the unit vectors
constexpr float kDefaultSoundFadeMargin = 300.0f;

// The asset objects that have held callbacks, so that a dying target can leave every list.
std::unordered_set<KXPObjectAsset*>& assetsWithCallbacks() {
  // An asset enters with its first callback and stays until its destructor, even if its list has
  // emptied meanwhile.
  static std::unordered_set<KXPObjectAsset*> assets;
  return assets;
}

void restartNode(CCNode* node) {
  if (KXPAnimationObject* playback = dynamic_cast<KXPAnimationObject*>(node)) playback->restart();
}

}  // namespace

KXPObjectAsset::KXPObjectAsset(KXModelObjectAsset* model) : m_model(model) {
  init();
  m_currentLayerNode = m_layerNodes.end();
  if (model == nullptr) return;
  placeAtModel(*this, *model, 0.0f, 0);
  m_idleSound = model->idleSound();
  for (KXModelComponent* component : model->assetComponents()) {
    attachComponent(std::unique_ptr<KXComponent>(KXComponent::create(component)));
  }
}

KXPObjectAsset::~KXPObjectAsset() {
  // The removed state, as setState gives it, without reading a model: the idle sound stops through the
  // audio engine (its ids are never reused, so a stale one is harmless).
  if (m_loopSoundId >= 0) AudioEngine::stop(m_loopSoundId);
  m_loopSoundId = -1;
  if (state() != KXPObjectStateRemoved) {
    KXPObject::setState(KXPObjectStateRemoved);
    // Passes false because retaining and releasing an object already under destruction would start
    // its deletion a second time.
    runCallbacks(KXPAssetCallbackRemoval, nullptr, false);
  }
  m_callbacks.clear();
  dropBody(false);
  assetsWithCallbacks().erase(this);
  // This asset may itself be the target of callbacks held by other assets, or of a playback's
  // completion, so both kinds of raw pointer are cleared.
  forgetCallbackTarget(this);
  KXPAnimationObject::forgetCompletionTarget(this);
  // Gives back the reference that addLayerNode took for each entry; the overlays below do the same
  // for addOverlayNode.
  for (auto& entry : m_layerNodes) entry.second->release();
  m_layerNodes.clear();
  for (CCNode* node : m_overlayNodes) node->release();
  m_overlayNodes.clear();
}

KXModel* KXPObjectAsset::model() const { return m_model; }

// ---- update

void KXPObjectAsset::update(float dt) {
  KXPObject::update(dt);
  updateLoopSound(dt);
  if (b2Body* physicsBody = body()) {
    // The distance is signed along the gameplay direction, so an object behind the characters at
    // -200 is also below an activation distance of 100 and activates.
    if (!isActivated() && activationDistance() > distanceToCharacters()) activate();
    // The travelled length grows further down, so the stop takes effect on the update after the
    // one that passed the limit.
    if (!m_stopped && m_sleepType == KXPSleepTypeDistance && m_travelled > sleepDistance()) m_stopped = true;
    if (m_stopped && physicsBody->GetType() != b2_staticBody) {
      physicsBody->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
      physicsBody->SetAngularVelocity(0.0f);
    }
    if (!m_attachedToParent) {
      if (m_linearMovement && isActivated() && !m_stopped) {
        // Node rotation is clockwise in degrees; the minus sign turns it into the counterclockwise
        // radians that the rotation expects, so the velocity follows the object's heading.
        const CCPoint velocity = ccpRotateByAngle(m_linearVelocity, CCPointZero, -getRotation() * kRadiansPerDegree);
        // A velocity of length 2 over half a second adds 2 * 0.5 * 32 = 32 points.
        m_travelled += ccpLength(velocity) * dt * kFramesPerVelocityUnit;
        physicsBody->SetLinearVelocity(kFramesPerVelocityUnit * toPhysics(velocity));
        physicsBody->SetAngularVelocity(m_angularVelocity / kFramesPerVelocityUnit);
      }
      // A free object takes its place from its body; one attached to its parent works the other
      // way and puts its own place onto the body.
      followBody();
    } else {
      moveBodyToNode();
    }
    if (physicsBody->GetType() != b2_staticBody) {
      const float scale = KXPGameplaySettings::sharedInstance()->velocityScale();
      physicsBody->SetLinearVelocity(scale * physicsBody->GetLinearVelocity());
    }
  }
  // Also without a body: a bodiless object marked for death still dies.
  if (m_pendingDeath) {
    // Cleared first, so one mark causes one death even if the state change sets off further calls.
    m_pendingDeath = false;
    setState(KXPObjectStateDying);
  }
}

void KXPObjectAsset::followBody() {
  const b2Body* physicsBody = body();
  setPosition(toPoints(physicsBody->GetPosition()));
  setRotation(toNodeRotation(physicsBody->GetAngle()));
}

void KXPObjectAsset::moveBodyToNode() {
  CCAffineTransform inLayer = nodeToWorldTransform();
  if (CCNode* objectLayer = layer()) {
    // Appending the inverse of the layer's transform turns node-to-world into node-to-layer, so
    // moving the camera does not move the body.
    inLayer = CCAffineTransformConcat(inLayer, CCAffineTransformInvert(objectLayer->nodeToWorldTransform()));
  }
  const b2Vec2 position(inLayer.tx * kMetresPerPoint, inLayer.ty * kMetresPerPoint);
  // Yields the counterclockwise angle of the node's x axis: for a node turned 90 degrees
  // clockwise, a is 0 and b is negative, which gives minus half pi.
  const float angle = -std::atan2(-inLayer.b, inLayer.a);
  const b2Body* physicsBody = body();
  // An exact match leaves the body alone, so an attached object standing still causes no transform
  // change.
  if (physicsBody->GetPosition() == position && physicsBody->GetAngle() == angle) return;
  setBodyTransform(position, angle);
}

// ---- state and callbacks

void KXPObjectAsset::setState(int state) {
  KXPObject::setState(state);
  // Only this object's own playback: another object may be playing the same sound model.
  if (state != KXPObjectStateIdle) stopLoopSound();
  if (state == KXPObjectStateDying) {
    // The children are gathered and retained before any of them changes state, because one child's
    // death may alter the array or release a sibling.
    std::vector<KXPObject*> dying;
    for (CCObject* child : *getChildren()) {
      if (KXPObject* object = dynamic_cast<KXPObject*>(child)) dying.push_back(object);
    }
    for (KXPObject* object : dying) object->retain();
    for (KXPObject* object : dying) object->setState(KXPObjectStateDying);
    for (KXPObject* object : dying) object->release();
  }
  if (state == KXPObjectStateRemoved) {
    runCallbacks(KXPAssetCallbackRemoval, nullptr, true);
    // Emptied after the callbacks have run; the destructor then finds the removed state and does
    // not run them again.
    m_callbacks.clear();
  }
}

void KXPObjectAsset::stopLoopSound() {
  if (m_loopSoundId < 0) return;
  if (m_idleSound != nullptr) {
    m_idleSound->stop(m_loopSoundId);
  } else {
    AudioEngine::stop(m_loopSoundId);
  }
  m_loopSoundId = -1;
}

void KXPObjectAsset::beginContact(KXPObjectAsset* other, b2Contact* contact, bool fromPhysics) {
  (void)contact, (void)fromPhysics;
  runCallbacks(KXPAssetCallbackBeginContact, other, true);
}

void KXPObjectAsset::addCallback(int kind, CCObject* target, KXPAssetCallbackFunction function) {
  // The serial tells apart records with the same target and function, and lets runCallbacks check
  // whether a copied record is still listed.
  m_callbacks.push_back(Callback{kind, target, function, m_nextCallbackSerial++});
  assetsWithCallbacks().insert(this);
}

void KXPObjectAsset::removeCallbacks(CCObject* target) {
  auto found = std::find_if(m_callbacks.begin(), m_callbacks.end(),
                            [target](const Callback& callback) { return callback.target == target; });
  if (found != m_callbacks.end()) m_callbacks.erase(found);
}

void KXPObjectAsset::forgetCallbackTarget(CCObject* target) {
  if (target == nullptr) return;
  for (KXPObjectAsset* asset : assetsWithCallbacks()) {
    std::vector<Callback>& callbacks = asset->m_callbacks;
    callbacks.erase(std::remove_if(callbacks.begin(), callbacks.end(),
                                   [target](const Callback& callback) { return callback.target == target; }),
                    callbacks.end());
  }
}

bool KXPObjectAsset::hasCallback(unsigned long long serial) const {
  return std::any_of(m_callbacks.begin(), m_callbacks.end(),
                     [serial](const Callback& callback) { return callback.serial == serial; });
}

void KXPObjectAsset::runCallbacks(int kind, KXPObjectAsset* other, bool holdSelf) {
  // A callback may change the list, or end its own or another record's target: each record runs only
  // while it is still in the list.
  const std::vector<Callback> records = m_callbacks;
  // A callback may release the last outside reference to this object, whose list is still read for
  // the records that follow.
  CCRetained self(holdSelf ? this : nullptr);
  for (const Callback& record : records) {
    if (record.kind != kind || record.target == nullptr || record.function == nullptr) continue;
    // If the first record removes the second, the copy still has the second but its serial is gone
    // from the list, so it is skipped. A record added during the run is not in the copy and waits
    // for the next event.
    if (!hasCallback(record.serial)) continue;
    (record.target->*record.function)(this, other);
  }
}

void KXPObjectAsset::setSpawnTriggered(bool triggered) {
  m_spawnTriggered = triggered;
  if (m_resetCooldownOnTrigger) m_spawnCooldown = 0.0f;
}

void KXPObjectAsset::setMoveInput(float x, float y) {
  // The direction is replaced and the speed kept for a unit input: a velocity of (3, 4) with input
  // (0, 1) becomes (0, 5).
  const float speed = ccpLength(m_linearVelocity);
  m_linearVelocity = CCPoint(x * speed, y * speed);
}

// ---- sound and distances

void KXPObjectAsset::updateLoopSound(float dt) {
  if (m_idleSound == nullptr || layer() == nullptr) return;
  const KXModelGeneralSettings* general = KXModelGeneralSettings::current();
  const float margin = general != nullptr ? general->soundFadeMargin() : kDefaultSoundFadeMargin;
  const float range = margin + CCDirector::sharedDirector()->getWinSize().width * 0.5f;
  const float distance = std::fabs(distanceToScreenCentre());
  // Volume falls linearly to the edge of the range: a 480-point window with a margin of 300 gives
  // a range of 540, so a distance of 270 plays at 0.5.
  float volume = distance > range ? 0.0f : 1.0f - distance / range;
  // With nobody alive the loop fades out by one unit a second; a sound not playing stays silent.
  const KXPInputController* controller = KXPInputController::existingInstance();
  if (controller != nullptr && !controller->isAnyCharacterAlive()) {
    const float current = m_loopSoundId >= 0 ? m_idleSound->volume(m_loopSoundId) : 0.0f;
    volume = std::max(0.0f, current - dt);
  }
  // A silent loop is stopped rather than kept at volume zero, and coming back into range starts a
  // new playback. Starting only in the idle state matches setState, which stops the loop on any
  // other.
  if (m_loopSoundId >= 0 && volume <= 0.0f) {
    stopLoopSound();
  } else if (m_loopSoundId < 0 && volume > 0.0f && state() == KXPObjectStateIdle) {
    m_loopSoundId = m_idleSound->playEffect(true);
  }
  if (m_loopSoundId >= 0) m_idleSound->setVolume(m_loopSoundId, volume);
}

float KXPObjectAsset::distanceAlongGameplay(const CCPoint& centre, const CCPoint& position) const {
  const CCPoint direction = KXPGameplaySettings::sharedInstance()->gameplayDirection();
  const CCPoint reach = direction * kProjectionReach;
  const CCPoint from = centre - reach;
  const CCPoint to = centre + reach;
  // Only the part along the gameplay direction counts. With direction (1, 0) and centre (100, 0),
  // a position of (400, 50) gives 300 and one of (50, 20) gives -50.
  const CCPoint foot = projectPointOntoLine(from.x, from.y, to.x, to.y, position.x, position.y);
  const float distance = ccpLength(foot - centre);
  const CCPoint along = ccpNormalize(direction);
  const CCPoint towards = ccpNormalize(foot - centre);
  const bool ahead =
      std::fabs(along.x - towards.x) <= kSameDirection && std::fabs(along.y - towards.y) <= kSameDirection;
  return ahead ? distance : -distance;
}

CCPoint KXPObjectAsset::positionInLayer() {
  CCNode* objectLayer = layer();
  CCNode* parent = getParent();
  if (objectLayer == nullptr || parent == nullptr || parent == objectLayer) return getPosition();
  // Going through world space takes in the transforms of all nodes between the object and its
  // layer.
  return objectLayer->convertToNodeSpace(parent->convertToWorldSpace(getPosition()));
}

float KXPObjectAsset::distanceToCharacters() {
  CCPoint centre;
  if (KXPInputController* controller = KXPInputController::existingInstance()) centre = controller->charactersCenter();
  return distanceAlongGameplay(centre, positionInLayer());
}

float KXPObjectAsset::distanceToScreenCentre() {
  const CCNode* objectLayer = layer();
  if (objectLayer == nullptr) return 0.0f;
  const CCSize window = CCDirector::sharedDirector()->getWinSize();
  // Subtracting the camera's position gives the screen centre in layer space: a 480-point window
  // with the layer at x -500 is centred on 740.
  const CCPoint centre(window.width * 0.5f - objectLayer->getPosition().x,
                       window.height * 0.5f - objectLayer->getPosition().y);
  return distanceAlongGameplay(centre, getPosition());
}

// ---- animation nodes

CCNode* KXPObjectAsset::currentLayerNode() const {
  // The iterator may be followed only while the flag is set; otherwise it is the end of the map.
  return m_hasCurrentLayerNode ? m_currentLayerNode->second : nullptr;
}

void KXPObjectAsset::showLayerNode(std::multimap<int, CCNode*>::iterator entry) {
  // Storing the iterator is sound because inserting into a multimap, or erasing other entries,
  // leaves it valid.
  m_currentLayerNode = entry;
  m_hasCurrentLayerNode = true;
  restartNode(entry->second);
}

void KXPObjectAsset::addLayerNode(int key, CCNode* node) {
  if (node == nullptr) return;
  const auto stored = m_layerNodes.equal_range(key);
  for (auto entry = stored.first; entry != stored.second; ++entry) {
    if (entry->second == node) return;
  }
  // Retained before leaving its old parent, whose reference may be the last one.
  node->retain();
  if (node->getParent() != nullptr) node->removeFromParentAndCleanup(true);
  addChild(node);
  // Equal keys keep their insertion order: the new node is the last of its key.
  const auto entry = m_layerNodes.emplace(key, node);
  if (!m_hasCurrentLayerNode) {
    showLayerNode(entry);
  } else if (m_currentLayerNode->first < key) {
    // The lowest key wins and a tie goes to the newcomer: with key 2 showing, a node of key 3
    // stays hidden, while one of key 1 or another of key 2 takes over.
    node->setVisible(false);
  } else {
    m_currentLayerNode->second->setVisible(false);
    showLayerNode(entry);
  }
  // Passes the object's own visibility on to whichever node is now current.
  setVisible(isVisible());
}

void KXPObjectAsset::removeLayerNode(int key, CCNode* node) {
  if (node == nullptr) return;
  const auto stored = m_layerNodes.equal_range(key);
  auto entry = std::find_if(stored.first, stored.second, [node](const auto& pair) { return pair.second == node; });
  if (entry == stored.second) return;
  // Compared before the erase below, which invalidates the entry's iterator.
  const bool wasCurrent = m_hasCurrentLayerNode && m_currentLayerNode == entry;
  // Kept nodes come back later: their actions are left alone.
  if (node->getParent() == this) removeChild(node, false);
  m_layerNodes.erase(entry);
  node->release();
  if (wasCurrent) {
    m_hasCurrentLayerNode = false;
    m_currentLayerNode = m_layerNodes.end();
    // Keys 1 to 4 are tried from the lowest, and within a key the latest added node is taken. If A
    // and then B remain under 2 and C under 4, B is shown.
    for (int fallback = 1; fallback <= 4; ++fallback) {
      const auto candidates = m_layerNodes.equal_range(fallback);
      if (candidates.first == candidates.second) continue;
      showLayerNode(std::prev(candidates.second));
      break;
    }
  }
  setVisible(isVisible());
}

void KXPObjectAsset::addOverlayNode(CCNode* node) {
  if (node == nullptr) return;
  if (std::find(m_overlayNodes.begin(), m_overlayNodes.end(), node) != m_overlayNodes.end()) return;
  node->retain();
  if (node->getParent() != nullptr) node->removeFromParentAndCleanup(true);
  addChild(node);
  // Overlays stay outside the contest of keys, so adding one restarts and shows it without hiding
  // the current layer node.
  restartNode(node);
  node->setVisible(true);
  m_overlayNodes.push_back(node);
}

void KXPObjectAsset::removeOverlayNode(CCNode* node) {
  auto found = std::find(m_overlayNodes.begin(), m_overlayNodes.end(), node);
  if (found == m_overlayNodes.end()) return;
  m_overlayNodes.erase(found);
  if (node->getParent() == this) removeChild(node, false);
  node->release();
}

void KXPObjectAsset::setVisible(bool visible) {
  CCNode::setVisible(visible);
  // Only the current layer node follows; the others keep their hidden flag, so showing the object
  // does not bring them up as well.
  if (CCNode* current = currentLayerNode(); current != nullptr && current->isVisible() != visible) {
    current->setVisible(visible);
  }
}
