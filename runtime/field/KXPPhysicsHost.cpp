/*
 * Finds the running physics host by casting the navigator's current scene sideways to the
 * interface, null when it hosts none, unless an override is installed.
 */
#include "runtime/field/KXPPhysicsHost.h"

#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPScreenNavigator.h"

namespace {

KXPPhysicsHost* g_runningOverride = nullptr;  // not owned

}  // namespace

KXPPhysicsHost* KXPPhysicsHost::running() {
  if (g_runningOverride != nullptr) return g_runningOverride;
  return dynamic_cast<KXPPhysicsHost*>(KXPScreenNavigator::sharedInstance()->currentScreenScene());
}

void KXPPhysicsHost::setRunningOverride(KXPPhysicsHost* host) { g_runningOverride = host; }
