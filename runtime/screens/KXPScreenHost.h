#pragma once
// KXPScreenHost: how the navigator's engine scenes are built from the screens.

#include "runtime/flow/KXPScreenNavigator.h"

// A game scene holds the game field of the navigator's scene; a UI scene the UI screen of its current
// entry, made the loading screen for the start screen.
class KXPScreenHost : public KXPScreenNavigator::Host {
 public:
  cc::CCScene* createGameScene() override;
  cc::CCScene* createUiScene(bool startScreen) override;
};

// Gives the shared navigator one host for the rest of the run; the program calls it at start-up.
void installScreenHost();
