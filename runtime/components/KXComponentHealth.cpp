/*
 * Keeps an object's hit points and times its death. The model supplies the numbers, so
 * initWithModel has to run before setOwner, which builds the hit animation from that model. A hit
 * goes through damage, which also sets the invulnerability deadline and puts the animation on the
 * owner's layers; the animation's end or the owner's dying state takes it off again. startDeath
 * only arms a countdown that update runs out.
 */
#include "runtime/components/KXComponentHealth.h"

#include <chrono>

#include "model/catalogue/KXModelComponentHealth.h"
#include "model/catalogue/KXModelSound.h"
#include "model/core/KXDocumentValues.h"
#include "platform/DebugLog.h"
#include "runtime/objects/KXPAnimationObject.h"
#include "runtime/objects/KXPModelFaults.h"
#include "runtime/objects/KXPObjectAsset.h"

namespace {

constexpr int kHitLayerKey = 0;
constexpr std::int64_t kTicksPerMillisecond = 10000;

}  // namespace

KXComponentHealth::~KXComponentHealth() {
  // The hit animation has this component as its callback target and may outlive the release below
  // if its reference is shared, so the target goes first.
  KXPAnimationObject::forgetCompletionTarget(this);
  if (m_hitAnimation != nullptr) m_hitAnimation->release();
}

std::int64_t KXComponentHealth::ticksNow() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  // One period is a ten-millionth of a second; the cast truncates, so 250 ns gives 2 ticks.
  return std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(now).count();
}

void KXComponentHealth::initWithModel(KXModelComponent* model) {
  m_model = dynamic_cast<KXModelComponentHealth*>(model);
  m_health = m_model != nullptr ? m_model->health() : 0;
  if (m_model == nullptr) return;
  // Each owner made of the asset builds a component of the same model: once per model.
  if (m_health <= 0 && firstReportOf(m_model, "health not above 0")) {
    debugLog("[KXComponentHealth] - %s: \"Health\" %d is not above 0; its owner dies at its first hit",
             kx_document::describe(*m_model).c_str(), m_health);
  }
  // Clamped only after the report, so the log shows the model's own number: -5 is logged as -5 and
  // the component starts at 0.
  if (m_health < 0) m_health = 0;
  if (m_model->lives() < 0 && firstReportOf(m_model, "lives below 0")) {
    debugLog("[KXComponentHealth] - %s: \"Lives\" %d is below 0; the first death ends the game",
             kx_document::describe(*m_model).c_str(), m_model->lives());
  }
}

void KXComponentHealth::setOwner(KXPObject* owner) {
  KXComponent::setOwner(owner);
  KXModelAnimation* animation = m_model != nullptr ? m_model->takingDamageAnimation() : nullptr;
  if (animation == nullptr || owner == nullptr || m_hitAnimation != nullptr) return;
  m_hitAnimation = new KXPAnimationObject(animation, owner, true);
  m_hitAnimation->setZOrder(owner->getZOrder());
  m_hitAnimation->setCompletionCallback(callfunc_selector(KXComponentHealth::hitAnimationDidEnd), this);
  m_hitAnimation->setVisible(false);
}

bool KXComponentHealth::damage(int amount, float seconds) {
  if (ticksNow() < m_invulnerableUntil) return false;
  m_health -= amount;
  if (m_health < 0) m_health = 0;
  // Whole milliseconds; a delay that is no number or below zero protects nothing.
  const double milliseconds = static_cast<double>(seconds) * 1000.0;
  // 0.25 s becomes 250 ms and, on the next line, a deadline 2,500,000 ticks ahead; 0 ms gives a
  // deadline of now, which blocks no later hit.
  const std::int64_t whole = milliseconds > 0.0 && milliseconds < 1e15 ? static_cast<std::int64_t>(milliseconds) : 0;
  m_invulnerableUntil = ticksNow() + whole * kTicksPerMillisecond;
  if (KXModelSound* sound = m_model != nullptr ? m_model->takingDamageSound() : nullptr) sound->playEffect(false);
  if (m_hitAnimation != nullptr) {
    m_hitAnimation->restart();
    if (auto* asset = dynamic_cast<KXPObjectAsset*>(owner())) asset->addLayerNode(kHitLayerKey, m_hitAnimation);
  }
  return true;
}

void KXComponentHealth::startDeath() {
  if (m_dying) return;
  m_dying = true;
  m_deathCountdown = m_model != nullptr ? m_model->deathDelay() : 0.0f;
}

void KXComponentHealth::update(float dt) {
  if (!m_dying) return;
  // With a delay of 0.5 s and steps of 0.2 s the third update reaches -0.1 and marks the owner;
  // exactly 0 is also the end.
  m_deathCountdown -= dt;
  // A delay that is no number counts as none.
  if (m_deathCountdown > 0.0f) return;
  if (auto* asset = dynamic_cast<KXPObjectAsset*>(owner())) asset->markForDeath();
  // Cleared so that later updates do not mark the owner again.
  m_dying = false;
}

void KXComponentHealth::hitAnimationDidEnd() { hideHitAnimation(); }

void KXComponentHealth::ownerStateChanged() {
  if (owner() == nullptr || owner()->state() != KXPObjectStateDying) return;
  if (m_hitAnimation != nullptr && m_hitAnimation->childCount() > 0) hideHitAnimation();
}

void KXComponentHealth::hideHitAnimation() {
  if (m_hitAnimation == nullptr) return;
  if (auto* asset = dynamic_cast<KXPObjectAsset*>(owner())) asset->removeLayerNode(kHitLayerKey, m_hitAnimation);
  m_hitAnimation->setVisible(false);
}
