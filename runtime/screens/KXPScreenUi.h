#pragma once
// KXPScreenUi: a menu, overlay or loading screen, built from a KXModelScreen.

#include "runtime/screens/KXPScreen.h"

class KXPScreenUi : public KXPScreen {};
