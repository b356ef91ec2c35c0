/*
 * Connects a placed object to its asset and answers questions about shape, sprites and components
 * by forwarding them to that asset. Both ways of linking, setAsset and loadConnections, end in
 * dropRefusedAsset, which applies the acceptsAsset rule of the concrete kind.
 */
#include "model/catalogue/KXModelObjectAsset.h"

#include "model/catalogue/KXModelAsset.h"
#include "model/catalogue/KXModelPolygon.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXModelComponent.h"
#include "model/core/KXPAttributeAsset.h"
#include "platform/DebugLog.h"

using namespace cc;

KXModelObjectAsset::KXModelObjectAsset(const std::string& className) : KXModelObject(className, "Untitled") {
  m_asset = addAttributeOfKind<KXPAttributeAsset>("Asset");
}

KXModelAsset* KXModelObjectAsset::asset() const { return dynamic_cast<KXModelAsset*>(m_asset->model()); }

void KXModelObjectAsset::setAsset(KXModel* model) {
  // The link is made first and judged afterwards, so a refused model also costs the object its
  // earlier asset: the result is no asset, not the old one.
  m_asset->setModel(model);
  dropRefusedAsset();
}

std::vector<KXModelComponent*> KXModelObjectAsset::assetComponents() const {
  const KXModelAsset* linked = asset();
  return linked != nullptr ? linked->components() : std::vector<KXModelComponent*>();
}

bool KXModelObjectAsset::hasValidCollisionShape() const {
  const KXModelAsset* linked = asset();
  if (linked == nullptr) return false;
  // Scale includes the animated part, so a static 1 with a part of 0.5 at time 0 is judged at 1.5.
  const CCPoint s = scale(0.0f, 0);
  return linked->hasValidCollisionShape(s.x, s.y);
}

KXModelSpriteContainer* KXModelObjectAsset::displaySprites() const {
  const KXModelAsset* linked = asset();
  return linked != nullptr ? linked->displaySprites() : nullptr;
}

KXModelPolygon* KXModelObjectAsset::collisionShape() const {
  const KXModelAsset* linked = asset();
  return linked != nullptr ? linked->collisionShape() : nullptr;
}

int KXModelObjectAsset::shapeType() const {
  const KXModelAsset* linked = asset();
  return linked != nullptr ? linked->shapeType() : 0;
}

void KXModelObjectAsset::loadConnections(const CCDictionary* entry) {
  KXModelObject::loadConnections(entry);
  dropRefusedAsset();
}

// The class name is carried over but the C++ type is this one, so a derived kind must override
// clone to keep its own type.
KXModel* KXModelObjectAsset::clone() const { return registerCopy(new KXModelObjectAsset(className())); }

bool KXModelObjectAsset::acceptsAsset(const KXModel& model) const {
  return dynamic_cast<const KXModelAsset*>(&model) != nullptr;
}

void KXModelObjectAsset::dropRefusedAsset() {
  const KXModel* linked = m_asset->model();
  // An absent link is valid and is passed over without a log line.
  if (linked == nullptr || acceptsAsset(*linked)) return;
  // The message is written before unlinking, while the refused model can still be described.
  debugLog("[%s] - %s: \"Asset\" links %s, which is not %s; unlinked", className().c_str(),
           kx_document::describe(*this).c_str(), kx_document::describe(*linked).c_str(), acceptedAsset());
  m_asset->setModel(nullptr);
}
