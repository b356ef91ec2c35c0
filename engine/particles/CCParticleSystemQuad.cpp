/*
 * Simulates a gravity-driven particle emitter and draws its live particles as textured quads
 * through the shared batch. update first emits from banked time, then ages and moves the
 * particles; draw and getParticle read the result. Live particles fill the first m_nParticleCount
 * slots of m_particles, and the slots behind them are leftovers for reuse. Positions are kept
 * relative to the emitter's origin at birth; currentFrame and drawnPosition work out, when read,
 * how far that origin has moved since.
 */
#include "engine/particles/CCParticleSystemQuad.h"

#include <algorithm>
#include <cmath>

#include "engine/gl/CCGL.h"
#include "engine/gl/CCShaderCache.h"
#include "engine/gl/QuadBatch.h"
#include "engine/gl/ccGLStateCache.h"
#include "engine/gl/kmGL.h"
#include "engine/textures/CCTexture2D.h"
#include "platform/DebugLog.h"

namespace cc {

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;

// Systems made one after another get different random sequences.
std::uint64_t s_nextSeed = 0x243F6A8885A308D3ull;

float clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

unsigned char toByte(float value) { return static_cast<unsigned char>(clamp01(value) * 255.0f + 0.5f); }

}  // namespace

CCParticleSystemQuad::CCParticleSystemQuad() {
  s_nextSeed += 0x9E3779B97F4A7C15ull;
  m_uRandomState = s_nextSeed;
}

CCParticleSystemQuad::~CCParticleSystemQuad() { CC_SAFE_RELEASE(m_pTexture); }

CCParticleSystemQuad* CCParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
  CCParticleSystemQuad* system = new CCParticleSystemQuad();
  if (!system->initWithTotalParticles(numberOfParticles)) {
    system->release();
    return nullptr;
  }
  system->autorelease();
  return system;
}

bool CCParticleSystemQuad::initWithTotalParticles(int numberOfParticles) {
  if (numberOfParticles <= 0) {
    debugLog("[CCParticleSystemQuad] a system of %d particles is refused", numberOfParticles);
    return false;
  }
  if (!CCNode::init()) return false;
  if (numberOfParticles > kMaxParticles) {
    debugLog("[CCParticleSystemQuad] %d particles limited to %d", numberOfParticles, kMaxParticles);
    numberOfParticles = kMaxParticles;
  }
  m_nTotalParticles = numberOfParticles;
  m_particles.clear();
  m_particles.reserve(static_cast<size_t>(std::min(numberOfParticles, 1024)));
  resetSystem();
  return true;
}

void CCParticleSystemQuad::setEmitterMode(int mode) {
  if (mode != kCCParticleModeGravity)
    debugLog("[CCParticleSystemQuad] emitter mode %d unsupported: gravity kept", mode);
}

void CCParticleSystemQuad::setTexture(CCTexture2D* texture) {
  // Retained before the old one is released, so that setting the same texture again cannot free
  // it.
  CC_SAFE_RETAIN(texture);
  CC_SAFE_RELEASE(m_pTexture);
  m_pTexture = texture;
}

void CCParticleSystemQuad::setTotalParticles(int totalParticles) {
  if (totalParticles <= 0) {
    debugLog("[CCParticleSystemQuad] a capacity of %d particles is refused: %d kept", totalParticles,
             m_nTotalParticles);
    return;
  }
  if (totalParticles > kMaxParticles) {
    debugLog("[CCParticleSystemQuad] %d particles limited to %d", totalParticles, kMaxParticles);
    totalParticles = kMaxParticles;
  }
  m_nTotalParticles = totalParticles;
  // Gives up the slots beyond the new capacity. The reset below then drops the live particles, so
  // the count cannot point past the slots left.
  if (m_particles.size() > static_cast<size_t>(totalParticles)) m_particles.resize(static_cast<size_t>(totalParticles));
  resetSystem();
}

void CCParticleSystemQuad::setEmissionRate(float rate) {
  if (!(rate >= 0.0f)) {
    debugLog("[CCParticleSystemQuad] emission rate %f read as 0", static_cast<double>(rate));
    rate = 0.0f;
  }
  m_fEmissionRate = rate;
}

void CCParticleSystemQuad::setPositionType(tCCPositionType type) {
  if (type != kCCPositionTypeFree && type != kCCPositionTypeRelative && type != kCCPositionTypeGrouped) {
    debugLog("[CCParticleSystemQuad] unknown position type %d read as free", static_cast<int>(type));
    type = kCCPositionTypeFree;
  }
  m_ePositionType = type;
}

void CCParticleSystemQuad::setLife(float life) {
  if (!(life > 0.0f)) {
    debugLog("[CCParticleSystemQuad] life %f: particles without life are never shown", static_cast<double>(life));
    life = 0.0f;
  }
  m_fLife = life;
}

// Drops the live particles by count alone, leaving their slots for reuse. The random sequence is
// not restarted.
void CCParticleSystemQuad::resetSystem() {
  m_bActive = true;
  m_fElapsed = 0.0f;
  m_fEmitCounter = 0.0f;
  m_nParticleCount = 0;
}

// Ends emission only: live particles keep moving in update until their life runs out.
void CCParticleSystemQuad::stopSystem() {
  m_bActive = false;
  m_fElapsed = m_fDuration;
  m_fEmitCounter = 0.0f;
}

// Equal seeds give equal sequences, which makes a run repeatable; the xor keeps different seeds
// different.
void CCParticleSystemQuad::setRandomSeed(std::uint32_t seed) { m_uRandomState = 0x9E3779B97F4A7C15ull ^ seed; }

float CCParticleSystemQuad::random11() {
  // splitmix64: fast, and good enough for where sparks fly.
  std::uint64_t z = (m_uRandomState += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits fit a float exactly. They run from 0 to 16777215, so the result goes from -1
  // to just under 1, and 8388608 gives 0.
  return static_cast<float>(z >> 40) / 8388608.0f - 1.0f;
}

CCParticleSystemQuad::Frame CCParticleSystemQuad::currentFrame() {
  Frame frame{CCPointZero, 1.0f, 0.0f, 0.0f, 1.0f};
  if (m_ePositionType == kCCPositionTypeGrouped) return frame;
  CCAffineTransform transform;
  // Free measures the origin in the world, so moving an ancestor also leaves particles behind;
  // relative measures it in the parent, so only the node's own movement does.
  if (m_ePositionType == kCCPositionTypeFree) {
    transform = nodeToWorldTransform();
    frame.origin = CCPoint(transform.tx, transform.ty);
  } else {
    transform = nodeToParentTransform();
    frame.origin = m_obPosition;
  }
  const float determinant = transform.a * transform.d - transform.b * transform.c;
  if (std::fabs(determinant) < 1e-12f) {
    // A system scaled to nothing shows nothing either way.
    frame.a = frame.d = 0.0f;
    return frame;
  }
  // The inverse of the transform's 2 x 2 part, which turns a move in world or parent units into
  // the system's own. At scale 2 the determinant is 4 and a is 2 / 4 = 0.5, so a move of 10 counts
  // as 5.
  frame.a = transform.d / determinant;
  frame.b = -transform.b / determinant;
  frame.c = -transform.c / determinant;
  frame.d = transform.a / determinant;
  return frame;
}

CCPoint CCParticleSystemQuad::drawnPosition(const Particle& particle, const Frame& frame) const {
  if (m_ePositionType == kCCPositionTypeGrouped) return particle.pos;
  // The origin's move since the emission, in the system's own units, is taken back.
  const CCPoint moved = frame.origin - particle.startPos;
  // A particle at (3, 0) whose origin has since moved 5 own units to the right is drawn at (-2,
  // 0), so it stays put while the system moves on.
  return CCPoint(particle.pos.x - (frame.a * moved.x + frame.c * moved.y),
                 particle.pos.y - (frame.b * moved.x + frame.d * moved.y));
}

void CCParticleSystemQuad::addParticle(const CCPoint& origin) {
  const float life = std::max(0.0f, m_fLife + m_fLifeVar * random11());
  Particle particle;
  particle.timeToLive = life;
  particle.pos = CCPoint(m_tPosVar.x * random11(), m_tPosVar.y * random11());
  particle.startPos = origin;

  auto colour = [this](const ccColor4F& base, const ccColor4F& variance) {
    return ccColor4F{clamp01(base.r + variance.r * random11()), clamp01(base.g + variance.g * random11()),
                     clamp01(base.b + variance.b * random11()), clamp01(base.a + variance.a * random11())};
  };
  const ccColor4F start = colour(m_tStartColor, m_tStartColorVar);
  const ccColor4F end = colour(m_tEndColor, m_tEndColorVar);
  const float startSize = std::max(0.0f, m_fStartSize + m_fStartSizeVar * random11());
  float endSize = startSize;
  // When the end size is tied to the start size no number is drawn for it, so the draws that
  // follow come one place earlier in the sequence.
  if (m_fEndSize != kCCParticleStartSizeEqualToEndSize) {
    endSize = std::max(0.0f, m_fEndSize + m_fEndSizeVar * random11());
  }
  const float startSpin = m_fStartSpin + m_fStartSpinVar * random11();
  const float endSpin = m_fEndSpin + m_fEndSpinVar * random11();
  const float angle = (m_fAngle + m_fAngleVar * random11()) * kRadiansPerDegree;
  const float speed = m_fSpeed + m_fSpeedVar * random11();
  particle.radialAccel = m_fRadialAccel + m_fRadialAccelVar * random11();
  particle.dir = CCPoint(std::cos(angle) * speed, std::sin(angle) * speed);
  // Every draw is made (the sequence stays the same), but a particle without life never shows.
  if (!(life > 0.0f)) return;

  particle.color = start;
  // Rates per second over the particle's own life: going from size 10 to 4 in 2 seconds gives -3.
  // The return above keeps life from being 0 here.
  particle.deltaColor =
      ccColor4F{(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life, (end.a - start.a) / life};
  particle.size = startSize;
  particle.deltaSize = (endSize - startSize) / life;
  particle.rotation = startSpin;
  particle.deltaRotation = (endSpin - startSpin) / life;
  if (static_cast<size_t>(m_nParticleCount) < m_particles.size()) {
    m_particles[static_cast<size_t>(m_nParticleCount)] = particle;
  } else {
    m_particles.push_back(particle);
  }
  ++m_nParticleCount;
}

void CCParticleSystemQuad::update(float dt) {
  // A negative or non-finite step counts as no time, so it cannot spoil the stored positions and
  // ages.
  if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
  // With a rate of 0 the whole block is skipped, so the elapsed time stands still too and the
  // duration does not run out.
  if (m_bActive && m_fEmissionRate > 0.0f) {
    const float interval = 1.0f / m_fEmissionRate;
    // Time is only banked below capacity, or a full system would burst once it had room again.
    if (m_nParticleCount < m_nTotalParticles) m_fEmitCounter += dt;
    if (m_nParticleCount < m_nTotalParticles && m_fEmitCounter > interval) {
      const Frame frame = currentFrame();
      // At 10 particles a second the interval is 0.1: a bank of 0.25 emits two and keeps about
      // 0.05 for the next update.
      while (m_nParticleCount < m_nTotalParticles && m_fEmitCounter > interval) {
        addParticle(frame.origin);
        m_fEmitCounter -= interval;
      }
    }
    m_fElapsed += dt;
    if (m_fDuration != kCCParticleDurationInfinity && m_fDuration < m_fElapsed) stopSystem();
  }

  // Particles emitted just above take part at once and age by the full step.
  for (int i = 0; i < m_nParticleCount;) {
    Particle& particle = m_particles[static_cast<size_t>(i)];
    particle.timeToLive -= dt;
    if (!(particle.timeToLive > 0.0f)) {
      // The last live particle takes the place of the dead one.
      particle = m_particles[static_cast<size_t>(--m_nParticleCount)];
      continue;
    }
    CCPoint acceleration = m_tGravity;
    // The exact centre has no outward direction, and the length would be 0. Elsewhere, position
    // (3, 4) has length 5, and a radial acceleration of 10 adds (6, 8).
    if (particle.pos.x != 0.0f || particle.pos.y != 0.0f) {
      const float length = std::sqrt(particle.pos.x * particle.pos.x + particle.pos.y * particle.pos.y);
      acceleration = acceleration + particle.pos * (particle.radialAccel / length);
    }
    particle.dir = particle.dir + acceleration * dt;
    particle.pos = particle.pos + particle.dir * dt;
    // Colours are not clamped here; draw does that when it makes bytes.
    particle.color.r += particle.deltaColor.r * dt;
    particle.color.g += particle.deltaColor.g * dt;
    particle.color.b += particle.deltaColor.b * dt;
    particle.color.a += particle.deltaColor.a * dt;
    particle.size = std::max(0.0f, particle.size + particle.deltaSize * dt);
    particle.rotation += particle.deltaRotation * dt;
    ++i;
  }
}

CCParticleState CCParticleSystemQuad::getParticle(unsigned int index) {
  // Slots past the live count may hold dead particles, so they yield a default state. An index can
  // name another particle after an update, since dead ones are replaced.
  if (index >= static_cast<unsigned int>(m_nParticleCount)) return CCParticleState{};
  const Particle& particle = m_particles[index];
  const Frame frame = currentFrame();
  return CCParticleState{drawnPosition(particle, frame), particle.size, particle.rotation, particle.color,
                         particle.timeToLive};
}

void CCParticleSystemQuad::draw() {
  if (m_nParticleCount == 0 || m_pTexture == nullptr) return;
  const ccBlendFunc blend =
      m_bBlendAdditive ? ccBlendFunc{GL_SRC_ALPHA, GL_ONE} : ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST};
  const QuadBatchState state = m_pTexture->batchState(CCShaderCache::sharedShaderCache()->spriteProgram(), blend);
  // A texture without a name stops the drawing only when there is a GL context; without one the
  // quads are still appended.
  if (state.textureName == 0 && ccGLContextAvailable()) return;
  // The premultiplied pair needs premultiplied colours; the additive pair weighs by alpha itself.
  const bool premultiply = !m_bBlendAdditive;
  const Frame frame = currentFrame();
  const float* m = kmGLTopMatrix(KM_GL_MODELVIEW).mat;
  QuadBatch& batch = QuadBatch::shared();
  for (int i = 0; i < m_nParticleCount; ++i) {
    const Particle& particle = m_particles[static_cast<size_t>(i)];
    const CCPoint position = drawnPosition(particle, frame);
    const float half = particle.size * 0.5f;
    // Half extents along the particle's own axes, turned clockwise by its rotation.
    float acrossX = half;
    float acrossY = 0.0f;
    // At a rotation of 90 the angle is -90 degrees: across becomes (0, -half) and up (half, 0), so
    // the image's right side points down.
    if (particle.rotation != 0.0f) {
      const float radians = -particle.rotation * kRadiansPerDegree;
      acrossX = half * std::cos(radians);
      acrossY = half * std::sin(radians);
    }
    const float upX = -acrossY;
    const float upY = acrossX;
    // Into eye space: the centre, and both axes through the model-view's linear part.
    const float centreX = m[0] * position.x + m[4] * position.y + m[12];
    const float centreY = m[1] * position.x + m[5] * position.y + m[13];
    const float ax = m[0] * acrossX + m[4] * acrossY;
    const float ay = m[1] * acrossX + m[5] * acrossY;
    const float ux = m[0] * upX + m[4] * upY;
    const float uy = m[1] * upX + m[5] * upY;

    const float alpha = clamp01(particle.color.a);
    // With alpha 0.5, a red of 1 becomes 128 when premultiplied and stays 255 in the additive
    // case; the alpha byte is 128 in both.
    const float scale = premultiply ? alpha : 1.0f;
    const unsigned char r = toByte(particle.color.r * scale);
    const unsigned char g = toByte(particle.color.g * scale);
    const unsigned char b = toByte(particle.color.b * scale);
    const unsigned char a = toByte(alpha);

    Quad* out = batch.appendQuad(state);
    // The corners are the centre plus or minus both axes. The last coordinate is 0 at the top
    // corners and 1 at the bottom, so the texture's v runs downwards.
    out->bl = QuadVertex{centreX - ax - ux, centreY - ay - uy, r, g, b, a, 0.0f, 1.0f};
    out->br = QuadVertex{centreX + ax - ux, centreY + ay - uy, r, g, b, a, 1.0f, 1.0f};
    out->tl = QuadVertex{centreX - ax + ux, centreY - ay + uy, r, g, b, a, 0.0f, 0.0f};
    out->tr = QuadVertex{centreX + ax + ux, centreY + ay + uy, r, g, b, a, 1.0f, 0.0f};
  }
}

}  // namespace cc
