#pragma once

#include <string>

#include "engine/base/CCGeometry.h"
#include "engine/base/ccTypes.h"
#include "model/catalogue/KXModelObjectAsset.h"
#include "model/core/KXModelLinkTargets.h"

class KXPAttributeBoolean;
class KXPAttributeEnum;
class KXPAttributeFloat;
class KXPAttributeGradient;
class KXPAttributeGroup;
class KXPAttributePoint;
class KXPAttributeSprite;

// One particle system of a particles object: its texture and every property the engine's particle
// system takes. Values that vary per particle keep their variance as the attribute's variable value;
// the variance of the inherited "Position" is the spread of the emission point.
class KXModelObjectAssetParticlesEmitter : public KXModelObjectAsset, public KXParticlesEmitterLinkTarget {
 public:
  static constexpr const char* kClassName = "KXModelObjectAssetParticlesEmitter";
  static constexpr const char* kImage = "Image";
  static constexpr const char* kTexture = "Texture";
  static constexpr const char* kProperties = "Properties";
  static constexpr const char* kTotalParticles = "Total Particles";
  static constexpr const char* kEmissionRate = "Emission Rate";
  static constexpr const char* kBlendAdditive = "Blend Additive";
  static constexpr const char* kStartSize = "Start Size";
  static constexpr const char* kEndSize = "End Size";
  static constexpr const char* kStartSpin = "Start Spin";
  static constexpr const char* kEndSpin = "End Spin";
  static constexpr const char* kGravity = "Gravity";
  static constexpr const char* kRadialAcceleration = "Radial Acceleration";
  static constexpr const char* kSpeed = "Speed";
  static constexpr const char* kAngle = "Angle";
  static constexpr const char* kLife = "Life";
  static constexpr const char* kColor = "Color";
  static constexpr const char* kColorVariation = "Color Variation";
  static constexpr const char* kPositionType = "Position Type";
  // "Position Type" keys.
  static constexpr const char* kPositionTypeFree = "kCCPositionTypeFree";
  static constexpr const char* kPositionTypeRelative = "kCCPositionTypeRelative";
  static constexpr const char* kPositionTypeGrouped = "kCCPositionTypeGrouped";

  KXModelObjectAssetParticlesEmitter();

  // The container whose picture each particle shows; null when none is linked (then the effect makes
  // no particle system).
  KXModelSpriteContainer* texture() const;
  // Truncated toward zero, saturating.
  int totalParticles() const;
  float emissionRate() const;  // particles per second
  bool blendAdditive() const;
  float startSize() const;  // points
  float startSizeVariance() const;
  float endSize() const;
  float endSizeVariance() const;
  float startSpin() const;  // degrees
  float startSpinVariance() const;
  float endSpin() const;
  float endSpinVariance() const;
  cc::CCPoint gravity() const;
  float radialAcceleration() const;
  float radialAccelerationVariance() const;
  float speed() const;
  float speedVariance() const;
  float angle() const;  // degrees
  float angleVariance() const;
  float life() const;  // seconds
  float lifeVariance() const;
  cc::CCPoint positionVariance() const;
  // The colour of the stop at exactly that position (0 start, 1 end); (0, 0, 0, 1) without one.
  cc::ccColor4F colorAt(float stop) const;
  cc::ccColor4F colorVariationAt(float stop) const;
  // The engine's position types: 1 relative, 2 grouped, 0 free (also for any other key).
  int positionType() const;

  KXPAttributeSprite* textureAttribute() const { return m_texture; }
  KXPAttributeGradient* colorAttribute() const { return m_color; }
  KXPAttributeGradient* colorVariationAttribute() const { return m_colorVariation; }

  cc::CCSize contentSize() const override;
  // A gradient the entry holds replaces the constructor's stops rather than joining them, so a stop
  // the document moved off an end leaves that end without a colour. A "Position Type" that is none of
  // its choices is reported.
  void loadAttributes(const cc::CCDictionary* entry) override;
  KXModel* clone() const override;

 private:
  KXPAttributeGroup* m_imageGroup;
  KXPAttributeSprite* m_texture;
  KXPAttributeGroup* m_properties;
  KXPAttributeFloat* m_totalParticles;
  KXPAttributeFloat* m_emissionRate;
  KXPAttributeBoolean* m_blendAdditive;
  KXPAttributeFloat* m_startSize;
  KXPAttributeFloat* m_endSize;
  KXPAttributeFloat* m_startSpin;
  KXPAttributeFloat* m_endSpin;
  KXPAttributePoint* m_gravity;
  KXPAttributeFloat* m_radialAcceleration;
  KXPAttributeFloat* m_speed;
  KXPAttributeFloat* m_angle;
  KXPAttributeFloat* m_life;
  KXPAttributeGradient* m_color;
  KXPAttributeGradient* m_colorVariation;
  KXPAttributeEnum* m_positionType;
};
