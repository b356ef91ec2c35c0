/*
 * Holds the settings of one particle system as attributes and hands them out as plain values. The
 * constructor declares each attribute with its default, loadAttributes() lays a document entry
 * over them, and the getters read the attributes at call time, so nothing is cached. A value and
 * its variance live in one attribute, which is why pairs of getters share a field. Colours are
 * read from gradients at exact stops, and the position type is turned from a text key into a
 * number.
 */
#include "model/catalogue/KXModelObjectAssetParticlesEmitter.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGradient.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeSprite.h"

using namespace cc;
using namespace kx_attributes;

namespace {

const CCSize kContentSize(30.0f, 30.0f);
// Opaque black. It differs in alpha from the default stops of the variation gradient, which are
// zero in all four channels.
const ccColor4F kNoStop = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kTotalParticlesDefault = 150.0f;
constexpr float kLifeDefault = 3.0f;  // seconds

using Emitter = KXModelObjectAssetParticlesEmitter;

// Used both to fill the enumeration and to check a loaded key, so a new choice added here is
// accepted by both.
const EnumItems kPositionTypeItems = {{"Free", Emitter::kPositionTypeFree},
                                      {"Relative", Emitter::kPositionTypeRelative},
                                      {"Grouped", Emitter::kPositionTypeGrouped}};

// Value and variance: the variance is the attribute's variable value.
KXPAttributeFloat* addVaried(KXModel* emitter, const char* name, float value, float variance = 0.0f) {
  KXPAttributeFloat* attribute = addFloat(emitter, name, value, 1);
  // A variance of zero is not written, which leaves the attribute's own default variable value in
  // place.
  if (variance != 0.0f) attribute->setDefaultVariableValue(variance);
  return attribute;
}

// Sets a stop at both ends, so a new emitter answers for 0 and 1 without falling back to kNoStop.
KXPAttributeGradient* addGradient(KXModel* emitter, const char* name, const ccColor4F& start, const ccColor4F& end) {
  KXPAttributeGradient* attribute = emitter->addAttributeOfKind<KXPAttributeGradient>(name);
  attribute->setStop(0.0f, start);
  attribute->setStop(1.0f, end);
  return attribute;
}

ccColor4F stopOf(const KXPAttributeGradient* gradient, float stop) {
  // An exact lookup with no blending: the default colour gradient has stops at 0 and 1 only, so
  // asking for 0.5 gives kNoStop and not a grey.
  const ccColor4F* color = gradient->stopAt(stop);
  return color != nullptr ? *color : kNoStop;
}

}  // namespace

KXModelObjectAssetParticlesEmitter::KXModelObjectAssetParticlesEmitter() : KXModelObjectAsset(kClassName) {
  m_imageGroup = addAttributeOfKind<KXPAttributeGroup>(kImage);
  m_texture = addAttributeOfKind<KXPAttributeSprite>(kTexture);
  m_texture->setNeedsTexture(true);
  m_properties = addAttributeOfKind<KXPAttributeGroup>(kProperties);
  m_totalParticles = addFloat(this, kTotalParticles, kTotalParticlesDefault);
  // 150 particles over a life of 3 seconds gives 50 per second, the rate at which about 150 are
  // alive at once. The inner cast drops any fraction if the defaults change. This is worked out
  // once, so editing the total or the life later leaves the rate as it is.
  m_emissionRate =
      addFloat(this, kEmissionRate, static_cast<float>(static_cast<int>(kTotalParticlesDefault / kLifeDefault)));
  m_blendAdditive = addBoolean(this, kBlendAdditive, false);
  m_startSize = addVaried(this, kStartSize, 50.0f);
  m_endSize = addVaried(this, kEndSize, 50.0f);
  m_startSpin = addVaried(this, kStartSpin, 0.0f);
  m_endSpin = addVaried(this, kEndSpin, 0.0f);
  m_gravity = addPoint(this, kGravity, CCPointZero);
  m_radialAcceleration = addVaried(this, kRadialAcceleration, 0.0f);
  m_speed = addVaried(this, kSpeed, 60.0f, 20.0f);
  m_angle = addVaried(this, kAngle, 90.0f, 10.0f);
  m_life = addVaried(this, kLife, kLifeDefault, 0.25f);
  m_color = addGradient(this, kColor, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
  // Zero at both ends, alpha included, so colours do not vary until the gradient is edited.
  m_colorVariation = addGradient(this, kColorVariation, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
  m_positionType = addEnum(this, kPositionType, kPositionTypeItems);
  // Chosen explicitly, because "Free" and not "Relative" stands first in the list.
  m_positionType->setValue(kPositionTypeRelative);
  positionAttribute()->setFlags(1);
}

KXModelSpriteContainer* KXModelObjectAssetParticlesEmitter::texture() const {
  // The cast gives null for a missing link and also for a linked container of another class, so
  // callers need only one test.
  return dynamic_cast<KXModelSpriteContainer*>(m_texture->spriteContainer());
}

int KXModelObjectAssetParticlesEmitter::totalParticles() const { return m_totalParticles->intValue(); }
float KXModelObjectAssetParticlesEmitter::emissionRate() const { return m_emissionRate->value(); }
bool KXModelObjectAssetParticlesEmitter::blendAdditive() const { return m_blendAdditive->value(); }
float KXModelObjectAssetParticlesEmitter::startSize() const { return m_startSize->value(); }
float KXModelObjectAssetParticlesEmitter::startSizeVariance() const { return m_startSize->variableValue(); }
float KXModelObjectAssetParticlesEmitter::endSize() const { return m_endSize->value(); }
float KXModelObjectAssetParticlesEmitter::endSizeVariance() const { return m_endSize->variableValue(); }
float KXModelObjectAssetParticlesEmitter::startSpin() const { return m_startSpin->value(); }
float KXModelObjectAssetParticlesEmitter::startSpinVariance() const { return m_startSpin->variableValue(); }
float KXModelObjectAssetParticlesEmitter::endSpin() const { return m_endSpin->value(); }
float KXModelObjectAssetParticlesEmitter::endSpinVariance() const { return m_endSpin->variableValue(); }
CCPoint KXModelObjectAssetParticlesEmitter::gravity() const { return m_gravity->value(); }
float KXModelObjectAssetParticlesEmitter::radialAcceleration() const { return m_radialAcceleration->value(); }
float KXModelObjectAssetParticlesEmitter::radialAccelerationVariance() const {
  return m_radialAcceleration->variableValue();
}
float KXModelObjectAssetParticlesEmitter::speed() const { return m_speed->value(); }
float KXModelObjectAssetParticlesEmitter::speedVariance() const { return m_speed->variableValue(); }
float KXModelObjectAssetParticlesEmitter::angle() const { return m_angle->value(); }
float KXModelObjectAssetParticlesEmitter::angleVariance() const { return m_angle->variableValue(); }
float KXModelObjectAssetParticlesEmitter::life() const { return m_life->value(); }
float KXModelObjectAssetParticlesEmitter::lifeVariance() const { return m_life->variableValue(); }
CCPoint KXModelObjectAssetParticlesEmitter::positionVariance() const { return positionAttribute()->variableValue(); }

ccColor4F KXModelObjectAssetParticlesEmitter::colorAt(float stop) const { return stopOf(m_color, stop); }

ccColor4F KXModelObjectAssetParticlesEmitter::colorVariationAt(float stop) const {
  return stopOf(m_colorVariation, stop);
}

int KXModelObjectAssetParticlesEmitter::positionType() const {
  const std::string& key = m_positionType->value();
  // Only two keys are compared. "Free" needs no test of its own, and an unknown key that
  // loadAttributes() has reported still behaves as free.
  if (key == kPositionTypeRelative) return 1;
  if (key == kPositionTypeGrouped) return 2;
  return 0;
}

CCSize KXModelObjectAssetParticlesEmitter::contentSize() const { return kContentSize; }

void KXModelObjectAssetParticlesEmitter::loadAttributes(const CCDictionary* entry) {
  if (entry != nullptr) {
    for (KXPAttributeGradient* gradient : {m_color, m_colorVariation}) {
      const CCDictionary* value = dynamic_cast<const CCDictionary*>(entry->objectForKey(gradient->name()));
      // The default stops go only when the entry really brings a "gradients" array; a missing or
      // malformed value keeps them. With stops at 0.2 and 1 in the entry, the white default at 0
      // is removed, so colorAt(0) then gives kNoStop.
      if (value != nullptr && dynamic_cast<const CCArray*>(value->objectForKey("gradients")) != nullptr) {
        gradient->removeAllStops();
      }
    }
  }
  // Must follow the clearing above, which would otherwise wipe the stops just loaded.
  KXModelObjectAsset::loadAttributes(entry);
  // Comes after the load so that it checks the key taken from the entry, not the constructor's
  // choice.
  kx_catalogue::reportUnknownKey(m_positionType, kPositionTypeItems);
}

KXModel* KXModelObjectAssetParticlesEmitter::clone() const {
  return registerCopy(new KXModelObjectAssetParticlesEmitter());
}
