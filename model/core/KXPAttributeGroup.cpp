/*
 * Passes updates, visibility changes and copies on to an ordered list of child attributes. The
 * list is created with the group and filled through addChild, which is what the casts back to
 * KXPAttribute rely on. The order of the addChild calls matters, because copyFrom matches children
 * by position.
 */
#include "model/core/KXPAttributeGroup.h"

#include <algorithm>

#include "engine/base/CCArray.h"

using namespace cc;

KXPAttributeGroup::KXPAttributeGroup(KXModel* owner, int flags)
    : KXPAttribute(owner, kTypeCode, flags), m_children(new CCArray()) {}

// Gives back the reference that new created in the constructor.
KXPAttributeGroup::~KXPAttributeGroup() { m_children->release(); }

void KXPAttributeGroup::addChild(KXPAttribute* child) {
  if (child == nullptr || child == this) return;
  m_children->addObject(child);
}

void KXPAttributeGroup::update(float dt) {
  for (CCObject* child : *m_children) static_cast<KXPAttribute*>(child)->update(dt);
}

void KXPAttributeGroup::loadValue(const CCDictionary* value) { (void)value; }

void KXPAttributeGroup::copyFrom(const KXPAttribute* other) {
  KXPAttribute::copyFrom(other);
  const KXPAttributeGroup* source = dynamic_cast<const KXPAttributeGroup*>(other);
  if (source == nullptr || source == this) return;
  // With 3 children here and 2 in the source, the first two are copied and the third keeps its
  // state.
  const unsigned int shared = std::min(m_children->count(), source->m_children->count());
  for (unsigned int i = 0; i < shared; ++i) {
    static_cast<KXPAttribute*>(m_children->objectAtIndex(i))
        ->copyFrom(static_cast<const KXPAttribute*>(source->m_children->objectAtIndex(i)));
  }
}

void KXPAttributeGroup::show() {
  KXPAttribute::show();
  for (CCObject* child : *m_children) static_cast<KXPAttribute*>(child)->show();
}

void KXPAttributeGroup::hide() {
  KXPAttribute::hide();
  for (CCObject* child : *m_children) static_cast<KXPAttribute*>(child)->hide();
}
