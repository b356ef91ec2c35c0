#include "player/app/KXPDataLoader.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCPlistReader.h"
#include "engine/scene/CCScene.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"
#include "model/catalogue/KXModelAtlas.h"
#include "model/catalogue/KXModelComponentHealth.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectButtonPurchase.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelLoaderState.h"
#include "platform/DebugLog.h"
#include "runtime/flow/KXPScreenNavigator.h"
#include "runtime/screens/KXPScreen.h"
#include "runtime/screens/KXPScreenUi.h"
#include "services/platform/KXAdController.h"
#include "services/platform/KXPlatformController.h"
#include "services/progress/KXPSettingsController.h"

using namespace cc;

namespace {

const char* const kDataFolder = "data";
// Steps from the start of an atlas's decode to adding its frames: 100 ms at 60 frames a second, more
// than a large atlas takes to decode.
constexpr size_t kAtlasDecodeSteps = 6;
const char* const kLoadLink = "Load";

// The navigator's scene replaces the running one; false when it builds none.
bool showNavigatorScene() {
  CCScene* scene = KXPScreenNavigator::sharedInstance()->getScene();
  if (scene == nullptr) return false;
  CCDirector::sharedDirector()->replaceScene(scene);
  return true;
}

}  // namespace

// One thread running the jobs given to it in order. Dropping it waits for the jobs given and ends the
// thread.
class KXPDataLoader::Worker {
 public:
  Worker() : m_thread(&Worker::run, this) {}
  ~Worker() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  std::future<void> post(std::function<void()> job) {
    std::packaged_task<void()> task(std::move(job));
    std::future<void> done = task.get_future();
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_jobs.push_back(std::move(task));
    }
    m_wake.notify_one();
    return done;
  }

 private:
  void run() {
    for (;;) {
      std::packaged_task<void()> task;
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty()) return;
        task = std::move(m_jobs.front());
        m_jobs.pop_front();
      }
      task();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::packaged_task<void()>> m_jobs;
  bool m_stopping = false;
  std::thread m_thread;  // last: it starts once the rest is made
};

KXPDataLoader* KXPDataLoader::sharedInstance() {
  static KXPDataLoader loader;
  return &loader;
}

KXPDataLoader::KXPDataLoader(size_t documentStepBytes) : m_documentStepBytes(documentStepBytes) {}

KXPDataLoader::~KXPDataLoader() {
  dropReadAhead();
  dropAtlases();
}

void KXPDataLoader::restart() {
  m_stage = Stage::kDocument;
  dropReadAhead();
  m_worker.reset();
  dropAtlases();
}

void KXPDataLoader::readAhead() {
  // The file ahead changes only when the controller has moved on: not while it stays inside a file.
  KXModelController* controller = KXModelController::sharedInstance();
  const KXModelLoaderState& state = controller->loaderState();
  LoaderPosition position{state.currentClass(), state.fileNumber(), state.phase(), controller->isInsideFile()};
  if (position == m_aheadPosition) return;
  const std::string path = controller->fileAhead(kDataFolder);
  if (m_readAhead == nullptr || m_readAhead->path != path) dropReadAhead();
  m_aheadPosition = std::move(position);
  if (m_readAhead != nullptr) return;
  if (path.empty()) return;
  auto ahead = std::make_unique<ReadAhead>();
  ahead->path = path;
  ahead->fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
  ahead->stream = KXModelController::readFile(path);
  // The worker only reads and parses: the values are built, and the models made, on this thread, which
  // every engine value is made and released on. Nothing else touches the stream until the parse is
  // waited for.
  CCPlistStream* stream = ahead->stream.get();
  try {
    if (m_worker == nullptr) m_worker = std::make_unique<Worker>();
    ahead->parsed = m_worker->post([stream] { stream->parse(); });
  } catch (const std::system_error&) {
    // No thread to be had: the stream parses when it is used.
  }
  m_readAhead = std::move(ahead);
}

std::unique_ptr<CCPlistStream> KXPDataLoader::takeReadAhead(const std::string& path) {
  if (m_readAhead == nullptr || m_readAhead->path != path) return nullptr;
  // A game folder changed meanwhile makes it another file.
  if (m_readAhead->fullPath != CCFileUtils::sharedFileUtils()->fullPathForFilename(path)) return nullptr;
  // Parsed long ago unless the machine is far slower than the frames: then this step waits for it.
  if (m_readAhead->parsed.valid()) m_readAhead->parsed.get();
  std::unique_ptr<CCPlistStream> stream = std::move(m_readAhead->stream);
  m_readAhead.reset();
  return stream;
}

void KXPDataLoader::dropReadAhead() {
  m_aheadPosition = LoaderPosition();
  if (m_readAhead == nullptr) return;
  if (m_readAhead->parsed.valid()) m_readAhead->parsed.wait();
  m_readAhead.reset();
}

void KXPDataLoader::dropAtlases() {
  for (AtlasLoad& atlas : m_atlases) {
    if (!atlas.texture.valid()) continue;
    if (CCImage* image = atlas.texture.get()) image->release();
  }
  m_atlases.clear();
  m_nextDecode = 0;
  m_nextAtlas = 0;
  m_atlasSteps = 0;
}

void KXPDataLoader::step() {
  switch (m_stage) {
    case Stage::kDocument: {
      KXModelController* controller = KXModelController::sharedInstance();
      // This step drops the document read before: the loading screen shown again lets go of what it
      // built from it first.
      if (controller->loaderState().phase() == KXModelLoadPhase::kDone) {
        if (auto* loading = dynamic_cast<KXPScreenUi*>(KXPScreenNavigator::sharedInstance()->currentScreen())) {
          loading->returnToPlaceholder();
        }
      }
      controller->setAutoRefresh(false, true);
      const KXModelController::ReadAhead take = [this](const std::string& path) { return takeReadAhead(path); };
      // A call that finds no further file of its class only moves on to the next class: the next call
      // follows in the same frame, so that each frame reads one file (or a part of one) rather than
      // testing for one. A call that finished a file leaves the file number past 0.
      for (;;) {
        if (controller->loadNextPart(kDataFolder, take, m_documentStepBytes)) {
          dropReadAhead();
          m_worker.reset();
          completeDocument();
          return;
        }
        if (controller->isInsideFile() || controller->loaderState().fileNumber() > 0) {
          readAhead();
          return;
        }
      }
    }
    case Stage::kAtlases:
      loadNextAtlas();
      return;
    case Stage::kFinish:
      finish();
      return;
    case Stage::kStalled:
      return;
  }
}

void KXPDataLoader::completeDocument() {
  KXModelController* controller = KXModelController::sharedInstance();
  controller->setAutoRefresh(true, true);
  debugLog("End loading XML");
  KXPSettingsController::sharedInstance()->load();
  KXPlatformController::sharedInstance();
  KXAdController::sharedInstance()->initAdNetworks();
  debugLog("Start Atlas loading");
  dropAtlases();
  for (const KXModel* model : controller->modelsOfClass(KXModelAtlas::kClassName)) {
    AtlasLoad atlas;
    atlas.id = model->id();
    atlas.plist = std::string(kDataFolder) + "/atlases/atlas_ID" + std::to_string(atlas.id) + ".plist";
    m_atlases.push_back(std::move(atlas));
  }
  m_stage = m_atlases.empty() ? Stage::kFinish : Stage::kAtlases;
}

void KXPDataLoader::startAtlasDecode(AtlasLoad& atlas) {
  CCFileUtils* files = CCFileUtils::sharedFileUtils();
  // A missing plist is left to the sprite-frame cache, which reports it.
  if (!files->isFileExist(atlas.plist)) return;
  CCDictionary* plist = CCPlistReader::readDictionary(atlas.plist);
  if (plist == nullptr) {
    atlas.readable = false;
    return;
  }
  const CCDictionary* metadata = dynamic_cast<const CCDictionary*>(plist->objectForKey("metadata"));
  const std::string textureName = metadata != nullptr ? metadata->valueForKey("textureFileName")->getCString() : "";
  plist->release();
  // Without a named texture (or with one that is not usable) the cache finds and reports it.
  if (textureName.empty()) return;
  const std::string texturePath = files->fullPathFromRelativeFile(textureName, atlas.plist);
  std::string bytes;
  if (texturePath.empty() || !files->isFileExist(texturePath) || !files->getFileData(texturePath, bytes)) return;
  // Only the decoder runs on the worker: it touches no shared state, and writes its one line only for
  // a picture that does not decode.
  atlas.texture = std::async(std::launch::async, [bytes = std::move(bytes), texturePath] {
    return CCImage::decode(bytes, texturePath.c_str());
  });
}

void KXPDataLoader::addAtlas(AtlasLoad& atlas) {
  debugLog("loading atlas");
  debugLog("%s", atlas.plist.c_str());
  CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
  if (!atlas.readable) return;  // its line is written
  if (!atlas.texture.valid()) {
    frames->addSpriteFramesWithFile(atlas.plist.c_str());
    return;
  }
  // Ready by now unless the machine is far slower than the frames: then this step waits for it.
  CCImage* image = atlas.texture.get();
  if (image == nullptr) {
    debugLog("[KXPDataLoader] - atlas %s: its texture does not decode; no frames from it", atlas.plist.c_str());
    return;
  }
  auto* texture = new CCTexture2D();
  if (texture->initWithImageInPage(image)) frames->addSpriteFramesWithFile(atlas.plist.c_str(), texture);
  texture->release();
  image->release();
}

void KXPDataLoader::loadNextAtlas() {
  // One decode starts each step, and the frames of each atlas are added a fixed number of steps after
  // its decode started: the count of frames does not depend on how fast the machine decodes, and at 60
  // frames a second the picture has long been decoded by then.
  const size_t step = m_atlasSteps++;
  if (m_nextDecode < m_atlases.size()) startAtlasDecode(m_atlases[m_nextDecode++]);
  if (m_nextAtlas < m_nextDecode && step >= m_nextAtlas + kAtlasDecodeSteps) addAtlas(m_atlases[m_nextAtlas++]);
  if (m_nextAtlas >= m_atlases.size()) m_stage = Stage::kFinish;
}

void KXPDataLoader::finish() {
  KXModelController* controller = KXModelController::sharedInstance();
  for (KXModel* model : controller->modelsOfClass(KXModelObjectButtonPurchase::kClassName)) {
    if (auto* purchase = dynamic_cast<KXModelObjectButtonPurchase*>(model)) purchase->resetInterval();
  }
  for (KXModel* model : controller->modelsOfClass(KXModelComponentHealth::kClassName)) {
    if (auto* health = dynamic_cast<KXModelComponentHealth*>(model)) health->setRemainingLives(health->lives());
  }
  debugLog("loading screens");
  KXPScreenNavigator* navigator = KXPScreenNavigator::sharedInstance();
  if (KXPScreen* loadingScreen = navigator->currentScreen()) loadingScreen->playMusic();

  const FirstScene picked = runPickedSection();
  if (picked == FirstScene::kNotBuilt) {
    // The navigator is on the section's game screen now: the start node's links no longer apply.
    debugLog("[KXPDataLoader] - picked level section %d: its game screen built no scene; staying on the loading "
             "screen",
             navigator->selectedLevelSectionId());
    m_stage = Stage::kStalled;
    return;
  }
  const bool shown = picked == FirstScene::kShown ||
                     (navigator->followSceneLink(kLoadLink, true, false) && showNavigatorScene()) ||
                     (navigator->followUILink(kLoadLink, false) && showNavigatorScene());
  if (shown) {
    // The next step belongs to a loading screen shown again: it reads the document anew.
    restart();
    return;
  }
  debugLog("ERROR! Failed to find ScreenScene attached to Start scene");
  m_stage = Stage::kStalled;
}

KXPDataLoader::FirstScene KXPDataLoader::runPickedSection() {
  KXPScreenNavigator* navigator = KXPScreenNavigator::sharedInstance();
  const int sectionId = navigator->selectedLevelSectionId();
  if (sectionId == 0) return FirstScene::kNone;
  KXModelController* controller = KXModelController::sharedInstance();
  const auto* section =
      dynamic_cast<const KXModelLevelSection*>(controller->modelById(static_cast<unsigned int>(sectionId)));
  const int screenId = section != nullptr ? section->parentScreenId() : 0;
  const auto* screen =
      screenId > 0 ? dynamic_cast<const KXModelScreenScene*>(controller->modelById(static_cast<unsigned int>(screenId)))
                   : nullptr;
  if (screen == nullptr) {
    debugLog("[KXPDataLoader] - picked level section %d: %s; following the start link", sectionId,
             section == nullptr ? "no such section" : "its game screen is gone");
    return FirstScene::kNone;
  }
  navigator->setScene(screen->key());
  return showNavigatorScene() ? FirstScene::kShown : FirstScene::kNotBuilt;
}

void loadGameData() { KXPDataLoader::sharedInstance()->step(); }
