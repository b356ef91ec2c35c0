#pragma once

#include <vector>

#include "model/catalogue/KXModelObjectAsset.h"

class KXModelObjectAssetParticlesEmitter;
class KXPAttributeGroup;
class KXPAttributeParticlesEmitters;

// A particle effect placed on the game field: one engine particle system per emitter model it lists.
// Registering it registers its emitters too, and removing it removes them. It links no asset: its
// collision shape is its own 10 x 10 polygon.
class KXModelObjectAssetParticles : public KXModelObjectAsset {
 public:
  static constexpr const char* kClassName = "KXModelObjectAssetParticles";
  static constexpr const char* kProperties = "Properties";
  static constexpr const char* kEmitters = "Emitters";

  KXModelObjectAssetParticles();
  ~KXModelObjectAssetParticles() override;

  // In their stored order.
  std::vector<KXModelObjectAssetParticlesEmitter*> emitters() const;
  KXPAttributeParticlesEmitters* emittersAttribute() const { return m_emitters; }

  cc::CCSize contentSize() const override;
  KXModelPolygon* collisionShape() const override { return m_shape; }
  int shapeType() const override { return 1; }
  // A registered particles model copied from this one, with a registered copy of each emitter.
  KXModel* clone() const override;

 private:
  KXPAttributeGroup* m_properties;
  KXPAttributeParticlesEmitters* m_emitters;
  KXModelPolygon* m_shape;  // retained; not an attribute, never saved
};
