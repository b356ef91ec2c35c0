/*
 * Gives an object a collision shape of its own, made in the constructor and released in the
 * destructor.
 */
#include "model/catalogue/KXModelObjectAssetShaped.h"

#include "model/catalogue/KXModelCircle.h"
#include "model/catalogue/KXModelPolygon.h"
#include "model/core/KXPAttributeShape.h"
#include "model/core/KXPAttributeString.h"

using namespace cc;

namespace {

// Independent of shapeSize: an object built with a 10 x 10 shape still answers 60 x 60 here.
const CCSize kContentSize(60.0f, 60.0f);

}  // namespace

KXModelObjectAssetShaped::KXModelObjectAssetShaped(const std::string& className, const std::string& name, int shapeType,
                                                   const CCSize& shapeSize)
    : KXModelObjectAsset(className), m_shapeType(shapeType) {
  nameAttribute()->setDefaultValue(name);
  if (shapeType == KXPAttributeShape::kCircle) {
    m_shape = new KXModelCircle();
  } else {
    m_shape = new KXModelPolygon();
  }
  m_shape->makeShape(shapeSize, CCPointZero);
}

// Gives up the reference that new created in the constructor.
KXModelObjectAssetShaped::~KXModelObjectAssetShaped() { m_shape->release(); }

CCSize KXModelObjectAssetShaped::contentSize() const { return kContentSize; }
