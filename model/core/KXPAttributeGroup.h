#pragma once

#include "model/core/KXPAttribute.h"

namespace cc {
class CCArray;
}

// An inspector heading over child attributes, which also stay in the model's attribute array. It
// stores nothing of its own and reads nothing, not even "visible".
class KXPAttributeGroup : public KXPAttribute {
 public:
  static constexpr int kTypeCode = KXPAttributeType::kGroup;

  KXPAttributeGroup(KXModel* owner, int flags);
  ~KXPAttributeGroup() override;

  // The group itself is refused.
  void addChild(KXPAttribute* child);
  // Retained by the group.
  const cc::CCArray* children() const { return m_children; }

  void update(float dt) override;
  void loadValue(const cc::CCDictionary* value) override;
  // Pairs children by index.
  void copyFrom(const KXPAttribute* other) override;
  void show() override;
  void hide() override;

 private:
  cc::CCArray* m_children;
};
