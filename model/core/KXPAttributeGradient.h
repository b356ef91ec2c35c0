#pragma once

#include <map>

#include "engine/base/ccTypes.h"
#include "model/core/KXPAttribute.h"

// Colour stops by position. Readers look stops up by exact position (the particle emitters read 0
// and 1).
class KXPAttributeGradient : public KXPAttribute {
 public:
  static constexpr int kTypeCode = KXPAttributeType::kGradient;

  // Ascending positions; NaN is never a position.
  using Stops = std::map<float, cc::ccColor4F>;

  KXPAttributeGradient(KXModel* owner, int flags) : KXPAttribute(owner, kTypeCode, flags) {}

  const Stops& stops() const { return m_stops; }
  // Replaces a stop at the same position; a position that is not a number is refused.
  void setStop(float position, const cc::ccColor4F& color);
  // Null when there is no stop at exactly that position.
  const cc::ccColor4F* stopAt(float position) const;
  void removeAllStops() { m_stops.clear(); }

  // Stops named in "gradients" are set; the others stay.
  void loadValue(const cc::CCDictionary* value) override;
  cc::CCDictionary* saveValue() const override;
  void copyFrom(const KXPAttribute* other) override;

 private:
  Stops m_stops;
};
