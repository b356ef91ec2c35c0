#pragma once
// KXPObjectGroup: keeps the objects of a KXModelObjectGroup on the game field in depth order by their
// position.

#include <vector>

#include "runtime/objects/KXPObject.h"

class KXModelObjectGroup;

// Every update, when the model sorts automatically and holds two objects or more: the objects on the
// group's layer that play one of its models (and every character, when it holds a character) get
// consecutive z-orders from the smallest they have (at most 10000), ordered along x, or y for
// "gAxisY"; "gSortAsc" puts larger coordinates first (lower z, drawn behind), anything else smaller
// ones. Objects at the same coordinate keep the order they have on the layer. The engine only sorts
// children when it draws, so the layer's children may be walked while the group changes their order.
class KXPObjectGroup : public KXPObject {
 public:
  static constexpr int kDepthCeiling = 10000;

  // A group of kind 0x400, autoreleased; null for a null model.
  static KXPObjectGroup* create(KXModelObjectGroup* model);

  void update(float dt) override;
  void reset() override {}
  KXModel* model() const override;

 private:
  explicit KXPObjectGroup(KXModelObjectGroup* model) : m_model(model) {}

  KXModelObjectGroup* m_model;  // not retained: the controller keeps it until clean
  // The step's members, kept from one step to the next to spare an allocation in every step.
  std::vector<KXPObject*> m_members;
};
