/*
 * Keeps a list of emitter models under one placed object with a fixed content size and its own
 * collision polygon. The constructor builds both, and emitters() reads the list back with its
 * entries cast to the emitter class.
 */
#include "model/catalogue/KXModelObjectAssetParticles.h"

#include "model/catalogue/KXModelObjectAssetParticlesEmitter.h"
#include "model/catalogue/KXModelPolygon.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributeParticlesEmitters.h"
#include "model/core/KXPAttributeString.h"

using namespace cc;

namespace {

const CCSize kContentSize(60.0f, 60.0f);
const CCSize kShapeSize(10.0f, 10.0f);

}  // namespace

KXModelObjectAssetParticles::KXModelObjectAssetParticles()
    : KXModelObjectAsset(kClassName), m_shape(new KXModelPolygon()) {
  nameAttribute()->setValue("Particle");
  m_shape->makeShape(kShapeSize, CCPointZero);
  m_properties = addAttributeOfKind<KXPAttributeGroup>(kProperties);
  m_emitters = addAttributeOfKind<KXPAttributeParticlesEmitters>(kEmitters);
}

// Gives up the reference that new took in the constructor.
KXModelObjectAssetParticles::~KXModelObjectAssetParticles() { m_shape->release(); }

std::vector<KXModelObjectAssetParticlesEmitter*> KXModelObjectAssetParticles::emitters() const {
  std::vector<KXModelObjectAssetParticlesEmitter*> emitters;
  for (KXModel* model : m_emitters->emitters()) {
    // An entry of another model class is skipped, so the result can be shorter than the
    // attribute's own list.
    if (auto* emitter = dynamic_cast<KXModelObjectAssetParticlesEmitter*>(model)) emitters.push_back(emitter);
  }
  return emitters;
}

CCSize KXModelObjectAssetParticles::contentSize() const { return kContentSize; }

KXModel* KXModelObjectAssetParticles::clone() const { return registerCopy(new KXModelObjectAssetParticles()); }
