#include "runtime/ui/KXPObjectGroup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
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
//
// The lists live in two flat arrays, remade in place: a table of the models played (open
// addressing, each entry naming the last position playing its model) and, for each position, the
// position before it playing the same model. A table entry counts only in the making it was written
// in, so nothing is cleared between makings and a model no longer played leaves nothing behind.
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
      const Entry* entry = find(static_cast<const KXModel*>(model));
      if (entry == nullptr) continue;
      for (unsigned int position = entry->last; position != kNone; position = m_previous[position]) {
        positions.push_back(position);
      }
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
  static constexpr unsigned int kNone = std::numeric_limits<unsigned int>::max();

  struct Entry {
    const KXModel* model = nullptr;
    unsigned int last = kNone;  // the last position on the layer playing the model
    unsigned int making = 0;    // the making that wrote the entry; 0 for none
  };

  // A node made at the address of a layer that is gone starts with stamp 0 and then takes only
  // stamps never handed out before, so it matches only while both have never had a child.
  bool holds(const CCNode* layer) const { return layer == m_layer && layer->childrenStamp() == m_stamp; }

  static size_t slotOf(const KXModel* model, size_t mask) {
    // Models are allocated apart: the bits above the allocator's alignment tell them apart.
    const auto bits = reinterpret_cast<std::uintptr_t>(model);
    return static_cast<size_t>((bits >> 4) ^ (bits >> 12)) & mask;
  }

  const Entry* find(const KXModel* model) const {
    if (model == nullptr || m_table.empty()) return nullptr;
    const size_t mask = m_table.size() - 1;
    for (size_t slot = slotOf(model, mask);; slot = (slot + 1) & mask) {
      const Entry& entry = m_table[slot];
      if (entry.making != m_making) return nullptr;
      if (entry.model == model) return &entry;
    }
  }

  void rebuild(const CCNode* layer) {
    m_layer = layer;
    m_stamp = layer->childrenStamp();
    const CCArray* children = layer->getChildren();
    // At most half full, so that every search ends at a free entry soon.
    size_t wanted = kSmallestTable;
    while (wanted < 2 * static_cast<size_t>(children->count())) wanted *= 2;
    if (++m_making == 0 || m_table.size() < wanted) {
      m_table.assign(std::max(wanted, m_table.size()), Entry());
      m_making = 1;
    }
    const size_t mask = m_table.size() - 1;
    m_objects.clear();
    m_previous.clear();
    for (CCObject* child : *children) {
      auto* object = cachedDynamicCast<KXPObject>(child);
      const auto position = static_cast<unsigned int>(m_objects.size());
      m_objects.push_back(object);
      m_previous.push_back(kNone);
      const KXModel* played = object != nullptr ? object->model() : nullptr;
      if (played == nullptr) continue;
      for (size_t slot = slotOf(played, mask);; slot = (slot + 1) & mask) {
        Entry& entry = m_table[slot];
        if (entry.making != m_making) {
          entry = Entry{played, position, m_making};
          break;
        }
        if (entry.model == played) {
          m_previous[position] = entry.last;
          entry.last = position;
          break;
        }
      }
    }
  }

  static constexpr size_t kSmallestTable = 64;

  const CCNode* m_layer = nullptr;
  unsigned long long m_stamp = 0;
  std::vector<KXPObject*> m_objects;     // null for children that are no objects
  std::vector<unsigned int> m_previous;  // per position: the position before it playing its model, or kNone
  std::vector<Entry> m_table;            // the models played; an object plays one model for life
  unsigned int m_making = 0;
  std::vector<unsigned int> m_positions;  // objectsPlaying's scratch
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
