#pragma once
// KXComponentHealth plays a KXModelComponentHealth: hit points, invulnerability after a hit, the hit's
// sound and animation, and a timed death of its owner.

#include <cstdint>

#include "runtime/components/KXComponent.h"

class KXModelComponentHealth;
class KXPAnimationObject;

// The collision damage rule is its only caller from outside: it deals damage and starts the death
// once no health is left. The death itself is the owner's: after the model's delay the component only
// marks the owner for death. The lives of a character are not kept here but in the health model, which
// the game field reads.
//
// The invulnerability after a hit runs on a clock of its own (100-nanosecond ticks of a monotonic
// clock): it runs on while the game is paused and does not depend on the frame rate.
class KXComponentHealth : public KXComponent {
 public:
  KXComponentHealth() = default;
  ~KXComponentHealth() override;

  // Health := the model's "Health".
  void initWithModel(KXModelComponent* model) override;
  // The "Taking Damage Anim." playback, hidden, at the owner's z-order.
  void setOwner(KXPObject* owner) override;
  // Seconds: the death countdown; at its end the owner is marked for death.
  void update(float dt) override;
  // A dying owner takes the hit animation off its layers.
  void ownerStateChanged() override;
  KXComponentHealth* asHealth() override { return this; }

  // False, changing nothing, while invulnerable. Otherwise the health drops by the amount (never below
  // 0), the owner is invulnerable for the seconds (whole milliseconds), the hit sound plays and the hit
  // animation shows in place of the owner's own until it ends.
  bool damage(int amount, float seconds);
  // The countdown to the death starts from "Death Delay"; nothing while it runs.
  void startDeath();
  // The hit animation's end: it leaves the owner's layers.
  void hitAnimationDidEnd();

  int health() const { return m_health; }
  bool isDying() const { return m_dying; }
  float deathCountdown() const { return m_deathCountdown; }  // seconds
  KXPAnimationObject* hitAnimation() const { return m_hitAnimation; }
  // The clock of the invulnerability, in 100-nanosecond ticks.
  static std::int64_t ticksNow();

 private:
  void hideHitAnimation();

  KXModelComponentHealth* m_model = nullptr;     // not retained: the controller keeps it until clean
  KXPAnimationObject* m_hitAnimation = nullptr;  // retained
  int m_health = 0;
  bool m_dying = false;
  float m_deathCountdown = 0.0f;         // seconds
  std::int64_t m_invulnerableUntil = 0;  // ticks
};
