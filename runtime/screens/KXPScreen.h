#pragma once
// KXPScreen: a screen layer built from a KXModelScreen, the base of the UI screens and the game field.

#include "engine/scene/CCLayer.h"

// For now only what the navigator needs: it finds screens by their tag in a scene and calls their
// update once when a new scene is built.
class KXPScreen : public cc::CCLayer {};
