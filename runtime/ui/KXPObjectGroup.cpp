#include "runtime/ui/KXPObjectGroup.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/CCCachedCast.h"
#include "model/catalogue/KXModelObjectGroup.h"
#include "model/core/KXModel.h"

using namespace cc;

namespace {

// A position that is no number sorts first, so the order stays one order whatever the physics did.
float sortKey(const CCNode* node, bool alongY) {
  const float key = alongY ? node->getPositionY() : node->getPositionX();
  return std::isnan(key) ? -std::numeric_limits<float>::infinity() : key;
}

// What the objects on a layer play, in the layer's order, shared by the groups of that layer: each
// group looks its few members up here rather than asking every object on the field what it plays
// (on a crowded field, dozens of groups asking a thousand objects every step took a third of the
// frame). Made again whenever the layer's children changed since it was made (the layer's children
// stamp: a child came or went, or the children were sorted), so an object that took the place of
// another is never mistaken for it; telling so by the stamp rather than by reading every child
// again spares each group a walk over the whole layer in every step. The layer's address is only
// compared, never followed, while its stamp says otherwise.
class LayerIndex {
 public:
  static LayerIndex& of(const CCNode* layer) {
    static LayerIndex index;
    if (!index.holds(layer)) index.rebuild(layer);
    return index;
  }

  // The objects on the layer playing one of the models (and the characters when asked), in the
  // layer's order, each once, in place of what objects held.
  void objectsPlaying(const CCArray* models, bool characters, std::vector<KXPObject*>& objects) {
    // Kept from one call to the next: every group asks in every step, and the lists would otherwise be
    // allocated and grown anew each time.
    std::vector<unsigned int>& positions = m_positions;
    positions.clear();
    for (const CCObject* model : *models) {
      const auto found = m_byModel.find(static_cast<const KXModel*>(model));
      if (found != m_byModel.end()) positions.insert(positions.end(), found->second.begin(), found->second.end());
    }
    if (characters) {
      // Kinds are read as they are now: an object may become a character after it joined the layer.
      for (unsigned int position = 0; position < m_objects.size(); ++position) {
        if (m_objects[position] != nullptr && m_objects[position]->kind() == KXPObjectKindCharacter) {
          positions.push_back(position);
        }
      }
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    objects.clear();
    for (const unsigned int position : positions) objects.push_back(m_objects[position]);
  }

 private:
  // A node made at the address of a layer that is gone starts with stamp 0 and then takes only
  // stamps never handed out before, so it matches only while both have never had a child.
  bool holds(const CCNode* layer) const { return layer == m_layer && layer->childrenStamp() == m_stamp; }

  void rebuild(const CCNode* layer) {
    // On the same layer the lists are emptied, not dropped: the layer's children change in most steps
    // (a group's sorting is one change), and freeing and growing every list again each time cost more
    // than the walk itself. A model no object plays any longer keeps an empty list, which finds nothing.
    if (layer != m_layer) {
      m_byModel.clear();
    } else {
      for (auto& entry : m_byModel) entry.second.clear();
    }
    m_layer = layer;
    m_stamp = layer->childrenStamp();
    m_objects.clear();
    for (CCObject* child : *layer->getChildren()) {
      auto* object = cachedDynamicCast<KXPObject>(child);
      const auto position = static_cast<unsigned int>(m_objects.size());
      m_objects.push_back(object);
      if (object == nullptr) continue;
      if (const KXModel* played = object->model()) m_byModel[played].push_back(position);
    }
    // The empty lists go once they outnumber the layer's objects, so that the models of fields long
    // gone (whose addresses new models may take) do not pile up.
    if (m_byModel.size() > 2 * m_objects.size() + kKeptEmptyLists) {
      for (auto entry = m_byModel.begin(); entry != m_byModel.end();) {
        entry = entry->second.empty() ? m_byModel.erase(entry) : std::next(entry);
      }
    }
  }

  static constexpr size_t kKeptEmptyLists = 64;

  const CCNode* m_layer = nullptr;
  unsigned long long m_stamp = 0;
  std::vector<KXPObject*> m_objects;                                        // null for children that are no objects
  std::unordered_map<const KXModel*, std::vector<unsigned int>> m_byModel;  // an object plays one model for life
  std::vector<unsigned int> m_positions;                                    // objectsPlaying's scratch
};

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

  std::vector<KXPObject*>& members = m_members;
  LayerIndex::of(field).objectsPlaying(m_model->objects(), m_model->hasCharacter(), members);
  members.erase(std::remove(members.begin(), members.end(), this), members.end());
  int lowest = kDepthCeiling;
  for (const KXPObject* member : members) lowest = std::min(lowest, member->getZOrder());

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
