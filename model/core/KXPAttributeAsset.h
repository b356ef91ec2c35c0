#pragma once

#include "model/core/KXPAttribute.h"

// A link to a model of any class.
class KXPAttributeAsset : public KXPAttribute {
 public:
  static constexpr int kTypeCode = KXPAttributeType::kAsset;

  KXPAttributeAsset(KXModel* owner, int flags) : KXPAttribute(owner, kTypeCode, flags) {}

  KXModel* model() const { return m_model; }
  void setModel(KXModel* model);

  void loadConnections(const cc::CCDictionary* links) override;
  cc::CCDictionary* saveConnections() const override;
  void copyFrom(const KXPAttribute* other) override;

 private:
  KXModel* m_model = nullptr;  // not retained: the registry keeps it
};
