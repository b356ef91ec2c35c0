/*
 * Gives each screen test its own world and takes it down again. Set-up points files, settings and
 * audio at temporary folders and a null backend, and the builders then fill the catalogue with
 * screens, buttons, sounds and flow nodes. The show helpers tell the navigator what to switch to,
 * let it build a scene and swap that into the director. Much of the state lives in singletons that
 * outlast a fixture, so it is cleared both before and after a test, and the order of those steps
 * matters.
 */
#include "tests/runtime/screens/ScreenTestSupport.h"

#include <cstdlib>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"
#include "model/catalogue/KXModelObject.h"
#include "model/catalogue/KXModelObjectUnlocker.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/catalogue/KXModelSound.h"
#include "model/core/KXPAttributeAction.h"
#include "model/core/KXPAttributeString.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/objects/KXPSwitchStates.h"
#include "runtime/screens/KXPScreenUi.h"
#include "services/platform/KXAdController.h"
#include "services/platform/KXPlatformController.h"
#include "services/platform/KXPurchaseController.h"
#include "services/progress/KXPSettingsController.h"
#include "services/progress/KXScoreTables.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/model/core/ModelTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace model_testing;

namespace screen_testing {

namespace {

// Runs at both ends of a test, so neither a test outside this fixture nor the previous one leaves
// scores, checkpoints, locks or switches behind.
void emptyTables() {
  resetScores();
  resetCheckpoints();
  resetLockStates();
  clearSwitchStates();
}

// The services keep the last delegates they were given (retained): none survives a test.
void forgetServiceDelegates() {
  testing_support::LogCapture quiet;
  KXAdController* ads = KXAdController::sharedInstance();
  ads->setRewardCallback(nullptr, nullptr);
  // These requests are made for their side effect: they carry no delegate, which replaces the one
  // kept from an earlier call.
  ads->showBanner("kNoAds");
  ads->showInterstitial("kNoAds");
  KXPurchaseController::sharedInstance()->setDelegate(nullptr, nullptr);
  KXPlatformController::sharedInstance()->showAlert("", nullptr, nullptr);
}

}  // namespace

void ScreenTest::SetUp() {
  // SDL reads this variable when it opens audio, so it is set before anything else; the dummy
  // driver needs no sound device.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  RuntimeTest::SetUp();
  AudioEngine::useNullBackend(true);
  AudioEngine::clearRecords();
  // The same folder that sound() writes its files into, so the engine finds them by their relative
  // paths.
  CCFileUtils::sharedFileUtils()->setResourceRoot(m_game.path());
  emptyTables();
  // Both singletons go before the store path changes, so the load below reads this test's own file
  // and not values cached by an earlier test.
  KXPSettingsController::purgeSharedInstance();
  CCUserDefault::purgeSharedUserDefault();
  CCUserDefault::setStorePath(m_folder.file("Game/UserDefault.xml"));
  {
    testing_support::LogCapture quiet;
    store()->load();
  }
  // The lambdas ask for the store at each call and hold no pointer to it, so they stay usable when
  // the settings instance is purged and made anew.
  KXModelSound::setMuteSources([] { return store()->isEffectsMuted(); }, [] { return store()->isMusicMuted(); });
  KXModelScreen::setAdsRemovedSource([] { return store()->removeAds(); });
  m_navigator = new KXPScreenNavigator();
  m_navigator->setHost(&m_host);
  installNavigatorSources();
  forgetServiceDelegates();
}

void ScreenTest::TearDown() {
  // Screens first: they hold buttons and models.
  CCDirector::sharedDirector()->reset();
  forgetServiceDelegates();
  KXPScreenUi::setDataLoader(nullptr);
  KXModelObjectUnlocker::setHost(nullptr);
  // Deleted after the director's reset, when no screen it built is running any more. Its host is a
  // member of the fixture and so outlives it.
  delete m_navigator;
  setWorldKeySource(nullptr);
  emptyTables();
  KXPSettingsController::purgeSharedInstance();
  CCUserDefault::purgeSharedUserDefault();
  CCUserDefault::setStorePath(std::string());
  // The sounds stop what they play before the audio engines end.
  controller().clean();
  AudioEngine::end();
  SimpleAudioEngine::end();
  AudioEngine::useNullBackend(false);
  // The base was set up before the audio and settings, so it comes down after them.
  RuntimeTest::TearDown();
}

KXPSettingsController* ScreenTest::store() { return KXPSettingsController::sharedInstance(); }

// ---- models

void ScreenTest::setFrames(KXModelScreen* screen, int openFrames, int closeFrames, int idleFrames, bool loopIdle) {
  // The entry repeats the screen's own id and key, so loading it changes the animations and not
  // the identity. With makeScreen's defaults it holds "0", "0" and "40" frames and no
  // loopIdleAnimation key, as that is added just for looping screens.
  std::string entry = dict({{"id", str(std::to_string(screen->id()))},
                            {"key", str(screen->key())},
                            {"openFrames", str(std::to_string(openFrames))},
                            {"closeFrames", str(std::to_string(closeFrames))},
                            {"idleFrames", str(std::to_string(idleFrames))}});
  if (loopIdle) entry = catalogue_testing::withKeys(entry, {{"loopIdleAnimation", str("1")}});
  screen->loadAttributes(parse(entry));
}

KXModelScreen* ScreenTest::makeScreen(const std::string& key, int openFrames, int closeFrames, int idleFrames,
                                      bool loopIdle) {
  KXModelScreen* made = KXModelScreen::screenForKey(key);
  setFrames(made, openFrames, closeFrames, idleFrames, loopIdle);
  return made;
}

KXModelObject* ScreenTest::place(KXModelScreen* screen, const std::string& className, int zDepth) {
  auto* object = dynamic_cast<KXModelObject*>(controller().createModel(className));
  // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
  // value. The test is marked failed and the caller gets null.
  EXPECT_NE(object, nullptr) << className;
  if (object == nullptr) return nullptr;
  object->setZDepth(zDepth);
  screen->addChild(object);
  return object;
}

KXModelObjectButton* ScreenTest::button(KXModelScreen* screen, const std::string& name, const std::string& action,
                                        int zDepth, const std::string& className) {
  // Casting null gives null, so this one check covers both a failed place and a class that is not
  // a button.
  auto* made = dynamic_cast<KXModelObjectButton*>(place(screen, className, zDepth));
  if (made == nullptr) return nullptr;
  made->nameAttribute()->setValue(name);
  // The action goes under a key that depends on the class: the powerup and purchase buttons keep
  // it in "Powerup Selection", others in "Action".
  runtime_testing::setKey(made,
                          className == "KXModelObjectButtonPowerup" || className == "KXModelObjectButtonPurchase"
                              ? "Powerup Selection"
                              : "Action",
                          action);
  return made;
}

KXModelSound* ScreenTest::sound() {
  auto* made = dynamic_cast<KXModelSound*>(controller().createModel(KXModelSound::kClassName));
  // The format is set before filePath() is asked for, so the file is written under the path the
  // sound will later use.
  made->setFileFormat("wav");
  m_game.write(made->filePath(), "");
  testing_support::writeWav(m_game.file(made->filePath()), 100);
  return made;
}

// ---- screen flow

KXNode* ScreenTest::startNode() {
  auto* node = dynamic_cast<KXNode*>(controller().createModel(KXNodeUIStart::kClassName));
  node->setLinkedModel(KXModelScreen::screenForKey(KXPScreenNavigator::kStartScreenKey));
  return node;
}

KXNode* ScreenTest::uiNode(const std::string& key) {
  auto* node = dynamic_cast<KXNode*>(controller().createModel(KXNodeUI::kClassName));
  node->setLinkedModel(KXModelScreen::screenForKey(key));
  return node;
}

KXNode* ScreenTest::sceneNode(const std::string& key) {
  auto* node = dynamic_cast<KXNode*>(controller().createModel(KXNodeScene::kClassName));
  node->setLinkedModel(KXModelScreenScene::sceneForKey(key));
  return node;
}

void ScreenTest::link(KXNode* from, const std::string& name, KXNode* to) {
  // An output that already has this name is reused, so linking twice under one name does not add a
  // second output.
  KXPAttributeAction* output = from->output(name);
  if (output == nullptr) output = from->addOutput(name);
  output->connect(to->input());
}

// ---- running screens

KXPScreen* ScreenTest::running() { return KXPScreen::runningScreen(); }

KXPScreen* ScreenTest::showNavigatorScene() {
  CCScene* scene = navigator().getScene();
  EXPECT_NE(scene, nullptr);
  if (scene == nullptr) return nullptr;
  CCDirector::sharedDirector()->replaceScene(scene);
  // The director swaps a replaced scene in on its next tick. A step of zero seconds makes that
  // happen without moving any animation on, so running() already sees the new screen.
  step(0.0f);
  return running();
}

KXPScreenUi* ScreenTest::showUi(const std::string& key) {
  // The switch must come before the scene is fetched, as it decides what the navigator builds. An
  // empty scene key asks for the UI screen without a field.
  navigator().switchTo("", key, false);
  return dynamic_cast<KXPScreenUi*>(showNavigatorScene());
}

KXPScreenScene* ScreenTest::showField(const std::string& sceneKey, const std::string& uiKey) {
  navigator().switchTo(sceneKey, uiKey, false);
  // Null when no scene was built or when the running screen is not a field, so tests should check
  // the result before using it.
  return dynamic_cast<KXPScreenScene*>(showNavigatorScene());
}

}  // namespace screen_testing
