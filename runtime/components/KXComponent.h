#pragma once
// KXComponent: the base of the runtime behaviours an asset object carries, one per component model of
// its asset (move, motor, iso-jump, slide, rotation mapper, health), and their factory.

#include "engine/base/CCObject.h"

class KXComponentHealth;
class KXModelComponent;
class KXPObject;

// Owned by its object (KXPObject keeps it in a std::unique_ptr and deletes it with itself); never
// retained, shared or moved to another owner. It keeps plain pointers to its model (the controller's)
// and to its owner.
//
// The owner's protocol: initWithModel, then setOwner during the owner's construction (the owner has
// its transform but no parent and no body yet); update every frame whether enabled or not;
// ownerStateChanged after every state change; lateUpdate where the owner calls it.
class KXComponent : public cc::CCObject {
 public:
  // The runtime kind for the model's class, initialised with the model; null for a model of any
  // other class (and for null). The caller owns the result and deletes it.
  static KXComponent* create(KXModelComponent* model);

  KXComponent() = default;
  ~KXComponent() override = default;
  KXComponent(const KXComponent&) = delete;
  KXComponent& operator=(const KXComponent&) = delete;

  // Seconds; nothing here.
  void update(float dt) override { (void)dt; }
  virtual void initWithModel(KXModelComponent* model) { (void)model; }
  virtual void setOwner(KXPObject* owner) { m_owner = owner; }
  // Called after the owner's state changed: kinds read the owner's state.
  virtual void ownerStateChanged() {}
  virtual void lateUpdate() {}
  virtual void setEnabled(bool enabled) { m_enabled = enabled; }
  virtual bool isEnabled() const { return m_enabled; }

  // The owner's state copy at a teleport: the enabled flag another object's component had. Kinds
  // that start over when switched this way (the move component) override it.
  virtual void takeEnabledState(bool enabled) { setEnabled(enabled); }
  // This component as the health kind; null for every other kind.
  virtual KXComponentHealth* asHealth() { return nullptr; }

  KXPObject* owner() const { return m_owner; }

 protected:
  bool m_enabled = false;
  KXPObject* m_owner = nullptr;  // not retained: the owner owns this component
};
