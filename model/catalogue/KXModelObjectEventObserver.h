#pragma once

#include <string>

#include "model/catalogue/KXModelObject.h"

class KXPAttributeEnum;
class KXPAttributeGroup;

// Watches for a game event (the game ending, a score passing "Limit Number", the last scene, a
// repeated play) and then follows the screen-flow output of its Name. It has no transform of its own
// besides its position.
class KXModelObjectEventObserver : public KXModelObject {
 public:
  static constexpr const char* kClassName = "KXModelObjectEventObserver";
  // "Event Type" keys that the visibility rule names.
  static constexpr const char* kGameOver = "kGameOver";
  static constexpr const char* kLastScene = "kLastScene";
  static constexpr const char* kSecondPlay = "kSecondPlay";

  KXModelObjectEventObserver();

  std::string eventType() const;
  float limit() const;
  // Truncated.
  int playsBeforeRedirect() const;
  // The "Function" key.
  std::string function() const;
  bool pauseCurrentWorld() const;

  cc::CCSize contentSize() const override;
  // The object's entry, then "Plays Before Redirect" shown only for "kSecondPlay" ("Limit Number"
  // keeps the visibility the document gives it).
  void loadAttributes(const cc::CCDictionary* entry) override;
  KXModel* clone() const override;
  // "Event Type": "Limit Number" shown for score events, "Plays Before Redirect" for "kSecondPlay".
  void attributeChanged(KXPAttribute* attribute) override;

 private:
  KXPAttributeGroup* m_properties;
  KXPAttributeEnum* m_eventType;
  KXPAttributeFloat* m_limitNumber;
  KXPAttributeFloat* m_playsBeforeRedirect;
  KXPAttributeGroup* m_functionGroup;
  KXPAttributeEnum* m_function;
  KXPAttributeBoolean* m_pauseCurrentWorld;
};
