/*
 * Makes the network's single shared object on the first request.
 */
#include "services/platform/KXAdAppLovin.h"

KXAdAppLovin* KXAdAppLovin::sharedInstance() {
  static KXAdAppLovin* const instance = new KXAdAppLovin();
  return instance;
}
