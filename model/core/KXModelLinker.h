#pragma once

#include "model/core/KXModel.h"

class KXPAttributeBoolean;
class KXPAttributeFloat;

// A link between two placed objects of a level section, which the game field turns into a joint
// (and, with a speed, a motor).
class KXModelLinker : public KXModel {
 public:
  static constexpr const char* kClassName = "KXModelLinker";

  KXModelLinker();

  // Not owned.
  KXModel* objectA() const { return m_objectA; }
  KXModel* objectB() const { return m_objectB; }
  void setObjectA(KXModel* model) { m_objectA = model; }
  void setObjectB(KXModel* model) { m_objectB = model; }
  float speed() const;
  float torque() const;
  bool buttonActivated() const;

  // "objectA" and "objectB": an id re-links that end (to null when no model has it); 0 or no key
  // leaves it.
  void loadConnections(const cc::CCDictionary* entry) override;
  cc::CCDictionary* saveConnections() const override;
  // A registered linker with the same ends and attribute values.
  KXModel* clone() const override;

 private:
  KXModel* m_objectA = nullptr;
  KXModel* m_objectB = nullptr;
  KXPAttributeFloat* m_speed;
  KXPAttributeFloat* m_torque;
  KXPAttributeBoolean* m_buttonActivated;
};
