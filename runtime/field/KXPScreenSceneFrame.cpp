// KXPScreenScene: the frame step, the fixed step after the world's step, flash, shake and the game-over
// countdown.

#include <algorithm>
#include <cmath>

#include "engine/base/CCArray.h"
#include "engine/base/CCCachedCast.h"
#include "engine/base/CCRetained.h"
#include "engine/sprites/CCSprite.h"
#include "model/catalogue/KXModelObject.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/core/KXMath.h"
#include "platform/DebugLog.h"
#include "runtime/field/GLESDebugDraw.h"
#include "runtime/field/KXPGameFieldCamera.h"
#include "runtime/field/KXPMirrorCapture.h"
#include "runtime/field/KXPPhysics.h"
#include "runtime/field/KXPPhysicsWorld.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/flow/KXPScreenNavigator.h"
#include "runtime/objects/KXPObjectAsset.h"
#include "runtime/screens/KXPScreenUi.h"
#include "runtime/ui/KXPObjectBackgroundLayer.h"
#include "services/progress/KXScoreTables.h"

using namespace cc;

namespace {

constexpr double kShakeFrequency = 16.0;  // noise input per second
// Both axes read the same noise from one timer. The offsets set their inputs (200 - 150) * 16 =
// 800 apart, so x and y do not swing in step.
constexpr double kShakeOffsetX = 200.0;
constexpr double kShakeOffsetY = 150.0;
constexpr unsigned int kPrefetchAhead = 4;  // objects: each updates a few nodes of its own meanwhile
constexpr unsigned int kPrefetchedChildren = 4;
constexpr int kChildLines = 6;  // a playback's or an image's own members

KXPGameplaySettings* gameplay() { return KXPGameplaySettings::sharedInstance(); }

// The best value follows the current one, not the total: with current 8 and best 10, adding 3
// makes both 11, while adding 1 leaves the best at 10.
void addToValue(KXFloatScoreValue& value, float amount) {
  value.current += amount;
  value.total += amount;
  if (value.current > value.best) value.best = value.current;
}

}  // namespace

// ---- the frame

void KXPScreenScene::update(float dt) {
  // Order matters in this step. A pending restart comes first, then the camera moves, then the
  // physics world, then the objects. Teleports and section building come last because they create
  // bodies and joints, which Box2D does not allow while the world is stepping.
  KXPScreen::update(dt);
  // runGameOverCountdown sets this flag in an earlier frame. Restarting here, ahead of the
  // stepping, keeps the old level from being torn down in the middle of a walk over its objects.
  if (m_restartRequested) {
    m_restartRequested = false;
    m_gameOver = false;
    startLevel();
    showAds();
    backToSceneUi();
    setObjectsVisible(true);
  }
  if (m_gameOver && m_camera != nullptr) {
    // Paused objects no longer update: their looping sounds still fade with the distance.
    for (CCObject* child : *m_camera->getChildren()) {
      auto* object = cachedDynamicCast<KXPObjectAsset>(child);
      if (object != nullptr && (object->kind() == KXPObjectKindUnit || object->kind() == KXPObjectKindPowerup)) {
        object->updateLoopSound(dt);
      }
    }
  }
  // While paused or after game over the frame ends here, so the flash and shake timers, queued
  // teleports and half-built sections also stand still and resume where they stopped.
  if (m_paused || m_gameOver || m_physics == nullptr || m_camera == nullptr) return;

  // The target is where the characters stood before this frame's physics step. fixedUpdate later
  // reads the resulting shift through lastMovement.
  if (m_inputController != nullptr) m_camera->setTarget(m_inputController->charactersCenter());
  m_camera->update(kPhysicsStep);
  // One step a frame, whatever the frame's length: the simulation keeps to the frame rate.
  m_physics->step(gameplay()->simulationTimeScale() * kPhysicsStep, kVelocityIterations, kPositionIterations);
  // Only the world's step is scaled by simulationTimeScale; the camera and the objects take the
  // plain step.
  fixedUpdate(kPhysicsStep);

  // Flash and shake count down by the frame's real length, unlike the simulation above, so their
  // durations do not stretch at a low frame rate.
  updateFlash(dt);
  updateShake(dt);
  serveTeleports();
  updateObjectCreationQueue();
  if (m_inputController != nullptr && !m_inputController->isAnyCharacterAlive()) runGameOverCountdown(dt);
}

void KXPScreenScene::fixedUpdate(float dt) {
  if (m_camera == nullptr) return;
  // Computed once, after the camera has moved, and shared by the whole walk.
  const DeletionArea area = deletionArea();
  // By index over the live count: an update may add objects, which then update in this step too.
  for (unsigned int i = 0; i < m_camera->getChildrenCount(); ++i) {
    CCNode* child = static_cast<CCNode*>(m_camera->getChildren()->objectAtIndex(i));
    // Near the end of the list this index runs past the last child: with 10 children it does from
    // i = 6 on. The null test is there for those passes.
    if (const CCObject* ahead = m_camera->getChildren()->objectAtIndex(i + kPrefetchAhead)) {
      prefetchForUpdate(static_cast<const CCNode*>(ahead));
    }
    // Nearer, an object asked for before is read by now: its children (playbacks, texts) follow.
    if (const auto* near = static_cast<const CCNode*>(m_camera->getChildren()->objectAtIndex(i + kPrefetchAhead / 2))) {
      const unsigned int children = std::min(near->getChildrenCount(), kPrefetchedChildren);
      for (unsigned int c = 0; c < children; ++c) {
        prefetchForUpdate(static_cast<const CCNode*>(near->getChildren()->objectAtIndex(c)), kChildLines);
      }
    }
    // The update may take the child off the camera and drop its last reference. This hold keeps
    // the pointer valid for the tests that follow.
    CCRetained held(child);
    child->update(dt);
    auto* object = cachedDynamicCast<KXPObject>(child);
    // Children that are no KXPObject, such as the menus around field buttons, are only updated. An
    // object that left the camera during its own update is no longer this walk's to remove.
    if (object == nullptr || object->getParent() != m_camera) continue;
    removeIfBehind(object, area);
    // This catches objects just marked by removeIfBehind as well as those whose own update set the
    // state.
    if (object->state() == KXPObjectStateRemoved) {
      // Removal waits until the walk is over. Taking out index 3 here would move the old index 4
      // to 3 while i goes on to 4, so that child would miss its update. The reference taken here
      // is released after the removal below.
      object->retain();
      m_removed.push_back(object);
    }
  }
  if (!m_removed.empty()) {
    if (m_inputController != nullptr) {
      CCArray* removed = CCArray::createWithCapacity(static_cast<unsigned int>(m_removed.size()));
      for (KXPObject* object : m_removed) removed->addObject(object);
      // Motors must go before the bodies: Box2D destroys a body's joints along with it, and the
      // controller would be left holding pointers to dead joints.
      m_inputController->removeMotorsOfObjects(removed);
    }
    for (KXPObject* object : m_removed) {
      removeMirror(object);
      // The bodies go with the object, even while something else still holds it.
      destroyBodies(object);
      // The parent is checked again because removing an earlier object of the list may have taken
      // this one off the camera too.
      if (object->getParent() == m_camera) m_camera->removeChild(object, true);
      object->release();
    }
    m_removed.clear();
  }

  changeGameSpeed();
  const CCPoint movement = m_camera->lastMovement();
  // The part of the camera's movement that lies along the play direction: for direction (1, 0) a
  // movement of (3, 1) counts as 3. Moving back gives a negative distance, which lowers
  // m_travelled but is not scored.
  const float distance = ccpDot(gameplay()->gameplayDirection(), movement);
  scoreDistance(distance);
  m_travelled += distance;
  // Must follow the change of m_travelled, which it compares with the start of the next section.
  streamSections();
  for (KXPObjectBackgroundLayer* layer : m_backgroundLayers) {
    layer->scrollBy(movement.x + movement.y, dt);
    layer->setPosition(layer->getPosition() + movement);
  }
  if (m_magnetActive) applyMagnet();
}

// Normally the speed grows by a fixed amount per step and is held between the minimum and the
// maximum. Once runGameOverCountdown has set a decrement, the speed falls instead and may pass
// below the minimum down to 0: with a decrement of 0.25, a speed of 0.3 becomes 0.05 and then 0.
void KXPScreenScene::changeGameSpeed() {
  KXPGameplaySettings* settings = gameplay();
  float speed = settings->gameSpeed();
  if (m_speedDecrement > 0.0f) {
    speed = std::max(0.0f, speed - m_speedDecrement);
  } else {
    speed += settings->gameSpeedIncrease();
    if (speed < settings->gameSpeedMin()) speed = settings->gameSpeedMin();
    if (speed > settings->gameSpeedMax()) speed = settings->gameSpeedMax();
  }
  settings->setGameSpeed(speed);
}

// Distance scores only while a character lives, and the negated test also turns away a NaN
// distance. A distance of 3 with a multiplier of 2 adds 6.
void KXPScreenScene::scoreDistance(float distance) {
  if (!(distance > 0.0f) || m_inputController == nullptr || !m_inputController->isAnyCharacterAlive()) return;
  const float scored = gameplay()->scoreMultiplier() * distance;
  KXScoreRecord& global = scoreRecordForKey("");
  addToValue(global.distance, scored);
  KXScoreRecord& world = currentWorldScoreRecord();
  // Without a world the global record is the world's: counted once.
  if (&world != &global) addToValue(world.distance, scored);
}

// Draws power-ups towards the characters' centre, once per fixed step, so the shrinking of the
// distance builds up from step to step.
void KXPScreenScene::applyMagnet() {
  if (m_inputController == nullptr) return;
  const CCPoint centre = m_inputController->charactersCenter();
  for (CCObject* child : *m_camera->getChildren()) {
    auto* object = cachedDynamicCast<KXPObjectAsset>(child);
    if (object == nullptr || object->kind() != KXPObjectKindPowerup || object->body() == nullptr) continue;
    const CCPoint position = object->getPosition();
    const float distance = position.getDistance(centre);
    if (!(distance < kMagnetRadius)) continue;
    // The pull is the share of the distance that remains after this step. At the radius it is 1
    // and nothing moves; at half the radius it is 1 - 0.125 = 0.875; at a tenth it is 1 - 0.729 =
    // 0.271, so the last stretch is covered quickly.
    const float left = 1.0f - distance / kMagnetRadius;
    const float pull = 1.0f - left * left * left;
    // The move goes through the body's transform, with the angle kept, so the physics side has the
    // new place as well.
    object->setBodyTransform(toPhysics(centre + (position - centre) * pull), object->body()->GetAngle());
  }
}

// ---- flash and shake

void KXPScreenScene::flash(float duration) {
  debugLog("[KXPScreenScene] - flash: %f", static_cast<double>(duration));
  // A negative, infinite or NaN duration counts as 0, which ends a running flash.
  if (!std::isfinite(duration) || duration < 0.0f) duration = 0.0f;
  m_flashTime = duration;
  // m_flashTime counts down while this stays as the divisor that updateFlash needs for the fade.
  m_flashDuration = duration;
  // Cleared at once, because updateFlash does not run while the field is paused.
  if (duration == 0.0f && m_flashLayer != nullptr) m_flashLayer->setOpacity(0);
}

void KXPScreenScene::shake(float duration) {
  debugLog("[KXPScreenScene] - shake: %f", static_cast<double>(duration));
  if (!std::isfinite(duration) || duration < 0.0f) duration = 0.0f;
  m_shakeTime = duration;
  // updateShake leaves the position alone once the time is 0, so a shake that is cut short has to
  // be put back to the origin here.
  if (duration == 0.0f) setPosition(CCPointZero);
}

void KXPScreenScene::updateFlash(float dt) {
  if (m_flashLayer == nullptr) return;
  if (m_flashTime > 0.0f && m_flashDuration > 0.0f) {
    // The opacity follows the share of time left: half way through, 0.5 * 255 is cut to 127. The
    // time is lowered afterwards, so the first frame shows the full 255.
    const int strength = static_cast<int>(std::min(m_flashTime / m_flashDuration, 1.0f) * 255.0f);
    m_flashLayer->setOpacity(static_cast<unsigned char>(strength & 0xFF));
    m_flashTime -= dt;
  } else {
    m_flashLayer->setOpacity(0);
  }
}

void KXPScreenScene::updateShake(float dt) {
  if (!(m_shakeTime > 0.0f)) return;
  // The strength is full while a second or more remains and then falls in a straight line. A shake
  // of 3 seconds runs at full amplitude for 2 and is at half with 0.5 left.
  const double strength = std::clamp(static_cast<double>(m_shakeTime), 0.0, 1.0) * kShakeAmplitude;
  const double x = strength * perlinNoise1D((m_shakeTime + kShakeOffsetX) * kShakeFrequency);
  const double y = strength * perlinNoise1D((m_shakeTime + kShakeOffsetY) * kShakeFrequency);
  // The position is set, not added to, so the offsets of successive frames do not pile up.
  setPosition(CCPoint(static_cast<float>(x), static_cast<float>(y)));
  m_shakeTime -= dt;
}

// ---- teleports

void KXPScreenScene::serveTeleports() {
  if (m_teleportQueue.empty()) return;
  std::vector<KXTeleportRecord> records;
  // The queue is emptied by the swap before any object is made. A teleport queued while these are
  // served lands in the member and waits for the next call, without disturbing the loop.
  records.swap(m_teleportQueue);
  for (KXTeleportRecord& record : records) {
    auto* model = dynamic_cast<KXModelObject*>(record.object->model());
    // The arrival is a new object built from the old one's model. This function does not take the
    // old object off the field.
    KXPObject* copy = model != nullptr ? createObjectForModel(model, record.destination) : nullptr;
    b2Body* body = copy != nullptr ? copy->body() : nullptr;
    if (body != nullptr) {
      // Damping and velocity are those queueTeleport recorded, not the old body's present ones.
      body->SetLinearDamping(record.linearDamping);
      if (body->GetType() != b2_staticBody) {
        const b2Vec2 velocity(record.linearVelocity.x, record.linearVelocity.y);
        if (velocity.x != 0.0f || velocity.y != 0.0f) body->SetAwake(true);
        body->SetLinearVelocity(velocity);
      }
    } else if (!m_reportedTeleport) {
      debugLog("[KXPScreenScene] - field \"%s\": a teleported object came out %s; it keeps no velocity",
               screenKey().c_str(), copy == nullptr ? "as nothing" : "without a body");
      m_reportedTeleport = true;
    }
    // Reads the old object, so it has to come before the release below.
    if (copy != nullptr) copy->copyComponentStates(record.object);
    // These give back the two references taken by queueTeleport, also when no copy could be made.
    record.object->release();
    record.destination->release();
  }
}

// ---- the game-over countdown

void KXPScreenScene::runGameOverCountdown(float dt) {
  // From here on changeGameSpeed slows the field down instead of speeding it up.
  m_speedDecrement = kSpeedDecrementAfterDeath;
  if (m_overlay != nullptr) {
    m_overlay->setButtonsEnabled(false);
    KXModelScreen* target =
        KXPScreenNavigator::sharedInstance()->linkTargetScreen(m_overlay->gameOverObserverName(), false);
    // The music ends early only if the screen that the game-over link leads to has music of its
    // own.
    if (target != nullptr && target->music() != nullptr) m_overlay->stopMusic();
  }
  m_gameOverCountdown -= dt;
  // The countdown must fall below 0; at exactly 0 it waits for one more frame.
  if (!(m_gameOverCountdown < 0.0f) || m_gameOver) return;
  // If a life can be spent, the level restarts in the next update; otherwise the game is over.
  if (spendLife()) {
    m_restartRequested = true;
    return;
  }
  enterGameOver();
}

// ---- drawing

void KXPScreenScene::visit() {
  KXPScreen::visit();
  if (!isVisible()) return;
  if (!m_mirrors.empty()) {
    // A copy: a capture may end a mirror's life on the field.
    std::vector<KXPObject*> mirrors = m_mirrors;
    // The copied list holds plain pointers, so each mirror is retained until the loop over them
    // has ended.
    for (KXPObject* mirror : mirrors) mirror->retain();
    for (KXPObject* mirror : mirrors) {
      auto* capture = dynamic_cast<KXPMirrorCapture*>(mirror);
      if (capture == nullptr) continue;
      const bool overlayShown = m_overlay != nullptr && m_overlay->isVisible();
      // The overlay is hidden for the capture so that it does not show up in the mirror, and then
      // gets back the visibility it had.
      if (m_overlay != nullptr) m_overlay->setVisible(false);
      capture->beginCapture();
      // The base visit: this override would capture again without end.
      KXPScreen::visit();
      capture->endCapture();
      if (m_overlay != nullptr) m_overlay->setVisible(overlayShown);
    }
    for (KXPObject* mirror : mirrors) mirror->release();
  }
  if (m_drawPhysics && m_debugDraw != nullptr && m_camera != nullptr) m_debugDraw->drawWorld(physicsWorld(), m_camera);
}
