/*
 * Owns one shape model by reference count and writes the shape's attributes into the same
 * dictionary as its own. New shapes come from a replaceable factory, and setShape, loadValue and
 * copyFrom each obtain a reference that adopt then takes over. The type code normally follows the
 * shape's class; after loading it is the code from the document.
 */
#include "model/core/KXPAttributeShape.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXModel.h"
#include "platform/DebugLog.h"

using namespace cc;

namespace {

KXModel* makePlainShape(int shapeType) {
  switch (shapeType) {
    case KXPAttributeShape::kPolygon:
      return new KXModel("KXModelPolygon", "");
    case KXPAttributeShape::kCircle:
      return new KXModel("KXModelCircle", "");
    default:
      return nullptr;
  }
}

KXPAttributeShape::ShapeFactory& shapeFactory() {
  // Created on first use, so a factory can be installed during static initialisation as well.
  static KXPAttributeShape::ShapeFactory factory = makePlainShape;
  return factory;
}

int typeOfShape(const KXModel* shape) {
  if (shape == nullptr) return KXPAttributeShape::kNone;
  if (shape->isClass("KXModelPolygon")) return KXPAttributeShape::kPolygon;
  if (shape->isClass("KXModelCircle")) return KXPAttributeShape::kCircle;
  return KXPAttributeShape::kNone;
}

}  // namespace

void KXPAttributeShape::setShapeFactory(ShapeFactory factory) {
  // An empty function restores the plain shapes, so makeShape always has something to call.
  shapeFactory() = factory ? std::move(factory) : ShapeFactory(makePlainShape);
}

KXModel* KXPAttributeShape::makeShape(int shapeType) { return shapeFactory()(shapeType); }

KXPAttributeShape::~KXPAttributeShape() { CC_SAFE_RELEASE(m_shape); }

void KXPAttributeShape::adopt(KXModel* shape) {
  // Passing the shape already held releases nothing, which is why setShape checks for it before
  // retaining.
  if (m_shape != nullptr && m_shape != shape) m_shape->release();
  m_shape = shape;
  m_shapeType = typeOfShape(shape);
}

void KXPAttributeShape::setShape(KXModel* shape) {
  if (shape != m_shape) {
    // Retained before adopt releases the old shape, in case the old one held the last reference to
    // the new one.
    CC_SAFE_RETAIN(shape);
    adopt(shape);
  }
  m_shapeType = typeOfShape(shape);
  valueChanged();
}

void KXPAttributeShape::loadValue(const CCDictionary* value) {
  KXPAttribute::loadValue(value);
  if (!kx_document::isPresent(value, "shapeType")) return;
  const int shapeType = value->valueForKey("shapeType")->intValue();
  KXModel* shape = makeShape(shapeType);
  if (shape == nullptr) {
    debugLog("[KXPAttributeShape] - %s: no shape of type %d; kept the current one", describe().c_str(), shapeType);
    return;
  }
  // The shape reads the same dictionary, because its attributes lie beside "shapeType". It is
  // filled before it replaces the current shape.
  shape->loadAttributes(value);
  adopt(shape);
  // Overrides adopt's result, as a factory may build a class that typeOfShape does not recognise.
  m_shapeType = shapeType;
}

CCDictionary* KXPAttributeShape::saveValue() const {
  CCDictionary* value = KXPAttribute::saveValue();
  if (m_shape != nullptr) {
    for (const CCDictionary::Entry& entry : m_shape->saveAttributes()->entries()) {
      value->setObject(entry.value, entry.key);
    }
  }
  // Written after the shape's entries so that none of them can replace it.
  value->setObject(CCString::createWithFormat("%d", m_shapeType), "shapeType");
  return value;
}

void KXPAttributeShape::copyFrom(const KXPAttribute* other) {
  KXPAttribute::copyFrom(other);
  const KXPAttributeShape* source = dynamic_cast<const KXPAttributeShape*>(other);
  if (source == nullptr || source == this || source->m_shape == nullptr) return;
  KXModel* copy = source->m_shape->clone();
  // The registry's hold on the clone is separate; this reference is the one adopt takes over.
  copy->retain();
  adopt(copy);
  valueChanged();
}
