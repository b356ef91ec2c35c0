#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/ccTypes.h"
#include "engine/scene/CCNode.h"

namespace cc {

class CCTexture2D;

// Emitter modes: only gravity is supported.
enum {
  kCCParticleModeGravity = 0,
  kCCParticleModeRadius = 1,
};

// Where emitted particles live: free in the world where they were emitted, relative to the
// system's parent, or grouped with the system (moving with it).
enum tCCPositionType {
  kCCPositionTypeFree = 0,
  kCCPositionTypeRelative = 1,
  kCCPositionTypeGrouped = 2,
};

constexpr float kCCParticleDurationInfinity = -1.0f;
// An end size of this value keeps each particle at its start size.
constexpr float kCCParticleStartSizeEqualToEndSize = -1.0f;

// Engine addition: one live particle as the system would draw it now.
struct CCParticleState {
  CCPoint position;  // in the system's own space, after its position type moved it
  float size;        // points
  float rotation;    // degrees, clockwise
  ccColor4F color;
  float timeToLive;  // seconds
};

// Textured quads emitted from the node's origin in gravity mode. Its owner ticks it with update(dt):
// it never schedules itself, so entering a scene or moving to another parent starts no ticking.
//
// Each update: while active and below capacity, emission-rate particles per second are added (the
// time kept past the last one carries over); each starts at posVar x random(-1, 1) per axis, moving
// at speed along angle (degrees, counter-clockwise from +x), with life, sizes, spins and colours each
// the value +/- its variance (colours clamped to 0 to 1, sizes and life at least 0; an end size of -1
// keeps the start size). Live particles then get gravity plus the radial acceleration (away from the
// origin) added to their velocity and move; colour, size and spin go linearly to their end values over
// the life; a particle whose life is over goes. The quads are drawn under the node's transform,
// additive blending optional. Random numbers come from the system's own generator.
class CCParticleSystemQuad : public CCNode {
 public:
  CCParticleSystemQuad();
  ~CCParticleSystemQuad() override;

  // Null, with a log line, for no particles.
  static CCParticleSystemQuad* createWithTotalParticles(int numberOfParticles);
  // False, with a log line, for 0 or fewer particles; the system is then to be released.
  virtual bool initWithTotalParticles(int numberOfParticles);

  void setEmitterMode(int mode);
  int getEmitterMode() const { return kCCParticleModeGravity; }
  // Seconds of emission, kCCParticleDurationInfinity (the default) for no end.
  void setDuration(float duration) { m_fDuration = duration; }
  float getDuration() const { return m_fDuration; }

  // Retained.
  void setTexture(CCTexture2D* texture);
  CCTexture2D* getTexture() const { return m_pTexture; }
  // The capacity; changing it restarts the system (live particles go). Refused, with a log line, for 0
  // or fewer; limited to kMaxParticles.
  void setTotalParticles(int totalParticles);
  int getTotalParticles() const { return m_nTotalParticles; }
  // Particles per second; 0 stops emission. A negative rate is read as 0, with a log line.
  void setEmissionRate(float rate);
  float getEmissionRate() const { return m_fEmissionRate; }
  // Additive blending (GL_SRC_ALPHA, GL_ONE) instead of the premultiplied default.
  void setBlendAdditive(bool additive) { m_bBlendAdditive = additive; }
  bool isBlendAdditive() const { return m_bBlendAdditive; }
  void setPositionType(tCCPositionType type);
  tCCPositionType getPositionType() const { return m_ePositionType; }

  void setPosVar(const CCPoint& variance) { m_tPosVar = variance; }
  const CCPoint& getPosVar() const { return m_tPosVar; }
  void setStartSize(float size) { m_fStartSize = size; }
  float getStartSize() const { return m_fStartSize; }
  void setStartSizeVar(float variance) { m_fStartSizeVar = variance; }
  float getStartSizeVar() const { return m_fStartSizeVar; }
  void setEndSize(float size) { m_fEndSize = size; }
  float getEndSize() const { return m_fEndSize; }
  void setEndSizeVar(float variance) { m_fEndSizeVar = variance; }
  float getEndSizeVar() const { return m_fEndSizeVar; }
  // Degrees.
  void setStartSpin(float spin) { m_fStartSpin = spin; }
  float getStartSpin() const { return m_fStartSpin; }
  void setStartSpinVar(float variance) { m_fStartSpinVar = variance; }
  float getStartSpinVar() const { return m_fStartSpinVar; }
  void setEndSpin(float spin) { m_fEndSpin = spin; }
  float getEndSpin() const { return m_fEndSpin; }
  void setEndSpinVar(float variance) { m_fEndSpinVar = variance; }
  float getEndSpinVar() const { return m_fEndSpinVar; }
  // Points per second squared.
  void setGravity(const CCPoint& gravity) { m_tGravity = gravity; }
  const CCPoint& getGravity() const { return m_tGravity; }
  void setRadialAccel(float acceleration) { m_fRadialAccel = acceleration; }
  float getRadialAccel() const { return m_fRadialAccel; }
  void setRadialAccelVar(float variance) { m_fRadialAccelVar = variance; }
  float getRadialAccelVar() const { return m_fRadialAccelVar; }
  // Points per second.
  void setSpeed(float speed) { m_fSpeed = speed; }
  float getSpeed() const { return m_fSpeed; }
  void setSpeedVar(float variance) { m_fSpeedVar = variance; }
  float getSpeedVar() const { return m_fSpeedVar; }
  // Degrees.
  void setAngle(float angle) { m_fAngle = angle; }
  float getAngle() const { return m_fAngle; }
  void setAngleVar(float variance) { m_fAngleVar = variance; }
  float getAngleVar() const { return m_fAngleVar; }
  // Seconds. A life of 0 or less is read as 0, with a log line: such particles are never shown.
  void setLife(float life);
  float getLife() const { return m_fLife; }
  void setLifeVar(float variance) { m_fLifeVar = variance; }
  float getLifeVar() const { return m_fLifeVar; }
  void setStartColor(const ccColor4F& color) { m_tStartColor = color; }
  const ccColor4F& getStartColor() const { return m_tStartColor; }
  void setStartColorVar(const ccColor4F& variance) { m_tStartColorVar = variance; }
  const ccColor4F& getStartColorVar() const { return m_tStartColorVar; }
  void setEndColor(const ccColor4F& color) { m_tEndColor = color; }
  const ccColor4F& getEndColor() const { return m_tEndColor; }
  void setEndColorVar(const ccColor4F& variance) { m_tEndColorVar = variance; }
  const ccColor4F& getEndColorVar() const { return m_tEndColorVar; }

  // Emission starts again and live particles go.
  void resetSystem();
  // Emission stops; live particles die out.
  void stopSystem();
  bool isActive() const { return m_bActive; }
  bool isFull() const { return m_nParticleCount >= m_nTotalParticles; }
  unsigned int getParticleCount() const { return static_cast<unsigned int>(m_nParticleCount); }

  // One step of dt seconds (0 is fine: nothing moves, nothing is emitted).
  void update(float dt) override;
  void draw() override;

  // Engine additions for tests: live particle index (0 to getParticleCount() - 1), and the seed of
  // the system's random numbers.
  CCParticleState getParticle(unsigned int index);
  void setRandomSeed(std::uint32_t seed);

  // The largest capacity a system takes.
  static constexpr int kMaxParticles = 100000;

 private:
  struct Particle {
    CCPoint pos;       // in the system's space, relative to its origin
    CCPoint startPos;  // free: the origin in the world at emission; relative: the position in the parent
    CCPoint dir;       // points per second
    ccColor4F color;
    ccColor4F deltaColor;  // per second
    float size;
    float deltaSize;  // per second
    float rotation;   // degrees
    float deltaRotation;
    float timeToLive;  // seconds
    float radialAccel;
  };

  // Where particles that do not move with the system are kept: its origin now in that space, and the
  // inverse of the system's scale and rotation relative to it, which turns a move of the origin there
  // into the system's own units.
  struct Frame {
    CCPoint origin;
    float a, b, c, d;  // inverse linear part
  };

  float random11();
  void addParticle(const CCPoint& origin);
  Frame currentFrame();
  // Where a particle is drawn in the system's space.
  CCPoint drawnPosition(const Particle& particle, const Frame& frame) const;

  CCTexture2D* m_pTexture = nullptr;  // retained
  std::vector<Particle> m_particles;  // the first m_nParticleCount are live
  int m_nParticleCount = 0;
  int m_nTotalParticles = 0;
  float m_fEmissionRate = 0.0f;
  float m_fEmitCounter = 0.0f;  // seconds of emission not yet turned into particles
  float m_fElapsed = 0.0f;      // seconds since the start
  float m_fDuration = kCCParticleDurationInfinity;
  bool m_bActive = true;
  bool m_bBlendAdditive = false;
  tCCPositionType m_ePositionType = kCCPositionTypeFree;
  CCPoint m_tPosVar;
  float m_fStartSize = 0.0f;
  float m_fStartSizeVar = 0.0f;
  float m_fEndSize = 0.0f;
  float m_fEndSizeVar = 0.0f;
  float m_fStartSpin = 0.0f;
  float m_fStartSpinVar = 0.0f;
  float m_fEndSpin = 0.0f;
  float m_fEndSpinVar = 0.0f;
  CCPoint m_tGravity;
  float m_fRadialAccel = 0.0f;
  float m_fRadialAccelVar = 0.0f;
  float m_fSpeed = 0.0f;
  float m_fSpeedVar = 0.0f;
  float m_fAngle = 0.0f;
  float m_fAngleVar = 0.0f;
  float m_fLife = 0.0f;
  float m_fLifeVar = 0.0f;
  ccColor4F m_tStartColor{1.0f, 1.0f, 1.0f, 1.0f};
  ccColor4F m_tStartColorVar{0.0f, 0.0f, 0.0f, 0.0f};
  ccColor4F m_tEndColor{1.0f, 1.0f, 1.0f, 1.0f};
  ccColor4F m_tEndColorVar{0.0f, 0.0f, 0.0f, 0.0f};
  std::uint64_t m_uRandomState = 0;
};

}  // namespace cc
