#include "tests/player/support/AppTestSupport.h"

#include <map>

#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDictionary.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/scene/CCScene.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/view/CCEGLView.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/catalogue/KXNode.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeAction.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/objects/KXPSwitchStates.h"
#include "services/progress/KXScoreTables.h"

using namespace cc;
using namespace model_testing;

namespace player_testing {

namespace {

template <class Screen>
CCScene* sceneWith() {
  CCScene* scene = CCScene::create();
  auto* screen = new Screen();
  // Tag 0 is the one runningScreen looks up. The scene retains its child, so the reference from
  // new is given back and the scene alone keeps the screen alive.
  scene->addChild(screen, 0, 0);
  screen->release();
  return scene;
}

KXNode* nodeOf(const char* nodeClass, KXModelScreen* screen) {
  auto* node = dynamic_cast<KXNode*>(KXModelController::sharedInstance()->createModel(nodeClass));
  node->setLinkedModel(screen);
  return node;
}

}  // namespace

CCScene* StandInHost::createGameScene() {
  ++gameScenes;
  return sceneWith<StandInField>();
}

CCScene* StandInHost::createUiScene(bool startScreen) {
  (void)startScreen;
  ++uiScenes;
  return sceneWith<StandInUi>();
}

void AppTest::SetUp() {
  StoreTest::SetUp();
  CCDirector::sharedDirector()->setOpenGLView(CCEGLView::createHeadless(CCSize(1136.0f, 640.0f)));
  resetScores();
  m_navigator = new KXPScreenNavigator();
  m_navigator->setHost(&m_host);
}

void AppTest::TearDown() {
  // The director is reset while the navigator, the host and the shared settings still exist.
  CCDirector::sharedDirector()->reset();
  delete m_navigator;
  setWorldKeySource(nullptr);
  resetScores();
  clearSwitchStates();
  KXPGameplaySettings::purgeSharedInstance();
  CCSpriteFrameCache::purgeSharedSpriteFrameCache();
  CCEGLView::purgeSharedOpenGLView();
  CCFileUtils::sharedFileUtils()->setResourceRoot("");
  StoreTest::TearDown();
  // Comes last, so that objects autoreleased by the steps above are let go too.
  CCPoolManager::sharedPoolManager()->finalize();
}

void AppTest::frame() { CCDirector::sharedDirector()->stepFrame(0.0f); }

KXPScreen* AppTest::runningScreen() {
  CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
  return scene != nullptr ? dynamic_cast<KXPScreen*>(scene->getChildByTag(0)) : nullptr;
}

KXNode* AppTest::startNode() {
  return nodeOf(KXNodeUIStart::kClassName, KXModelScreen::screenForKey(KXPScreenNavigator::kStartScreenKey));
}

KXNode* AppTest::uiNode(const std::string& key) { return nodeOf(KXNodeUI::kClassName, KXModelScreen::screenForKey(key)); }

KXNode* AppTest::sceneNode(const std::string& key) {
  return nodeOf(KXNodeScene::kClassName, KXModelScreenScene::sceneForKey(key));
}

void AppTest::lead(KXNode* from, const std::string& output, KXNode* to) {
  // A second call with the same name reuses the output of the first instead of adding a twin.
  KXPAttributeAction* link = from->output(output);
  if (link == nullptr) link = from->addOutput(output);
  link->connect(to->input());
}

int AppTest::writeGameFolder() {
  KXModelController& models = *KXModelController::sharedInstance();
  std::map<std::string, std::vector<std::string>> attributes;
  std::map<std::string, std::vector<std::string>> connections;
  for (const std::string& className : models.factoryNames()) {
    for (const KXModel* model : models.modelsOfClass(className)) {
      attributes[className].push_back(xmlOf(model->saveAttributes()));
      // Both maps grow together, so the lookup by class below finds a list of the same length and
      // order. A class without models gets no entry and so no files: three models of two classes
      // make four files.
      connections[className].push_back(xmlOf(model->saveConnections()));
    }
  }
  int files = 0;
  for (const auto& [className, entries] : attributes) {
    m_game.write("data/" + className + ".0.attributes.xml", modelFile(entries));
    m_game.write("data/" + className + ".0.connections.xml", modelFile(connections[className]));
    files += 2;
  }
  models.clean();
  CCFileUtils::sharedFileUtils()->setResourceRoot(m_game.path());
  return files;
}

}  // namespace player_testing
