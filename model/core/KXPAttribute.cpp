/*
 * Creates attributes from their type codes and supplies the base behaviour they share. The base
 * part of an attribute's saved form is just its visibility, which is written only when it differs
 * from the default. Links, key frames and curves have empty versions here, so an attribute kind
 * without them needs no code of its own. Memory for attributes comes from the block allocator in
 * kx_detail.
 */
#include "model/core/KXPAttribute.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXAnimationCurve.h"
#include "model/core/KXModel.h"
#include "model/core/KXPAttributeAction.h"
#include "model/core/KXPAttributeAnimation.h"
#include "model/core/KXPAttributeAsset.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeColor.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGradient.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributeKey.h"
#include "model/core/KXPAttributeParticlesEmitters.h"
#include "model/core/KXPAttributePath.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeShape.h"
#include "model/core/KXPAttributeSound.h"
#include "model/core/KXPAttributeSprite.h"
#include "model/core/KXPAttributeString.h"
#include "model/core/detail/KXAttributeBlocks.h"

using namespace cc;

// Derived classes inherit this operator unless they declare their own, so size is that of the
// object being created, not of KXPAttribute.
void* KXPAttribute::operator new(std::size_t size) { return kx_detail::allocateAttributeBlock(size); }

void KXPAttribute::operator delete(void* pointer, std::size_t size) { kx_detail::freeAttributeBlock(pointer, size); }

// A type code without a case gives null, so the result needs a check before use. A new attribute
// class can be created by code only once it has a case here.
KXPAttribute* KXPAttribute::createAttribute(KXModel* owner, int type, int flags) {
  switch (type) {
    case KXPAttributeType::kFloat:
      return new KXPAttributeFloat(owner, flags);
    case KXPAttributeType::kPoint:
      return new KXPAttributePoint(owner, flags);
    case KXPAttributeType::kSprite:
      return new KXPAttributeSprite(owner, flags);
    case KXPAttributeType::kAction:
      return new KXPAttributeAction(owner, flags);
    case KXPAttributeType::kString:
      return new KXPAttributeString(owner, flags);
    case KXPAttributeType::kEnum:
      return new KXPAttributeEnum(owner, flags);
    case KXPAttributeType::kShape:
      return new KXPAttributeShape(owner, flags);
    case KXPAttributeType::kAnimation:
      return new KXPAttributeAnimation(owner, flags);
    case KXPAttributeType::kPath:
      return new KXPAttributePath(owner, flags);
    case KXPAttributeType::kAsset:
      return new KXPAttributeAsset(owner, flags);
    case KXPAttributeType::kGroup:
      return new KXPAttributeGroup(owner, flags);
    case KXPAttributeType::kColor:
      return new KXPAttributeColor(owner, flags);
    case KXPAttributeType::kBoolean:
      return new KXPAttributeBoolean(owner, flags);
    case KXPAttributeType::kSound:
      return new KXPAttributeSound(owner, flags);
    case KXPAttributeType::kKey:
      return new KXPAttributeKey(owner, flags);
    case KXPAttributeType::kGradient:
      return new KXPAttributeGradient(owner, flags);
    case KXPAttributeType::kParticlesEmitters:
      return new KXPAttributeParticlesEmitters(owner, flags);
    default:
      return nullptr;
  }
}

void KXPAttribute::loadValue(const CCDictionary* value) {
  const CCString* visible = value->valueForKey("visible");
  // Empty text counts as visible, which is how an entry without the key is read; only a stored
  // false value hides the attribute.
  m_visible = visible->length() == 0 || visible->boolValue();
}

void KXPAttribute::loadConnections(const CCDictionary* links) { (void)links; }

CCDictionary* KXPAttribute::saveValue() const {
  CCDictionary* value = CCDictionary::create();
  // A visible attribute leaves the key out and relies on loadValue to default to visible. An
  // unsaved one still returns a dictionary, without the key.
  if (m_saved && !m_visible) value->setObject(CCString::createWithFormat("%d", 0), "visible");
  return value;
}

// Unlike saveValue, this gives null for an unsaved attribute, so callers must check before adding
// to the result.
CCDictionary* KXPAttribute::saveConnections() const { return m_saved ? CCDictionary::create() : nullptr; }

// The owner and the name stay as they are, so an attribute can take over the state of its
// counterpart in another model.
void KXPAttribute::copyFrom(const KXPAttribute* other) {
  if (other == nullptr) return;
  m_flags = other->m_flags;
  m_visible = other->m_visible;
  m_saved = other->m_saved;
}

std::vector<int> KXPAttribute::keyFrameNumbers(int state) const {
  (void)state;
  return {};
}

std::vector<KXAnimationCurve*> KXPAttribute::curves(int state) const {
  (void)state;
  return {};
}

// The curves are left in the caller's vector, which therefore still owns them after the call.
void KXPAttribute::setCurves(std::vector<std::unique_ptr<KXAnimationCurve>>& curves, int state) {
  (void)curves;
  (void)state;
}

// Builds a label for messages, such as KXModelLinker 12 "Speed"; without an owner it is just the
// quoted name.
std::string KXPAttribute::describe() const {
  std::string where;
  if (m_owner != nullptr) {
    where = m_owner->className();
    where += ' ';
    where += std::to_string(m_owner->id());
    where += ' ';
  }
  where += '"';
  where += m_name;
  where += '"';
  return where;
}
