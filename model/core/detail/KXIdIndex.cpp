#include "model/core/detail/KXIdIndex.h"

#include <cstdint>

namespace kx_detail {

namespace {

// Ids in a group of eight (two cache lines of slots) stay together.
constexpr unsigned int kGroupBits = 3;

}  // namespace

// Fibonacci hashing of the group: the top bits of the product spread the groups, also when the ids
// in use are far apart or multiples of a large power of two.
std::size_t KXIdIndex::home(unsigned int id) const {
  const std::uint64_t product = static_cast<std::uint64_t>(id >> kGroupBits) * 0x9e3779b97f4a7c15ull;
  const std::size_t group = static_cast<std::size_t>(product >> 32) << kGroupBits;
  return (group | (id & ((1u << kGroupBits) - 1))) & (m_slots.size() - 1);
}

KXModel* KXIdIndex::find(unsigned int id) const {
  if (m_size == 0 || id > m_highest) return nullptr;
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t slot = home(id);; slot = (slot + 1) & mask) {
    const Slot& entry = m_slots[slot];
    if (entry.model == nullptr) return nullptr;
    if (entry.id == id) return entry.model;
  }
}

bool KXIdIndex::insert(unsigned int id, KXModel* model) {
  if ((m_size + 1) * 2 > m_slots.size()) grow();
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t slot = home(id);; slot = (slot + 1) & mask) {
    Slot& entry = m_slots[slot];
    if (entry.model == nullptr) {
      entry.id = id;
      entry.model = model;
      ++m_size;
      if (id > m_highest) m_highest = id;
      return true;
    }
    if (entry.id == id) return false;
  }
}

bool KXIdIndex::erase(unsigned int id) {
  if (m_size == 0 || id > m_highest) return false;
  const std::size_t mask = m_slots.size() - 1;
  std::size_t slot = home(id);
  while (m_slots[slot].model != nullptr && m_slots[slot].id != id) slot = (slot + 1) & mask;
  if (m_slots[slot].model == nullptr) return false;
  // The entries after it in its run move back over the gap when that brings them nearer their home
  // slot, so that no lookup meets a free slot before its id.
  std::size_t gap = slot;
  for (std::size_t next = (gap + 1) & mask; m_slots[next].model != nullptr; next = (next + 1) & mask) {
    const std::size_t wanted = home(m_slots[next].id);
    // Moves when its home is not in the cyclic range (gap, next].
    const bool homeAfterGap = gap < next ? (wanted > gap && wanted <= next) : (wanted > gap || wanted <= next);
    if (homeAfterGap) continue;
    m_slots[gap] = m_slots[next];
    gap = next;
  }
  m_slots[gap] = Slot();
  --m_size;
  return true;
}

void KXIdIndex::clear() {
  for (Slot& slot : m_slots) slot = Slot();
  m_size = 0;
  m_highest = 0;
}

std::vector<KXModel*> KXIdIndex::models() const {
  std::vector<KXModel*> all;
  all.reserve(m_size);
  for (const Slot& slot : m_slots) {
    if (slot.model != nullptr) all.push_back(slot.model);
  }
  return all;
}

void KXIdIndex::grow() {
  std::vector<Slot> old;
  old.swap(m_slots);
  m_slots.assign(old.empty() ? 64 : old.size() * 2, Slot());
  m_size = 0;
  for (const Slot& slot : old) {
    if (slot.model != nullptr) insert(slot.id, slot.model);
  }
}

}  // namespace kx_detail
