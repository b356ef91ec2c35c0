/*
 * Cloning makes a fresh swipe control, which registerCopy registers and fills.
 */
#include "model/catalogue/KXModelObjectSwipeControl.h"

KXModel* KXModelObjectSwipeControl::clone() const { return registerCopy(new KXModelObjectSwipeControl()); }
