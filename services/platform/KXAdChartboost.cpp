/*
 * Creates the shared adapter on first use and never deletes it.
 */
#include "services/platform/KXAdChartboost.h"

KXAdChartboost* KXAdChartboost::sharedInstance() {
  static KXAdChartboost* const instance = new KXAdChartboost();
  return instance;
}
