#pragma once
// KXPScreenScene: the game field of a game screen, built from a KXModelScreenScene.

#include "runtime/screens/KXPScreen.h"

class KXPScreenUi;

class KXPScreenScene : public KXPScreen {
 public:
  // The overlay screen on show above the field (z 10000), or null.
  KXPScreenUi* overlay() const { return m_overlay; }

 protected:
  KXPScreenUi* m_overlay = nullptr;  // a child of the field, which retains it
};
