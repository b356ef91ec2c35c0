/*
 * Runs a placed object's step: a pending state is applied, components run, children update,
 * removed ones leave, and visibility is worked out from the result. State changes fan out to the
 * components, while a child signals its departure by reaching the removed state, which its parent
 * acts on after the walk. Culling compares the object's box with the window in the coordinates of
 * the layer its creator set.
 */
#include "runtime/objects/KXPObject.h"

#include <box2d/box2d.h>

#include "engine/base/CCArray.h"
#include "engine/base/CCCachedCast.h"
#include "engine/base/CCRetained.h"
#include "engine/director/CCDirector.h"
#include "runtime/components/KXComponent.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/objects/KXPObjectHolders.h"

using namespace cc;

namespace {

constexpr float kBoundsSide = 100.0f;  // points

}  // namespace

KXPObject::KXPObject() = default;

KXPObject::~KXPObject() {
  // Components first: they point at their owner, never the other way round.
  m_components.clear();
}

KXPObject* KXPObject::create() {
  KXPObject* object = new KXPObject();
  object->init();
  object->autorelease();
  return object;
}

void KXPObject::lateUpdate() {
  for (const std::unique_ptr<KXComponent>& component : m_components) component->lateUpdate();
}

void KXPObject::setState(int state) {
  // Stored before the components are told, so one that asks its owner for the state sees the new
  // value.
  m_state = state;
  for (const std::unique_ptr<KXComponent>& component : m_components) component->ownerStateChanged();
}

CCRect KXPObject::boundsInLayer() {
  CCPoint position = getPosition();
  CCNode* parent = getParent();
  // An object at (30, 40) under a parent at (200, 100) is centred on (230, 140), and its box runs
  // from (180, 90) to (280, 190).
  if (parent != nullptr && parent != m_layer) position = position + parent->getPosition();
  const float half = kBoundsSide / 2.0f;
  return CCRect(position.x - half, position.y - half, kBoundsSide, kBoundsSide);
}

b2AABB KXPObject::physicsBounds() const {
  b2AABB bounds;
  bounds.lowerBound.SetZero();
  bounds.upperBound.SetZero();
  // A disabled body has no proxies to ask.
  if (m_body == nullptr || !m_body->IsEnabled()) return bounds;
  const b2Fixture* fixture = m_body->GetFixtureList();
  return fixture != nullptr ? fixture->GetAABB(0) : bounds;
}

bool KXPObject::isOnScreen() {
  bool decided = false;
  bool visibleChild = false;
  // Asked of every object in every step: a leaf is not given an empty array of children to walk.
  if (getChildrenCount() > 0) {
    for (CCObject* child : *getChildren()) {
      const CCNode* node = static_cast<CCNode*>(child);
      if (node->getTag() > 0) {
        decided = true;
        visibleChild = node->isVisible();
      }
    }
  }
  if (decided && visibleChild) return true;
  if (m_layer == nullptr) return true;
  const CCSize window = CCDirector::sharedDirector()->getWinSize();
  const CCPoint layer = m_layer->getPosition();
  const KXPGameplaySettings* settings = KXPGameplaySettings::sharedInstance();
  const float back = settings->backDeletionThreshold();
  const float sides = settings->sidesDeletionThreshold();
  // The window is moved into layer space by negating the camera's position. With the layer at x
  // -500, a window 480 wide and a back threshold of 100, the kept range in x is 400 to 1080.
  const CCRect visible(-layer.x - back, -layer.y - sides, window.width + 2.0f * back, window.height + 2.0f * sides);
  return visible.intersectsRect(boundsInLayer());
}

void KXPObject::update(float dt) {
  if (m_pendingState != -1) {
    const int pending = m_pendingState;
    // Cleared before setState runs, so a new pending state requested during the change survives
    // until the next update.
    m_pendingState = -1;
    setState(pending);
  }
  for (const std::unique_ptr<KXComponent>& component : m_components) component->update(dt);

  std::vector<CCRetained> removed;
  // The count is read again on each pass because a child's update may add or remove siblings.
  for (unsigned int i = 0; i < getChildrenCount(); ++i) {
    CCNode* child = static_cast<CCNode*>(getChildren()->objectAtIndex(i));
    if (const CCObject* next = getChildren()->objectAtIndex(i + 1)) prefetchForUpdate(static_cast<const CCNode*>(next));
    CCRetained held(child);
    child->update(dt);
    if (const KXPObject* object = cachedDynamicCast<const KXPObject>(child);
        object != nullptr && object->state() == KXPObjectStateRemoved) {
      // Removal waits until the walk is over, since taking a child out here would shift the
      // indexes of those still to be updated.
      removed.push_back(std::move(held));
    }
  }
  for (const CCRetained& held : removed) {
    CCNode* child = static_cast<CCNode*>(held.get());
    // A later sibling may have moved it elsewhere meanwhile.
    if (child->getParent() == this) removeChild(child, true);
  }
  // Overwrites the flag on each update, so a visibility set from elsewhere lasts only until the
  // next one.
  setVisible(isOnScreen());
}

std::vector<KXComponent*> KXPObject::components() const {
  std::vector<KXComponent*> list;
  list.reserve(m_components.size());
  for (const std::unique_ptr<KXComponent>& component : m_components) list.push_back(component.get());
  return list;
}

KXComponentHealth* KXPObject::healthComponent() const {
  for (const std::unique_ptr<KXComponent>& component : m_components) {
    if (KXComponentHealth* health = component->asHealth()) return health;
  }
  return nullptr;
}

void KXPObject::copyComponentStates(const KXPObject* other) {
  if (other == nullptr) return;
  std::vector<bool> states;
  for (const std::unique_ptr<KXComponent>& component : other->m_components) states.push_back(component->isEnabled());
  for (size_t i = 0; i < m_components.size() && i < states.size(); ++i) m_components[i]->takeEnabledState(states[i]);
}

int KXPObject::layerZOrder() const {
  const CCNode* outermost = this;
  while (const KXPObject* holder = dynamic_cast<const KXPObject*>(outermost->getParent())) outermost = holder;
  const CCNode* parent = outermost->getParent();
  if (parent == nullptr) return 0;
  if (const KXPLayerZOrderSource* playback = dynamic_cast<const KXPLayerZOrderSource*>(parent)) {
    return playback->layerZOrder();
  }
  if (dynamic_cast<const KXPFieldLayer*>(parent) != nullptr) return outermost->getZOrder();
  return 0;
}

void KXPObject::attachComponent(std::unique_ptr<KXComponent> component) {
  if (component == nullptr) return;
  // The owner must be set before the component joins the list, from which updates and state
  // changes reach it. Its place in the list fixes its turn.
  component->setOwner(this);
  m_components.push_back(std::move(component));
}
