#pragma once
// Internal to model/core: the registered models by id. Open addressing over a power-of-two table,
// at most half full: a document registers and looks up its models by the ten thousand as it loads,
// and a lookup here is one multiply and, nearly always, one slot. Consecutive ids share a group of
// neighbouring slots, so that a load, which looks its models up in about the order of their ids,
// finds the slots it needs next already in the cache; and an id above every id registered (the
// model counter's next) is answered without a look at the table.

#include <cstddef>
#include <vector>

class KXModel;

namespace kx_detail {

class KXIdIndex {
 public:
  // Null when the id is not registered.
  KXModel* find(unsigned int id) const;
  // False, changing nothing, when the id is taken. The model is never null.
  bool insert(unsigned int id, KXModel* model);
  // False when the id is not registered.
  bool erase(unsigned int id);
  void clear();
  std::size_t size() const { return m_size; }
  // Every registered model, in no particular order.
  std::vector<KXModel*> models() const;

 private:
  struct Slot {
    unsigned int id = 0;
    KXModel* model = nullptr;  // null: the slot is free
  };

  std::size_t home(unsigned int id) const;
  void grow();

  std::vector<Slot> m_slots;
  std::size_t m_size = 0;
  unsigned int m_highest = 0;  // no id above it was registered since the last clear
};

}  // namespace kx_detail
