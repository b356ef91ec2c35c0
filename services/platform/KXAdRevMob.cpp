/*
 * Builds its single adapter on demand; behaviour stays the base's.
 */
#include "services/platform/KXAdRevMob.h"

KXAdRevMob* KXAdRevMob::sharedInstance() {
  static KXAdRevMob* const instance = new KXAdRevMob();
  return instance;
}
