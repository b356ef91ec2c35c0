#include "runtime/ui/KXPObjectGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/CCArray.h"
#include "model/catalogue/KXModelObjectGroup.h"

using namespace cc;

namespace {

// A position that is no number sorts first, so the order stays one order whatever the physics did.
float sortKey(const CCNode* node, bool alongY) {
  const float key = alongY ? node->getPositionY() : node->getPositionX();
  return std::isnan(key) ? -std::numeric_limits<float>::infinity() : key;
}

}  // namespace

KXPObjectGroup* KXPObjectGroup::create(KXModelObjectGroup* model) {
  if (model == nullptr) return nullptr;
  KXPObjectGroup* group = new KXPObjectGroup(model);
  group->init();
  group->setKind(KXPObjectKindGroup);
  group->autorelease();
  return group;
}

KXModel* KXPObjectGroup::model() const { return m_model; }

void KXPObjectGroup::update(float dt) {
  (void)dt;
  if (m_model == nullptr || !m_model->autoDepthSorting() || !m_model->hasMultipleObjects()) return;
  CCNode* field = layer();
  if (field == nullptr) return;

  std::vector<KXPObject*> members;
  int lowest = kDepthCeiling;
  for (CCObject* child : *field->getChildren()) {
    KXPObject* object = dynamic_cast<KXPObject*>(child);
    if (object == nullptr || object == this) continue;
    const KXModel* played = object->model();
    const bool member = (played != nullptr && m_model->containsObject(played)) ||
                        (m_model->hasCharacter() && object->kind() == KXPObjectKindCharacter);
    if (!member) continue;
    members.push_back(object);
    lowest = std::min(lowest, object->getZOrder());
  }

  const bool alongY = m_model->sortDirection() == "gAxisY";
  const bool largerFirst = m_model->sortOrder() == "gSortAsc";
  // Stable, so that equal positions do not trade places from one frame to the next.
  std::stable_sort(members.begin(), members.end(), [alongY, largerFirst](const KXPObject* a, const KXPObject* b) {
    return largerFirst ? sortKey(a, alongY) > sortKey(b, alongY) : sortKey(a, alongY) < sortKey(b, alongY);
  });
  for (size_t i = 0; i < members.size(); ++i) {
    const int z = lowest + static_cast<int>(i);
    if (members[i]->getZOrder() != z) members[i]->setZOrder(z);
  }
}
