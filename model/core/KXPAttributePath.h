#pragma once

#include "model/core/KXPAttribute.h"

// An inspector entry for a path; it holds no data beyond the base.
class KXPAttributePath : public KXPAttribute {
 public:
  static constexpr int kTypeCode = KXPAttributeType::kPath;

  KXPAttributePath(KXModel* owner, int flags) : KXPAttribute(owner, kTypeCode, flags) {}
};
