/*
 * Builds engine scenes for the navigator and registers a function-local static host, whose address
 * stays valid until the program exits.
 */
#include "runtime/screens/KXPScreenHost.h"

#include "runtime/field/KXPScreenScene.h"
#include "runtime/screens/KXPScreenUi.h"

cc::CCScene* KXPScreenHost::createGameScene() { return KXPScreenScene::scene(); }

cc::CCScene* KXPScreenHost::createUiScene(bool startScreen) { return KXPScreenUi::createLoadingScene(startScreen); }

void installScreenHost() {
  static KXPScreenHost host;
  KXPScreenNavigator::sharedInstance()->setHost(&host);
}
